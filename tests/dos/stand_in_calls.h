// What the stand-ins for dos::int21 share: a call that goes to DOS itself,
// and the reading of the small file that tells a stand-in what to do.
#pragma once

#include <cstdint>

#include "dos/dos.h"

namespace sostituto {

inline dos::Registri chiama(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                            const void* dx = nullptr)
{
    dos::Registri r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dos::indirizzo(dx);
    return dos::int21_con_dos(r);
}

// Reads at most `spazio` bytes of the file `nome`, in the working directory,
// into `byte`: how many it read, or -1 when the file cannot be opened.
inline int leggi_file(const char* nome, void* byte, std::uint16_t spazio)
{
    const dos::Registri aperto = chiama(0x3D00, 0, 0, nome);
    if (aperto.riporto)
        return -1;
    const dos::Registri letto = chiama(0x3F00, aperto.ax, spazio, byte);
    chiama(0x3E00, aperto.ax);
    return letto.riporto ? 0 : letto.ax;
}

} // namespace sostituto
