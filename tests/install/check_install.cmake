# Installs the build into a prefix of its own, then checks that each program
# is in its place and that man renders its manual page with no warning.
# Run by ctest as: cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DMANDIR=...
#   -DSUFFISSO=<the programs' suffix, such as .exe> -DMAN=... [-DCONFIG=...]
#   -P check_install.cmake

function(fallisci testo)
  file(REMOVE_RECURSE "${PREFIX}")
  message(FATAL_ERROR "${testo}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")

set(config_args)
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${config_args}
  RESULT_VARIABLE stato
  OUTPUT_VARIABLE uscita
  ERROR_VARIABLE errori)
if(NOT stato EQUAL 0)
  fallisci("cmake --install failed (${stato}):\n${uscita}${errori}")
endif()

foreach(nome creasudoku leggisudoku)
  set(programma "${PREFIX}/${BINDIR}/${nome}${SUFFISSO}")
  if(NOT EXISTS "${programma}" OR IS_DIRECTORY "${programma}")
    fallisci("${nome} is not installed at ${programma}")
  endif()

  set(pagina "${PREFIX}/${MANDIR}/man6/${nome}.6")
  if(NOT EXISTS "${pagina}")
    fallisci("the manual page of ${nome} is not installed at ${pagina}")
  endif()

  # Rendered for an ASCII terminal and for a UTF-8 one, at a fixed width, so
  # that what man sees is the same on every machine. The page goes to a
  # file; the warnings come on standard error.
  foreach(locale C C.UTF-8)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=${locale} MANWIDTH=80 MAN_KEEP_FORMATTING=
        "${MAN}" --warnings -l "${pagina}"
      RESULT_VARIABLE stato
      OUTPUT_FILE "${PREFIX}/pagina.txt"
      ERROR_VARIABLE avvisi)
    file(READ "${PREFIX}/pagina.txt" testo)
    if(NOT stato EQUAL 0 OR NOT avvisi STREQUAL "")
      fallisci("man --warnings -l ${pagina} with LC_ALL=${locale} gave status ${stato} and:\n${avvisi}")
    endif()
    if(NOT testo MATCHES "NOME\n +${nome} ")
      fallisci("the manual page rendered with LC_ALL=${locale} to something unexpected:\n${testo}")
    endif()
  endforeach()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
