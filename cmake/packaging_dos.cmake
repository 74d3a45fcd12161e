# The DOS zip, read by cmake/packaging.cmake in the DOS build: CREASUDO.COM
# with its guide and licence, the names 8.3 and upper case as DOS shows them.
#
# The zip holds the three files at its top, with no folder: a folder named
# after the package would be no 8.3 name, and DOS's unzip tools put what a
# zip holds into the current directory, which the guide says to make first.
set(CPACK_GENERATOR ZIP)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};dos;/")
set(CPACK_SYSTEM_NAME dos)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# A .COM is a bare image, with nothing that strip could take away (it would
# refuse the file); the symbols stay in CREASUDO.COM.elf of the build.
set(CPACK_STRIP_FILES OFF)

# Texts for DOS's type and EDIT: CR LF line ends, plain ASCII.
configure_file(${PROJECT_SOURCE_DIR}/packaging/dos/LEGGIMI.TXT
  ${packaging_dir}/LEGGIMI.TXT @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_dir}/LICENSE.TXT @ONLY NEWLINE_STYLE CRLF)

install(TARGETS creasudoku RUNTIME DESTINATION . COMPONENT dos EXCLUDE_FROM_ALL)
install(FILES ${packaging_dir}/LEGGIMI.TXT ${packaging_dir}/LICENSE.TXT
  DESTINATION . COMPONENT dos EXCLUDE_FROM_ALL)
