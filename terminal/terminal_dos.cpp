// The console on DOS.
//
// DOS's keyboard calls already read keys one at a time without echo, and
// its console shows code page 437 or 850, where the u-grave is one byte.
// Nothing of the console is changed, so nothing is to be restored; Ctrl-C
// and Ctrl-Break keep ending the run through DOS's own handler (int 23h),
// which DOS calls when it sees them as kbhit asks for a key.
#include <cstdio>

#include "dos/dos.h"
#include "terminal/charset.h"
#include "terminal/key_decoder.h"
#include "terminal/seed_inputs.h"
#include "terminal/terminal.h"

namespace terminale {

namespace {

bool tastiera_della_console()
{
    static const bool console = dos::dispositivo(0).console_in;
    return console;
}

// Standard input that is not the console: a file, NUL, a port. Its bytes
// are the keys. DOS's console calls cannot read it: at the end of a file
// AH=0Bh keeps saying a key waits and AH=07h gives the last byte again, so
// a loop on them never ends. It is read by handle instead, and a read of no
// bytes is its end. NUL has ended from the start: DOS reads no bytes from
// it, but some emulators (DOSBox) read as many as asked, for ever.
struct Redirezione {
    CodaTasti coda{CodaTasti::Sorgente::flusso};
    dos::Dispositivo dispositivo = dos::dispositivo(0);
    bool file = !dispositivo.carattere;
    bool finita = dispositivo.nul;
};

Redirezione& la_redirezione()
{
    static Redirezione redirezione;
    return redirezione;
}

// A device is asked first whether it has a byte (IOCTL 4406h): a read
// would wait for one. A file never makes a read wait.
bool pronto(const Redirezione& redirezione)
{
    if (redirezione.file)
        return true;
    dos::Registri r;
    r.ax = 0x4406;
    r.bx = 0;
    r = dos::int21(r);
    return !r.riporto && (r.ax & 0xFF) != 0;
}

// One read by handle: of a file as many bytes as there is room for, of a
// device one byte, since a read waits for all it asks. False at the end of
// the input.
bool leggi_una_volta(Redirezione& redirezione)
{
    std::array<unsigned char, CodaTasti::capienza> byte{};
    dos::Registri r;
    r.ax = 0x3F00;
    r.bx = 0;
    r.cx = static_cast<std::uint16_t>(redirezione.file ? redirezione.coda.spazio() : 1);
    r.dx = dos::indirizzo(byte.data());
    r = dos::int21(r);
    if (r.riporto || r.ax == 0) {
        redirezione.finita = true;
        return false;
    }
    redirezione.coda.aggiungi({byte.data(), r.ax});
    return true;
}

// What has come, as much as one read of a file brings, or the bytes a device
// has ready, as many as there is room for: never more than were there, so a
// device that never stops sending cannot hold the reader up.
void leggi(Redirezione& redirezione, bool attendi)
{
    if (redirezione.finita || (!attendi && !pronto(redirezione)))
        return;
    do {
        if (!leggi_una_volta(redirezione))
            return;
    } while (!redirezione.file && redirezione.coda.spazio() > 0 && pronto(redirezione));
}

// The console's keyboard: AH=0Bh asks whether a key waits (and acts on a
// waiting Ctrl-C), AH=07h reads one without echo and without acting on
// Ctrl-C.
bool tasto_in_attesa()
{
    dos::Registri r;
    r.ax = 0x0B00;
    return (dos::int21(r).ax & 0xFF) != 0;
}

int leggi_tasto()
{
    dos::Registri r;
    r.ax = 0x0700;
    return dos::int21(r).ax & 0xFF;
}

} // namespace

SessioneConsole::SessioneConsole()
{
    // Each print on the screen at once; redirected output keeps its buffer.
    if (dos::dispositivo(1).carattere)
        std::setvbuf(stdout, nullptr, _IONBF, 0);
}

SessioneConsole::~SessioneConsole() = default;

int kbhit()
{
    if (tastiera_della_console())
        return tasto_in_attesa() ? 1 : 0;
    Redirezione& redirezione = la_redirezione();
    if (!redirezione.coda.in_attesa())
        leggi(redirezione, false);
    return redirezione.coda.in_attesa() ? 1 : 0;
}

// The BIOS's type-ahead buffer holds what has come from the keyboard: at
// most 15 keys, refilled only as fast as someone types.
int tasto_gia_arrivato()
{
    if (tastiera_della_console())
        return tasto_in_attesa() ? 1 : 0;
    return la_redirezione().coda.in_attesa() ? 1 : 0;
}

int getch()
{
    if (tastiera_della_console()) {
        // Arrows, function keys and Alt with a key come as 0 and then a
        // scan code, which can be 13 or 27 (Alt with ] gives 0, 27); the
        // grey keys of some keyboards as 0xE0 and a code. Both codes are one
        // key, which is neither Enter nor Esc. An 0xE0 with no code after it
        // is the letter of that byte, typed as Alt with 224.
        const int codice = leggi_tasto();
        if (codice != 0 && (codice != 0xE0 || !tasto_in_attesa()))
            return codice;
        leggi_tasto();
        return tasto_composto;
    }
    Redirezione& redirezione = la_redirezione();
    for (;;) {
        if (const auto tasto = redirezione.coda.prendi(false))
            return *tasto;
        if (redirezione.finita)
            return 0;
        leggi(redirezione, true);
    }
}

// Code pages 437 and 850, DOS's own for Italian, both have it at 0x97.
void scrivi_u_grave() { std::fputs(u_grave_della_code_page(437), stdout); }

// Hundredths of a second since midnight, as fine as DOS's clock tells.
std::uint32_t orologio_fine() { return dos::centesimi_da_mezzanotte(); }

// The segment of the program's prefix, which no other program running has.
std::uint32_t numero_processo()
{
    dos::Registri r;
    r.ax = 0x6200;
    return dos::int21(r).bx;
}

} // namespace terminale
