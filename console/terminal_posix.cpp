// The console on POSIX terminals.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "console/terminal.h"

namespace console {

namespace {

termios modo_precedente{};
bool modo_cambiato = false;
int in_sospeso = -1;   // a byte kbhit has read ahead, or -1
bool finito = false;   // the input has ended: no more keys

} // namespace

SessioneConsole::SessioneConsole()
{
    // Unbuffered on a terminal, so that each character shows at once; setvbuf must come before any
    // output.
    if (isatty(STDOUT_FILENO))
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &modo_precedente) == 0) {
        termios modo = modo_precedente;
        // Without ICANON a key arrives before Enter is pressed; ISIG is left as it was.
        modo.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        modo.c_cc[VMIN] = 1;
        modo.c_cc[VTIME] = 0;
        // The destructor restores the old mode only if this succeeded.
        modo_cambiato = tcsetattr(STDIN_FILENO, TCSANOW, &modo) == 0;
    }
}

SessioneConsole::~SessioneConsole()
{
    if (modo_cambiato)
        tcsetattr(STDIN_FILENO, TCSANOW, &modo_precedente);
}

namespace {

int leggi_byte()
{
    unsigned char byte = 0;
    // A failed read ends the keys for good, just as the end of input does.
    if (finito || read(STDIN_FILENO, &byte, 1) != 1) {
        finito = true;
        return -1;
    }
    return byte == '\n' ? 13 : byte;
}

} // namespace

int kbhit()
{
    // A byte already held is kept until getch takes it.
    if (in_sospeso < 0 && !finito) {
        pollfd attesa{STDIN_FILENO, POLLIN, 0};
        // A hang-up counts too: the read then finds the end and sets `finito`.
        if (poll(&attesa, 1, 0) > 0 && (attesa.revents & (POLLIN | POLLHUP | POLLNVAL)) != 0)
            in_sospeso = leggi_byte();
    }
    return in_sospeso >= 0 ? 1 : 0;
}

int getch()
{
    const int tasto = in_sospeso >= 0 ? in_sospeso : leggi_byte();
    in_sospeso = -1;
    // At the end of input this gives 0 without waiting.
    return tasto < 0 ? 0 : tasto;
}

const char* lettera_u_grave() { return "\xC3\xB9"; }

} // namespace console
