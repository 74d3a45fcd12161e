// The console on Windows.
//
// The console's own keyboard calls already read keys one at a time without
// echo; arrows and function keys come as two codes, which getch reads as one
// key. Nothing of the console is changed, so nothing is to be restored.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <conio.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "terminal/charset.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"

namespace terminale {

namespace {

bool e_una_console(HANDLE handle)
{
    DWORD modo = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &modo) != 0;
}

bool tastiera_della_console()
{
    static const bool console = e_una_console(GetStdHandle(STD_INPUT_HANDLE));
    return console;
}

// Standard input that is not the console: a pipe, a file, NUL, or none. Its
// bytes are the keys.
struct Redirezione {
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    bool tubo = GetFileType(handle) == FILE_TYPE_PIPE;
    bool finita = handle == nullptr || handle == INVALID_HANDLE_VALUE;
    CodaTasti coda{CodaTasti::Sorgente::flusso};
};

Redirezione& la_redirezione()
{
    static Redirezione redirezione;
    return redirezione;
}

// Reads what has come; waits for it only when asked to. A pipe is asked how
// much it holds, so as not to wait on it; a file or NUL never makes a read wait.
void leggi(Redirezione& redirezione, bool attendi)
{
    if (redirezione.finita)
        return;
    DWORD quanti = static_cast<DWORD>(redirezione.coda.spazio());
    if (!attendi && redirezione.tubo) {
        DWORD disponibili = 0;
        // Fails once the writer has gone and the pipe is empty.
        if (PeekNamedPipe(redirezione.handle, nullptr, 0, nullptr, &disponibili, nullptr) == 0) {
            redirezione.finita = true;
            return;
        }
        if (disponibili == 0)
            return;
        quanti = std::min(quanti, disponibili);
    }
    std::array<unsigned char, CodaTasti::capienza> byte{};
    DWORD letti = 0;
    if (ReadFile(redirezione.handle, byte.data(), quanti, &letti, nullptr) == 0 || letti == 0) {
        redirezione.finita = true; // end of input, or a pipe whose writer has gone
        return;
    }
    redirezione.coda.aggiungi({byte.data(), static_cast<std::size_t>(letti)});
}

} // namespace

SessioneConsole::SessioneConsole()
{
    // Each print on the screen at once; redirected output keeps its buffer.
    if (e_una_console(GetStdHandle(STD_OUTPUT_HANDLE)))
        std::setvbuf(stdout, nullptr, _IONBF, 0);
}

SessioneConsole::~SessioneConsole() = default;

int kbhit()
{
    if (tastiera_della_console())
        return _kbhit();
    Redirezione& redirezione = la_redirezione();
    if (!redirezione.coda.in_attesa())
        leggi(redirezione, false);
    return redirezione.coda.in_attesa() ? 1 : 0;
}

int getch()
{
    if (tastiera_della_console()) {
        // Arrows, function keys and Alt with a key come as 0 or 0xE0 and
        // then a scan code, which can be 13 or 27 (Alt with ] gives 0, 27):
        // both codes are taken as one key, which is neither Enter nor Esc.
        const int codice = _getch();
        if (codice != 0 && codice != 0xE0)
            return codice;
        _getch();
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

const char* lettera_u_grave()
{
    static const char* const lettera = u_grave_della_code_page(GetConsoleOutputCP());
    return lettera;
}

} // namespace terminale
