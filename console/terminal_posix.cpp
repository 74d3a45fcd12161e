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

} // namespace

SessioneConsole::SessioneConsole()
{
    if (isatty(STDOUT_FILENO))
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &modo_precedente) == 0) {
        termios modo = modo_precedente;
        modo.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        modo.c_cc[VMIN] = 1;
        modo.c_cc[VTIME] = 0;
        modo_cambiato = tcsetattr(STDIN_FILENO, TCSANOW, &modo) == 0;
    }
}

SessioneConsole::~SessioneConsole()
{
    if (modo_cambiato)
        tcsetattr(STDIN_FILENO, TCSANOW, &modo_precedente);
}

int kbhit()
{
    pollfd attesa{STDIN_FILENO, POLLIN, 0};
    return poll(&attesa, 1, 0) > 0 && (attesa.revents & POLLIN) != 0;
}

int getch()
{
    unsigned char byte = 0;
    if (read(STDIN_FILENO, &byte, 1) != 1)
        return 0;
    return byte == '\n' ? 13 : byte;
}

const char* lettera_u_grave() { return "\xC3\xB9"; }

} // namespace console
