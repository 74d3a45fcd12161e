// The console on POSIX systems: Linux, macOS and the like.
//
// On a terminal the program reads keys one at a time, without echo and
// without waiting for a line, and gives the terminal back exactly as it found
// it however the run ends: the normal end, Esc, or a signal that ends it.
// Ctrl-Z gives the terminal back while the program is stopped and takes it
// again when it resumes.
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "terminal/charset.h"
#include "terminal/key_decoder.h"
#include "terminal/seed_inputs.h"
#include "terminal/terminal.h"

namespace terminale {

namespace {

// How long a lone ESC waits for the rest of a sequence. The bytes of one key
// come together, so a short wait tells them from an Esc; a person does not
// notice it.
constexpr int attesa_seguito_ms = 50;

// ---- The terminal's mode -------------------------------------------------
//
// Everything here is also used by the signal handlers, so it is set up before
// they are installed and then only read, apart from the two flags.

termios modo_precedente{};
termios modo_programma{};
// Between the constructor and the destructor of the session.
volatile sig_atomic_t sessione_aperta = 0;
// The terminal is in the program's mode now. Set before the mode is put in
// place and cleared after it is taken away, so that a signal arriving in
// between restores once more rather than not at all.
volatile sig_atomic_t modo_in_vigore = 0;

// A program in the background that changes the terminal is stopped until it
// is brought back to the foreground; it must not try to. A terminal that is
// not this process's controlling terminal has no foreground to ask about.
bool in_primo_piano()
{
    const pid_t gruppo = tcgetpgrp(STDIN_FILENO);
    return gruppo == -1 || gruppo == getpgrp();
}

void entra_nel_modo()
{
    modo_in_vigore = 1;
    // TCSANOW, not TCSAFLUSH: keys typed before the switch are kept.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &modo_programma) != 0)
        modo_in_vigore = 0;
}

bool stesso_modo(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag
           && a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void esci_dal_modo()
{
    if (modo_in_vigore == 0)
        return;
    // Sent into the background (stopped by SIGSTOP, then on with bg), the
    // program no longer owns the terminal: whatever runs in the foreground
    // now may have set it up its own way, and that is left alone. Only the
    // program's own mode, still in place, is taken away.
    termios ora{};
    if (!in_primo_piano() && (tcgetattr(STDIN_FILENO, &ora) != 0 || !stesso_modo(ora, modo_programma))) {
        modo_in_vigore = 0;
        return;
    }
    // From the background the call would raise SIGTTOU and stop the program
    // where it stands, in a handler on its way out even. With SIGTTOU held
    // the terminal takes the call at once, as POSIX allows.
    sigset_t ttou;
    sigset_t prima;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &prima);
    tcsetattr(STDIN_FILENO, TCSANOW, &modo_precedente);
    sigprocmask(SIG_SETMASK, &prima, nullptr);
    modo_in_vigore = 0;
}

// ---- Signals ----------------------------------------------------------------
//
// The handlers call only async-signal-safe functions (tcsetattr, tcgetattr,
// tcgetpgrp, getpgrp, getpid, memcmp, sigaction, sigprocmask, sigemptyset,
// sigfillset, sigaddset, raise, kill) and keep errno as they found it.

void azione_predefinita(int segnale)
{
    struct sigaction predefinita = {};
    predefinita.sa_handler = SIG_DFL;
    sigemptyset(&predefinita.sa_mask);
    sigaction(segnale, &predefinita, nullptr);
}

void sblocca(int segnale)
{
    sigset_t insieme;
    sigemptyset(&insieme);
    sigaddset(&insieme, segnale);
    sigprocmask(SIG_UNBLOCK, &insieme, nullptr);
}

// Gives the terminal back, then ends the program by the same signal, so that
// whoever started it sees how it ended: the signal, unblocked, is acted on
// before raise returns.
void alla_fine(int segnale)
{
    esci_dal_modo();
    azione_predefinita(segnale);
    sblocca(segnale);
    raise(segnale);
}

void installa(int segnale, void (*gestore)(int));

// Ctrl-Z: stop with the terminal given back, take it again on resuming.
void alla_sospensione(int segnale)
{
    const int errno_salvato = errno;
    esci_dal_modo();
    azione_predefinita(segnale);
    sblocca(segnale);
    // Stops here, and returns on SIGCONT: kill, which cppcheck knows to
    // return, where raise, which it takes for a call that never does, would
    // do the same.
    kill(getpid(), segnale);
    installa(segnale, alla_sospensione);
    // Also when the stop did not happen: a process group that no shell could
    // resume is not stopped by SIGTSTP, and the run goes on.
    if (sessione_aperta != 0 && in_primo_piano())
        entra_nel_modo();
    errno = errno_salvato;
}

// Resumed by fg, bg or kill -CONT: the mode again, if in the foreground. The
// shell may have reset the terminal while the program was stopped.
void alla_ripresa(int /*segnale*/)
{
    const int errno_salvato = errno;
    if (sessione_aperta != 0 && in_primo_piano())
        entra_nel_modo();
    errno = errno_salvato;
}

// Every signal that a handler can catch and whose default action ends the
// program: those a terminal, a shell or a pipe ends a program with, the
// timers and limits, the faults (the terminal is given back even after a
// crash), and those of no set meaning that anyone may send. SIGPIPE is among
// them: with the output piped into a program that has quit, the next write
// would end this one with the terminal still in its mode. SIGXFSZ is not: it
// is ignored, so that a write past the file-size limit fails and is told as
// a failed save.
constexpr int segnali_fissi[] = {
    SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
    SIGPROF, SIGXCPU, SIGABRT,   SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGSYS,  SIGTRAP,
#ifdef __linux__
    SIGPOLL, SIGPWR,  SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// Those, the real-time signals of the system, and the two of job control.
struct Gestito {
    int segnale;
    struct sigaction precedente;
    bool installato;
};

std::array<Gestito, 128> gestiti{};
std::size_t quanti_gestiti = 0;

void (*gestore_di(int segnale))(int)
{
    if (segnale == SIGTSTP)
        return alla_sospensione;
    if (segnale == SIGCONT)
        return alla_ripresa;
    return alla_fine;
}

// Where the handlers run: a run whose stack is used up (a small ulimit -s)
// ends by a SIGSEGV that its own stack has no room to handle, and the
// terminal would stay in the program's mode. The room of a signal's frame
// grows with the processor's registers: this is ample for the largest, and
// for the handlers' few calls.
alignas(16) std::array<char, 65536> pila_dei_gestori;

void installa(int segnale, void (*gestore)(int))
{
    struct sigaction azione = {};
    azione.sa_handler = gestore;
    // No handler runs inside another one.
    sigfillset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART | SA_ONSTACK;
    sigaction(segnale, &azione, nullptr);
}

void aggiungi(int segnale)
{
    if (quanti_gestiti < gestiti.size())
        gestiti[quanti_gestiti++] = {segnale, {}, false};
}

void installa_gestori()
{
    stack_t pila{};
    pila.ss_sp = pila_dei_gestori.data();
    pila.ss_size = pila_dei_gestori.size();
    sigaltstack(&pila, nullptr);
    quanti_gestiti = 0;
    for (const int segnale : segnali_fissi)
        aggiungi(segnale);
#ifdef SIGRTMIN
    for (int segnale = SIGRTMIN; segnale <= SIGRTMAX; ++segnale)
        aggiungi(segnale);
#endif
    aggiungi(SIGTSTP);
    aggiungi(SIGCONT);
    for (std::size_t i = 0; i < quanti_gestiti; ++i) {
        Gestito& gestito = gestiti[i];
        // A signal ignored by whoever started the program (nohup, a
        // background job) stays ignored.
        if (sigaction(gestito.segnale, nullptr, &gestito.precedente) != 0
            || gestito.precedente.sa_handler == SIG_IGN)
            continue;
        installa(gestito.segnale, gestore_di(gestito.segnale));
        gestito.installato = true;
    }
}

void ripristina_gestori()
{
    for (std::size_t i = 0; i < quanti_gestiti; ++i) {
        Gestito& gestito = gestiti[i];
        if (gestito.installato) {
            sigaction(gestito.segnale, &gestito.precedente, nullptr);
            gestito.installato = false;
        }
    }
    stack_t nessuna{};
    nessuna.ss_flags = SS_DISABLE;
    sigaltstack(&nessuna, nullptr);
}

// ---- Redirected output --------------------------------------------------------

// The C library takes the buffer of a redirected stream from the heap at its
// first write; this one is the program's own. The C library would size it
// by the device's block, which costs a call to ask for; a run's output is a
// few hundred bytes, written out whole at the end whatever the size.
std::array<char, BUFSIZ> buffer_di_uscita;

void da_un_buffer_proprio(std::FILE* flusso)
{
    std::setvbuf(flusso, buffer_di_uscita.data(), _IOFBF, buffer_di_uscita.size());
}

// ---- Keys -------------------------------------------------------------------

// Whether standard input is a terminal. The session asks it first, and the
// keyboard, which may also be used without one, reads the same answer: the
// program never changes its input.
std::optional<bool> ingresso_terminale;

bool ingresso_da_terminale()
{
    if (!ingresso_terminale)
        ingresso_terminale = isatty(STDIN_FILENO) != 0;
    return *ingresso_terminale;
}

struct Tastiera {
    CodaTasti coda;
    bool finita = false; // the input has ended, or cannot be read
};

// Made when the first key is asked for. Neither this nor the answer above is
// a static of a function: its guard is a part of the C++ runtime that can
// throw, which the program goes without. Keys are read on one thread.
std::optional<Tastiera> tastiera_aperta;

Tastiera& la_tastiera()
{
    if (!tastiera_aperta)
        tastiera_aperta.emplace(Tastiera{CodaTasti(ingresso_da_terminale() ? CodaTasti::Sorgente::terminale
                                                                           : CodaTasti::Sorgente::flusso)});
    return *tastiera_aperta;
}

enum class Lettura { byte, niente, fine };

// Reads the bytes that have come, waiting up to `attesa_ms` for the first of
// them (-1: as long as it takes).
Lettura leggi(Tastiera& tastiera, int attesa_ms)
{
    if (tastiera.finita)
        return Lettura::fine;
    pollfd ingresso{STDIN_FILENO, POLLIN, 0};
    const int pronti = poll(&ingresso, 1, attesa_ms);
    if (pronti == 0 || (pronti < 0 && (errno == EINTR || errno == EAGAIN)))
        return Lettura::niente;
    // An error, or POLLNVAL: standard input is closed. Either way no key will
    // ever come.
    if (pronti < 0 || (ingresso.revents & POLLNVAL) != 0) {
        tastiera.finita = true;
        return Lettura::fine;
    }
    std::array<unsigned char, CodaTasti::capienza> byte{};
    const ssize_t letti = read(STDIN_FILENO, byte.data(), tastiera.coda.spazio());
    if (letti > 0) {
        tastiera.coda.aggiungi({byte.data(), static_cast<std::size_t>(letti)});
        return Lettura::byte;
    }
    if (letti < 0 && (errno == EINTR || errno == EAGAIN))
        return Lettura::niente;
    tastiera.finita = true; // end of file, a hang-up, an error
    return Lettura::fine;
}

} // namespace

SessioneConsole::SessioneConsole()
{
    // For the whole run and after it, terminal or not: the output written at
    // the very end must fail as a write, not end the program unreported.
    signal(SIGXFSZ, SIG_IGN);

    // Each print on the screen at once; redirected output stays buffered,
    // in a buffer of the program's own.
    if (isatty(STDOUT_FILENO) != 0)
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    else
        da_un_buffer_proprio(stdout);

    if (!ingresso_da_terminale() || tcgetattr(STDIN_FILENO, &modo_precedente) != 0)
        return;
    modo_programma = modo_precedente;
    // Keys at once and unseen. Signals stay on, so Ctrl-C, Ctrl-\ and Ctrl-Z
    // keep working. CR and LF reach the program as the terminal sent them:
    // the key decoder makes both Enter. Ctrl-S and Ctrl-Q, and Ctrl-O and
    // Ctrl-V where the terminal has them, are plain keys too: otherwise they
    // would freeze or swallow the output, a key with an effect after all.
    modo_programma.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modo_programma.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    modo_programma.c_cc[VMIN] = 1;
    modo_programma.c_cc[VTIME] = 0;

    installa_gestori();
    sessione_aperta = 1;
    // Started in the background, it takes the terminal once brought forward.
    if (in_primo_piano())
        entra_nel_modo();
}

SessioneConsole::~SessioneConsole()
{
    if (sessione_aperta == 0)
        return;
    sessione_aperta = 0;
    esci_dal_modo();
    ripristina_gestori();
}

int kbhit()
{
    Tastiera& tastiera = la_tastiera();
    if (!tastiera.coda.in_attesa())
        leggi(tastiera, 0);
    return tastiera.coda.in_attesa() ? 1 : 0;
}

int tasto_gia_arrivato() { return la_tastiera().coda.in_attesa() ? 1 : 0; }

int getch()
{
    Tastiera& tastiera = la_tastiera();
    for (;;) {
        if (const auto tasto = tastiera.coda.prendi(true))
            return *tasto;
        if (tastiera.coda.in_attesa()) {
            // The first bytes of a key: the rest comes at once or never.
            if (leggi(tastiera, attesa_seguito_ms) != Lettura::byte)
                if (const auto tasto = tastiera.coda.prendi(false))
                    return *tasto;
            continue;
        }
        if (leggi(tastiera, -1) == Lettura::fine)
            return 0;
    }
}

namespace {

// The locale of the environment says what the terminal shows. The program
// itself keeps running in the C locale.
const char* u_grave_dell_ambiente()
{
    // Most names say their character set, and then the locale data need
    // not be loaded, which would cost the run several files.
    const auto variabile = [](const char* nome) {
        const char* valore = std::getenv(nome);
        return std::string_view(valore != nullptr ? valore : "");
    };
    const std::string_view nome_del_locale =
        locale_del_carattere(variabile("LC_ALL"), variabile("LC_CTYPE"), variabile("LANG"));
    if (const char* detta = u_grave_dal_nome_del_locale(nome_del_locale))
        return detta;
    // The name of the program's own locale is copied before the next call
    // of setlocale, which may overwrite it; one too long for the copy is the
    // C locale's, which the program runs in. The letter is chosen while the
    // environment's locale is in place.
    std::array<char, 256> prima{};
    const char* attuale = std::setlocale(LC_CTYPE, nullptr);
    if (attuale == nullptr || std::strlen(attuale) >= prima.size())
        attuale = "C";
    std::memcpy(prima.data(), attuale, std::strlen(attuale) + 1);
    const char* const scelta =
        u_grave_del_codeset(std::setlocale(LC_CTYPE, "") != nullptr ? nl_langinfo(CODESET) : "");
    std::setlocale(LC_CTYPE, prima.data());
    return scelta;
}

// Chosen once, at the first letter written: not a static of the function,
// for the reason la_tastiera() gives.
const char* u_grave = nullptr;

} // namespace

void scrivi_u_grave()
{
    if (u_grave == nullptr)
        u_grave = u_grave_dell_ambiente();
    std::fputs(u_grave, stdout);
}

std::uint32_t orologio_fine()
{
    // Nanoseconds of the monotonic clock: runs a few milliseconds apart, or
    // started side by side, read different values. Its low 32 bits are
    // enough, as they change within a microsecond.
    timespec ora{};
    if (clock_gettime(CLOCK_MONOTONIC, &ora) != 0)
        return 0;
    return static_cast<std::uint32_t>(ora.tv_sec) * 1000000000U + static_cast<std::uint32_t>(ora.tv_nsec);
}

std::uint32_t numero_processo() { return static_cast<std::uint32_t>(getpid()); }

} // namespace terminale
