# Run by CPack on the tree it is about to pack (CPACK_PRE_BUILD_SCRIPTS):
# every folder gets 0755. CMake creates the folders through the builder's
# umask, and a package built under umask 077 or 002 would carry folders of
# 0700 or 0775, which Debian's tools refuse and dpkg would install as such.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
