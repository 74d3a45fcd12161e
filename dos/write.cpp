// Writing to a handle, in a file of its own: the tests of a full disk link
// a substitute in its place (tests/dos/full_disk.cpp).
#include "dos/dos.h"

namespace dos {

int scrivi(std::uint16_t handle, const void* byte, std::uint16_t quanti)
{
    return scrivi_con_dos(handle, byte, quanti);
}

} // namespace dos
