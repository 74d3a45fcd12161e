// The console on Windows.
//
// The keys are the console's own input records, read one at a time: they
// come without echo and without waiting for a line whatever the console's
// mode, so nothing of the console is changed, and nothing is to be restored.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <type_traits>

#include "terminal/charset.h"
#include "terminal/key_decoder.h"
#include "terminal/seed_inputs.h"
#include "terminal/terminal.h"

namespace terminale {

namespace {

bool e_una_console(HANDLE handle)
{
    DWORD modo = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &modo) != 0;
}

// What this file keeps for the run is made at its first use, and not as a
// static of a function: the guard of such a static is a part of the C++
// runtime that can throw, which the program goes without. All of it is
// made on the program's one thread; the reading thread is handed its own.
std::optional<bool> ingresso_console;
std::optional<bool> uscita_console;

bool tastiera_della_console()
{
    if (!ingresso_console)
        ingresso_console = e_una_console(GetStdHandle(STD_INPUT_HANDLE));
    return *ingresso_console;
}

bool uscita_sulla_console()
{
    if (!uscita_console)
        uscita_console = e_una_console(GetStdHandle(STD_OUTPUT_HANDLE));
    return *uscita_console;
}

// The console's keyboard. Each key pressed is an input record with its
// virtual-key code and the character it types, if any; Esc, Home, End and the
// function keys often have none (Wine's console on a terminal of the host
// sends them so), and the C runtime's _getch drops a key it has no code for.
// So the records are read here, as native console programs read them.
struct TastieraConsole {
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    int codice = 0;       // the key read last
    WORD ripetizioni = 0; // further presses of it, counted in its record, not yet taken
    DWORD arrivati = 0;   // records that had come when kbhit last looked for keys, not yet read
};

std::optional<TastieraConsole> tastiera_aperta;

TastieraConsole& la_tastiera()
{
    if (!tastiera_aperta)
        tastiera_aperta.emplace();
    return *tastiera_aperta;
}

// Keys that only change what other keys do, and the locks: a terminal sends
// nothing for them alone, and neither are they keys here.
bool modifica_soltanto(WORD tasto_virtuale)
{
    switch (tasto_virtuale) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

struct Pressione {
    int codice;
    WORD volte;
};

// The key that a record presses, and how many times, or none: a key let go,
// a modifier alone, the mouse, the focus or the window's size is no key.
// Enter and Esc are known by their virtual key, whatever they type; any
// other key is its character (so Ctrl with M or [ is Enter or Esc, as on a
// terminal), or a key that is neither when it types none or one beyond the
// codes getch gives. A key held down can come as one record that counts its
// repeats: so many presses, as a terminal sends so many bytes for it and the
// console's own reads give so many characters.
std::optional<Pressione> pressione(const INPUT_RECORD& evento)
{
    if (evento.EventType != KEY_EVENT)
        return std::nullopt;
    const KEY_EVENT_RECORD& tasto = evento.Event.KeyEvent;
    if (tasto.bKeyDown == 0 || modifica_soltanto(tasto.wVirtualKeyCode))
        return std::nullopt;
    const WORD volte = std::max<WORD>(tasto.wRepeatCount, 1);
    if (tasto.wVirtualKeyCode == VK_RETURN)
        return Pressione{tasto_invio, volte};
    if (tasto.wVirtualKeyCode == VK_ESCAPE)
        return Pressione{tasto_esc, volte};
    const wchar_t carattere = tasto.uChar.UnicodeChar;
    return Pressione{carattere <= 0xFF ? static_cast<int>(carattere) : tasto_composto, volte};
}

// Takes the next record away, waiting for one if none has come.
bool leggi_evento(TastieraConsole& tastiera, INPUT_RECORD& evento)
{
    DWORD quanti = 0;
    if (ReadConsoleInputW(tastiera.handle, &evento, 1, &quanti) == 0 || quanti != 1)
        return false;
    if (tastiera.arrivati > 0)
        --tastiera.arrivati;
    return true;
}

// Whether a key is waiting, at once: with `gia_arrivati`, among the records
// that had come when kbhit last looked. The records in front that are no key
// are taken away, so that the next read finds the key. The peek also lets in
// what was typed on the terminal in front of Wine's console, which reads it
// when its input is read or peeked at, not when it is only counted.
bool tasto_in_attesa(TastieraConsole& tastiera, bool gia_arrivati)
{
    if (tastiera.ripetizioni > 0)
        return true;
    for (;;) {
        if (gia_arrivati && tastiera.arrivati == 0)
            return false;
        INPUT_RECORD evento{};
        DWORD quanti = 0;
        if (PeekConsoleInputW(tastiera.handle, &evento, 1, &quanti) == 0 || quanti == 0)
            return false;
        if (pressione(evento))
            return true;
        if (!leggi_evento(tastiera, evento))
            return false;
    }
}

// Whether a key is waiting, counting the records that have come by now,
// those that the check this begins may read.
bool cerca_tasti(TastieraConsole& tastiera)
{
    if (!tasto_in_attesa(tastiera, false))
        return false;
    DWORD quanti = 0;
    GetNumberOfConsoleInputEvents(tastiera.handle, &quanti);
    tastiera.arrivati = std::max<DWORD>(quanti, 1);
    return true;
}

int tasto_della_console(TastieraConsole& tastiera)
{
    if (tastiera.ripetizioni > 0) {
        --tastiera.ripetizioni;
        return tastiera.codice;
    }
    for (;;) {
        INPUT_RECORD evento{};
        if (!leggi_evento(tastiera, evento))
            return 0; // a console that cannot be read has no more keys
        if (const auto premuto = pressione(evento)) {
            tastiera.codice = premuto->codice;
            tastiera.ripetizioni = static_cast<WORD>(premuto->volte - 1);
            return tastiera.codice;
        }
    }
}

// Standard input that is not the console: a pipe, a file, NUL, or none. Its
// bytes are the keys, and they are read without ever waiting, but where the
// program waits for a key.
//
// A file or NUL never makes a read wait. A pipe is asked how much it holds
// before it is read. Some pipes cannot be asked (under Wine, a pipe of the
// host system: PeekNamedPipe fails with ERROR_NOT_SUPPORTED): a thread of
// their own reads them, waiting there instead, and hands over what comes.
// Only a pipe whose writer has gone ends the input.
struct Redirezione {
    enum class Modo { finita, diretta, domandando, dal_lettore };

    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    Modo modo = Modo::diretta;
    CodaTasti coda{CodaTasti::Sorgente::flusso};

    // Shared with the reading thread, under the lock.
    SRWLOCK lucchetto = SRWLOCK_INIT;
    CONDITION_VARIABLE cambiato = CONDITION_VARIABLE_INIT; // bytes came, or room was made
    std::array<unsigned char, CodaTasti::capienza> arrivati{};
    std::size_t quanti_arrivati = 0;
    bool lettore_avviato = false;
    bool lettore_finito = false;
};

// How long the start waits for the reading thread's first read, once begun.
constexpr DWORD attesa_prima_lettura_ms = 20;

// The reading thread still waits in ReadFile as the program exits, and runs
// until the process ends: nothing that it uses may be torn down at exit.
static_assert(std::is_trivially_destructible_v<Redirezione>);

DWORD WINAPI lettore(void* dati)
{
    Redirezione& redirezione = *static_cast<Redirezione*>(dati);
    AcquireSRWLockExclusive(&redirezione.lucchetto);
    redirezione.lettore_avviato = true;
    ReleaseSRWLockExclusive(&redirezione.lucchetto);
    WakeAllConditionVariable(&redirezione.cambiato);
    std::array<unsigned char, CodaTasti::capienza> byte{};
    for (;;) {
        DWORD letti = 0;
        const bool fine =
            ReadFile(redirezione.handle, byte.data(), static_cast<DWORD>(byte.size()), &letti, nullptr) == 0
            || letti == 0;
        AcquireSRWLockExclusive(&redirezione.lucchetto);
        while (!fine && redirezione.arrivati.size() - redirezione.quanti_arrivati < letti)
            SleepConditionVariableSRW(&redirezione.cambiato, &redirezione.lucchetto, INFINITE, 0);
        if (fine) {
            redirezione.lettore_finito = true;
        } else {
            std::memcpy(redirezione.arrivati.data() + redirezione.quanti_arrivati, byte.data(), letti);
            redirezione.quanti_arrivati += letti;
        }
        ReleaseSRWLockExclusive(&redirezione.lucchetto);
        WakeAllConditionVariable(&redirezione.cambiato);
        if (fine)
            return 0;
    }
}

std::optional<Redirezione> redirezione_aperta;

Redirezione& la_redirezione()
{
    if (!redirezione_aperta) {
        Redirezione& nuova = redirezione_aperta.emplace();
        if (nuova.handle == nullptr || nuova.handle == INVALID_HANDLE_VALUE)
            nuova.modo = Redirezione::Modo::finita;
        else if (GetFileType(nuova.handle) == FILE_TYPE_PIPE)
            nuova.modo = Redirezione::Modo::domandando;
    }
    return *redirezione_aperta;
}

// The thread's first read takes what the pipe held as the program started,
// within microseconds of the thread's start: the keys typed ahead, which must
// be there by the removal's first check. So the start waits for that read,
// but only a moment once it has begun: a pipe that holds nothing yet keeps it
// waiting for as long as its writer likes.
void attendi_la_prima_lettura(Redirezione& redirezione)
{
    AcquireSRWLockExclusive(&redirezione.lucchetto);
    while (!redirezione.lettore_avviato)
        SleepConditionVariableSRW(&redirezione.cambiato, &redirezione.lucchetto, INFINITE, 0);
    const ULONGLONG scadenza = GetTickCount64() + attesa_prima_lettura_ms;
    for (ULONGLONG ora = GetTickCount64();
         redirezione.quanti_arrivati == 0 && !redirezione.lettore_finito && ora < scadenza;
         ora = GetTickCount64())
        SleepConditionVariableSRW(&redirezione.cambiato, &redirezione.lucchetto,
                                  static_cast<DWORD>(scadenza - ora), 0);
    ReleaseSRWLockExclusive(&redirezione.lucchetto);
}

// Takes what the reading thread has brought, waiting for it when asked to.
void prendi_dal_lettore(Redirezione& redirezione, bool attendi)
{
    AcquireSRWLockExclusive(&redirezione.lucchetto);
    while (attendi && redirezione.quanti_arrivati == 0 && !redirezione.lettore_finito)
        SleepConditionVariableSRW(&redirezione.cambiato, &redirezione.lucchetto, INFINITE, 0);
    const std::size_t presi = std::min(redirezione.quanti_arrivati, redirezione.coda.spazio());
    redirezione.coda.aggiungi({redirezione.arrivati.data(), presi});
    std::memmove(redirezione.arrivati.data(), redirezione.arrivati.data() + presi,
                 redirezione.quanti_arrivati - presi);
    redirezione.quanti_arrivati -= presi;
    if (redirezione.quanti_arrivati == 0 && redirezione.lettore_finito)
        redirezione.modo = Redirezione::Modo::finita;
    ReleaseSRWLockExclusive(&redirezione.lucchetto);
    WakeAllConditionVariable(&redirezione.cambiato);
}

// Reads what has come; waits for it only when asked to.
void leggi(Redirezione& redirezione, bool attendi)
{
    DWORD quanti = static_cast<DWORD>(redirezione.coda.spazio());
    switch (redirezione.modo) {
    case Redirezione::Modo::finita:
        return;
    case Redirezione::Modo::dal_lettore:
        prendi_dal_lettore(redirezione, attendi);
        return;
    case Redirezione::Modo::domandando:
        if (!attendi) {
            DWORD disponibili = 0;
            if (PeekNamedPipe(redirezione.handle, nullptr, 0, nullptr, &disponibili, nullptr) == 0) {
                if (GetLastError() == ERROR_BROKEN_PIPE) {
                    redirezione.modo = Redirezione::Modo::finita; // the writer has gone, nothing is left
                    return;
                }
                // The pipe cannot be asked, from now on it has a reader of its own.
                const HANDLE thread = CreateThread(nullptr, 0, lettore, &redirezione, 0, nullptr);
                if (thread == nullptr) {
                    redirezione.modo = Redirezione::Modo::finita;
                    return;
                }
                CloseHandle(thread);
                redirezione.modo = Redirezione::Modo::dal_lettore;
                attendi_la_prima_lettura(redirezione);
                prendi_dal_lettore(redirezione, false);
                return;
            }
            if (disponibili == 0)
                return;
            quanti = std::min(quanti, disponibili);
        }
        break;
    case Redirezione::Modo::diretta:
        break;
    }
    std::array<unsigned char, CodaTasti::capienza> byte{};
    DWORD letti = 0;
    if (ReadFile(redirezione.handle, byte.data(), quanti, &letti, nullptr) == 0 || letti == 0) {
        redirezione.modo = Redirezione::Modo::finita; // end of input, or a pipe whose writer has gone
        return;
    }
    redirezione.coda.aggiungi({byte.data(), static_cast<std::size_t>(letti)});
}

// The letter u-grave in the console's code page, chosen at its first use.
const char* u_grave = nullptr;

} // namespace

SessioneConsole::SessioneConsole()
{
    // Each print on the screen at once; redirected output keeps its buffer.
    if (uscita_sulla_console())
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    // A pipe that cannot be asked gets its reader now, so that keys already
    // in it are there by the first check.
    if (!tastiera_della_console())
        kbhit();
}

SessioneConsole::~SessioneConsole() = default;

int kbhit()
{
    if (tastiera_della_console())
        return cerca_tasti(la_tastiera()) ? 1 : 0;
    Redirezione& redirezione = la_redirezione();
    if (!redirezione.coda.in_attesa())
        leggi(redirezione, false);
    return redirezione.coda.in_attesa() ? 1 : 0;
}

int tasto_gia_arrivato()
{
    if (tastiera_della_console())
        return tasto_in_attesa(la_tastiera(), true) ? 1 : 0;
    return la_redirezione().coda.in_attesa() ? 1 : 0;
}

int getch()
{
    if (tastiera_della_console())
        return tasto_della_console(la_tastiera());
    Redirezione& redirezione = la_redirezione();
    for (;;) {
        if (const auto tasto = redirezione.coda.prendi(false))
            return *tasto;
        if (redirezione.modo == Redirezione::Modo::finita)
            return 0;
        leggi(redirezione, true);
    }
}

void scrivi_u_grave()
{
    if (uscita_sulla_console()) {
        // The letter itself, past the C runtime, which may turn bytes into
        // letters by a locale of its own rather than by the console's code
        // page (Wine's does): this way it shows whatever both are.
        std::fflush(stdout);
        DWORD scritti = 0;
        WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), L"\u00F9", 1, &scritti, nullptr);
        return;
    }
    if (u_grave == nullptr)
        u_grave = u_grave_della_code_page(GetConsoleOutputCP());
    std::fputs(u_grave, stdout);
}

std::uint32_t orologio_fine()
{
    // The performance counter ticks in well under a microsecond; its low 32
    // bits change between any two runs.
    LARGE_INTEGER contatore{};
    QueryPerformanceCounter(&contatore);
    return static_cast<std::uint32_t>(contatore.QuadPart);
}

std::uint32_t numero_processo() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

} // namespace terminale
