# Keys typed live into the DOS program while its dots run: DOSBox in a
# headless X server, the key typed by xdotool, the program's output over
# COM1 to tell when (live_keys.py says how). One case a test, each with a
# display, a port and a directory of its own, so they run side by side.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
foreach(caso enter esc arrow alt)
  add_test(NAME dos_live_keys_${caso}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/live_keys.py ${caso} $<TARGET_FILE:creasudoku>
      ${PROJECT_BINARY_DIR}/tests/dos/live_keys/${caso})
  # Two tries of at most 90 s of DOSBox each; a case takes 2 to 10 s.
  set_tests_properties(dos_live_keys_${caso} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
endforeach()
