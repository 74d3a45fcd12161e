// Writing to a handle, in a file of its own: the tests of a full disk link
// a substitute in its place (tests/dos/full_disk.cpp).
#include <cerrno>

#include "dos/dos.h"

namespace dos {

int scrivi(std::uint16_t handle, const void* byte, std::uint16_t quanti)
{
    Registri r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = quanti;
    r.dx = indirizzo(byte);
    r = int21(r);
    if (r.riporto) {
        errno = errore_esteso();
        return -1;
    }
    return r.ax;
}

} // namespace dos
