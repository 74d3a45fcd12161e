// Standard input a character device, a serial line say, in place of the
// runtime's dos/int21.cpp: DOSBox offers only the console and NUL as input
// devices. The device's bytes are those of TASTI.TXT in the working
// directory; a few of them are ready at a time, the first few from the
// start. A look at the device that finds none ready tells so, and by the
// next look the next few have come, as if typed in between. When TASTI.TXT
// is over, none come again, as on a line whose sender has stopped.
//
// A read by handle of a device waits until it has all the bytes it asks
// for. A read that asks for more than are ready, and that the next bytes to
// come would not end, would wait there for ever: the run is ended at once
// with a line on standard error that says so, and exit status 3.
//
// Every other call, and every call on another handle, goes to DOS as it is.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dos/dos.h"
#include "tests/dos/stand_in_calls.h"

namespace {

// The bytes that come at a time.
constexpr std::uint16_t alla_volta = 3;

struct Linea {
    bool letto = false;
    std::array<unsigned char, 2048> byte{};
    std::uint16_t quanti = 0;   // in TASTI.TXT
    std::uint16_t presi = 0;    // read by the program
    std::uint16_t arrivati = 0; // come so far, the program's among them
};

Linea linea;

using sostituto::chiama;

void leggi_tasti()
{
    linea.letto = true;
    const int letti = sostituto::leggi_file("TASTI.TXT", linea.byte.data(), linea.byte.size());
    linea.quanti = letti < 0 ? 0 : static_cast<std::uint16_t>(letti);
}

void arrivano_altri() { linea.arrivati = std::min<std::uint16_t>(linea.arrivati + alla_volta, linea.quanti); }

std::uint16_t pronti() { return linea.arrivati - linea.presi; }

[[noreturn]] void attesa_senza_fine()
{
    constexpr std::string_view riga = "a read of more bytes than the device has ready: it waits for ever\r\n";
    chiama(0x4000, 2, riga.size(), riga.data());
    std::exit(3);
}

dos::Registri leggi(dos::Registri r)
{
    if (pronti() == 0 && r.cx == 1)
        arrivano_altri(); // a wait for the next byte, which ends as it comes
    if (r.cx > pronti())
        attesa_senza_fine();
    std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(r.dx)), linea.byte.data() + linea.presi,
                r.cx);
    linea.presi += r.cx;
    r.ax = r.cx;
    r.riporto = false;
    return r;
}

} // namespace

namespace dos {

Registri int21(Registri r)
{
    const bool ingresso = r.bx == 0 && (r.ax == 0x4400 || r.ax == 0x4406 || (r.ax >> 8) == 0x3F);
    if (!ingresso)
        return int21_con_dos(r);
    if (!linea.letto) {
        leggi_tasti();
        arrivano_altri();
    }
    switch (r.ax) {
    case 0x4400: // a character device, neither the console nor NUL
        r.dx = 0x80;
        r.riporto = false;
        return r;
    case 0x4406: // 0xFF when a byte is ready
        r.ax = pronti() != 0 ? 0x44FF : 0x4400;
        if (pronti() == 0)
            arrivano_altri();
        r.riporto = false;
        return r;
    default:
        return leggi(r);
    }
}

} // namespace dos
