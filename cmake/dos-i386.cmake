# Building the DOS program, a .COM for a 386 or later, with the host's g++
# (and g++-multilib, for the 32-bit configuration of the C++ headers):
#   cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos-i386.cmake -DCREASUDOKU_TESTS=OFF
# g++ -m16 writes 32-bit code that runs in the 386's real mode, every
# address within the one 64 KB segment of a .COM. There is no C library for
# it: dos/ has the program's own start-up and the little of a C library that
# the sources use, and cmake/dos-link.cmake links them into a .COM.
# CMake knows DOS as a system (the variable DOS is true), with OpenWatcom's
# settings, which that file overrides where they differ.
set(CMAKE_SYSTEM_NAME DOS)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_USER_MAKE_RULES_OVERRIDE_CXX "${CMAKE_CURRENT_LIST_DIR}/dos-link.cmake")

set(CMAKE_CXX_COMPILER g++)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpversion OUTPUT_VARIABLE dos_gcc_major OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "^[0-9]+" dos_gcc_major "${dos_gcc_major}")
set(dos_cxx_config /usr/include/x86_64-linux-gnu/c++/${dos_gcc_major}/32)
if(NOT EXISTS ${dos_cxx_config}/bits/c++config.h)
  message(FATAL_ERROR "No 32-bit configuration of the C++ headers in ${dos_cxx_config}: "
    "the DOS build needs g++-multilib (apt-get install g++-multilib).")
endif()
# Nothing can be linked before the runtime is built: the compiler is tried on
# a library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# - -march=i386: later processors get SSE and cmov, which a 386 (and
#   DOSBox's default core) lacks, and the program hangs at its first use.
# - no exceptions, run-time types, thread-safe statics, unwind tables, stack
#   protector or control-flow protection: each needs a runtime that is not
#   there.
# - -mregparm=3: the first three arguments in registers, which the start-up
#   relies on when it calls main; with the 4-byte stack alignment, smaller
#   code and a smaller stack.
# - the C++ headers' 32-bit configuration: -m16 is no multilib of its own,
#   and g++ would take the 64-bit one. The C headers are the host's 32-bit
#   ones, for their declarations only: dos/ implements what is used of them.
set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics \
-fno-asynchronous-unwind-tables -fno-pie -fno-stack-protector -fcf-protection=none -mno-sse -mno-mmx \
-ffunction-sections -fdata-sections -mregparm=3 -mpreferred-stack-boundary=2 \
-isystem ${dos_cxx_config}")
