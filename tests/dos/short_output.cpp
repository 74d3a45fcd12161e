// Standard output redirected to a file on a disk that fills, in place of
// the runtime's dos/int21.cpp: DOS's write (AH=40h) to handle 1 writes what
// still fits and tells how much, with carry clear and no error code, as DOS
// does on a full disk; every other call goes to DOS as it is. DOSBox cannot
// fill a disk on demand, so the disk's room is told here.
//
// POSTO.TXT in the working directory gives the room, in bytes, as its first
// number; with "libera" after it, room is freed again just after the first
// short write, as when another program deletes a file, so that only that
// one write is short. Without POSTO.TXT the room is endless.
#include <array>
#include <cstdint>
#include <string_view>

#include "dos/dos.h"
#include "tests/dos/stand_in_calls.h"

namespace {

struct Disco {
    bool letto = false;
    bool infinito = true;
    std::uint32_t posto = 0;
    bool libera = false;
};

Disco disco;

void leggi_posto()
{
    disco.letto = true;
    std::array<char, 64> testo{};
    const int letti = sostituto::leggi_file("POSTO.TXT", testo.data(), testo.size());
    if (letti < 0)
        return;
    std::string_view resto(testo.data(), static_cast<std::size_t>(letti));
    disco.infinito = false;
    while (!resto.empty() && resto.front() >= '0' && resto.front() <= '9') {
        disco.posto = disco.posto * 10 + static_cast<std::uint32_t>(resto.front() - '0');
        resto.remove_prefix(1);
    }
    for (; !resto.empty() && !disco.libera; resto.remove_prefix(1))
        disco.libera = resto.starts_with("libera");
}

} // namespace

namespace dos {

Registri int21(Registri r)
{
    if ((r.ax >> 8) != 0x40 || r.bx != 1)
        return int21_con_dos(r);
    if (!disco.letto)
        leggi_posto();
    if (disco.infinito || r.cx <= disco.posto) {
        if (!disco.infinito)
            disco.posto -= r.cx;
        return int21_con_dos(r);
    }
    // What fits, and no more; never a write of 0 bytes, which DOS takes as
    // "cut the file here".
    Registri dopo = r;
    dopo.ax = 0;
    if (disco.posto != 0) {
        Registri corta = r;
        corta.cx = static_cast<std::uint16_t>(disco.posto);
        dopo = int21_con_dos(corta);
    }
    disco.posto = 0;
    if (disco.libera) {
        disco.libera = false;
        disco.infinito = true;
    }
    return dopo;
}

} // namespace dos
