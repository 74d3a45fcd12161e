# How a DOS program is linked (CMAKE_USER_MAKE_RULES_OVERRIDE_CXX of
# cmake/dos-i386.cmake, read after CMake's own DOS settings): by ld, with
# the linker script in dos/ that the runtime's target gives, into an ELF
# file that keeps the symbols for a look with nm or objdump, then cut down
# by objcopy to the bare image that DOS loads at offset 0x100, the .COM.
# Code and data share the one segment, readable, writable and run alike.
# The libraries as one group: the runtime serves the libraries before it.
set(CMAKE_EXECUTABLE_SUFFIX ".COM")
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_LINKER> -m elf_i386 --gc-sections --no-warn-rwx-segments <LINK_FLAGS> <OBJECTS> -o <TARGET>.elf --start-group <LINK_LIBRARIES> --end-group"
  "${CMAKE_OBJCOPY} -O binary <TARGET>.elf <TARGET>")
