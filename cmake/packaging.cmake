# Release packages, made by CPack: a Debian package from a Linux build, a
# zip from the Windows cross-build and a FreeDOS package, a zip too, from the
# DOS build.
#
# Each package takes its files from an install component of its own, `deb` or
# `zip`, left out of a plain `cmake --install`: a package lays its files out
# the way its system expects (/usr/games and a compressed manual page on
# Debian, a flat folder on Windows, FreeDOS's folders on DOS), which is not
# the layout of an install from source.

set(CPACK_PACKAGE_NAME creasudoku)
set(CPACK_PACKAGE_VENDOR "The creasudoku developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makes a new 9x9 Sudoku with exactly one solution")
set(CPACK_PACKAGE_DESCRIPTION "\
Each run builds a random complete grid, then empties cells one at a time,
keeping a cell empty only while the puzzle still has exactly one solution, so
every clue left is needed. It draws the grids as text on the terminal, speaks
Italian, and stores the puzzle and its solution as a numbered pair of plain
text files in data/ below the directory it is started from.

A second program, leggisudoku, reads the stored pairs back: it lists them in
the 81-character form that other Sudoku programs read, rates how hard each
puzzle is, and makes a page of puzzles and solutions to print on A4 paper.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Folders 0755 in every package, whatever the umask of its builder.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_folders.cmake)
# Whoever publishes the packages puts a real address here.
set(CREASUDOKU_MAINTAINER "The creasudoku developers <creasudoku@example.org>"
  CACHE STRING "Maintainer of the release packages, as Name <address>")

set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_dir})

# The top entry of the changelog is this version's: the Debian package
# carries the changelog, and the DOS package gives the entry's date as the
# version's.
set(changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" OR DOS)
  file(STRINGS ${changelog} changelog_top LIMIT_COUNT 1)
  if(NOT changelog_top MATCHES "^creasudoku \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog begins with\n  ${changelog_top}\n"
      "but the version is ${PROJECT_VERSION}: add an entry for it at the top.")
  endif()
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};deb;/")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CREASUDOKU_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

  # No Debian revision: the project is its own upstream, a native package,
  # so its changelog is changelog.gz.

  # Compressed as Debian's tools do it: at the highest level, and without the
  # name and time stamp gzip would otherwise put into each file.
  find_program(CREASUDOKU_GZIP gzip REQUIRED)
  set(pagine_gz)
  foreach(programma creasudoku leggisudoku)
    set(pagina_gz ${packaging_dir}/${programma}.6.gz)
    add_custom_command(OUTPUT ${pagina_gz}
      COMMAND ${CREASUDOKU_GZIP} -9nc ${PROJECT_SOURCE_DIR}/man/${programma}.6 > ${pagina_gz}
      DEPENDS ${PROJECT_SOURCE_DIR}/man/${programma}.6 VERBATIM)
    list(APPEND pagine_gz ${pagina_gz})
  endforeach()
  set(changelog_gz ${packaging_dir}/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CREASUDOKU_GZIP} -9nc ${changelog} > ${changelog_gz}
    DEPENDS ${changelog} VERBATIM)
  add_custom_target(creasudoku_documenti_deb ALL DEPENDS ${pagine_gz} ${changelog_gz})

  # Debian puts the programs of section games in /usr/games.
  install(TARGETS creasudoku leggisudoku RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${pagine_gz} DESTINATION share/man/man6 COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog_gz}
    DESTINATION share/doc/${CPACK_PACKAGE_NAME} COMPONENT deb EXCLUDE_FROM_ALL)
elseif(WIN32 OR DOS)
  # A zip of the program, its guide and its licence, texts in CR LF: for
  # Notepad and the console's `type` on Windows, DOS's TYPE and EDIT on DOS,
  # where the names are upper case.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};zip;/")
  if(DOS)
    # A FreeDOS package, which FreeDOS's package manager installs and which
    # runs where it is unzipped: CREASUDO.ZIP, with the program in BIN, the
    # guide and the licence in DOC\CREASUDO, and the package's entry in the
    # Linux Software Map, APPINFO\CREASUDO.LSM, every name 8.3. No folder
    # around them, and no strip: a .COM has no symbols to lose.
    set(CPACK_PACKAGE_FILE_NAME CREASUDO)
    set(CPACK_ARCHIVE_FILE_EXTENSION ZIP)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_STRIP_FILES OFF)
    set(guida packaging/dos/LEGGIMI.TXT)
    set(suffisso TXT)
    set(cartella_del_programma BIN)
    set(cartella_dei_testi DOC/CREASUDO)

    # The entry is dated as the version is, by its entry in the changelog:
    # " -- name <address>  Tue, 22 Dec 2026 04:00:00 +0000" gives 2026-12-22.
    file(STRINGS ${changelog} firma REGEX "^ -- " LIMIT_COUNT 1)
    if(NOT firma MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      message(FATAL_ERROR "the top entry of packaging/debian/changelog has no date: ${firma}")
    endif()
    set(anno ${CMAKE_MATCH_3})
    set(mesi Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND mesi ${CMAKE_MATCH_2} mese)
    math(EXPR mese "${mese} + 101")
    math(EXPR giorno "${CMAKE_MATCH_1} + 100")
    string(SUBSTRING ${mese} 1 2 mese)
    string(SUBSTRING ${giorno} 1 2 giorno)
    set(data_della_versione ${anno}-${mese}-${giorno})
    configure_file(${PROJECT_SOURCE_DIR}/packaging/dos/CREASUDO.LSM ${packaging_dir}/CREASUDO.LSM @ONLY
      NEWLINE_STYLE CRLF)
    install(FILES ${packaging_dir}/CREASUDO.LSM DESTINATION APPINFO COMPONENT zip EXCLUDE_FROM_ALL)
  else()
    set(guida packaging/windows/LEGGIMI.txt)
    set(suffisso txt)
    set(cartella_del_programma .)
    set(cartella_dei_testi .)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/${guida} ${packaging_dir}/LEGGIMI.${suffisso} @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_dir}/LICENSE.${suffisso} @ONLY NEWLINE_STYLE CRLF)

  install(TARGETS creasudoku RUNTIME DESTINATION ${cartella_del_programma} COMPONENT zip EXCLUDE_FROM_ALL)
  # The companion that reads the pairs back has no DOS build.
  if(WIN32)
    install(TARGETS leggisudoku RUNTIME DESTINATION ${cartella_del_programma} COMPONENT zip EXCLUDE_FROM_ALL)
  endif()
  install(FILES ${packaging_dir}/LEGGIMI.${suffisso} ${packaging_dir}/LICENSE.${suffisso}
    DESTINATION ${cartella_dei_testi} COMPONENT zip EXCLUDE_FROM_ALL)
endif()

include(CPack)
