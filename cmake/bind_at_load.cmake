# bind_at_load(TARGET): every symbol of the C library bound as the program
# is loaded, rather than each at its first call. A run calls most of those
# it uses once, and the loader binds them in less time all together than one
# by one, leaving the table of their addresses read-only for the rest of the
# run. ELF linkers only: neither Windows nor DOS has lazy binding.
if(NOT WIN32 AND NOT DOS)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:-z,now" CREASUDOKU_LINKER_BIND_NOW)
endif()

function(bind_at_load target)
  if(CREASUDOKU_LINKER_BIND_NOW)
    target_link_options(${target} PRIVATE LINKER:-z,now)
  endif()
endfunction()
