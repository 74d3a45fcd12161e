// DOS's calls, in a file of their own: the tests of the save link a
// substitute in its place (tests/dos/save_calls.cpp).
#include "dos/dos.h"

namespace dos {

Registri int21(Registri registri) { return int21_con_dos(registri); }

} // namespace dos
