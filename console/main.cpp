#include <cstdio>
#include <exception>
#include <new>

#include "console/driver.h"
#include "terminal/terminal.h"

int main(int argc, char* argv[])
{
    try {
        // Lives until the run is over, so the console is given back on every
        // way out, an exception's too: caught here, the exception unwinds
        // the session (and whatever the save had in hand) first.
        const terminale::SessioneConsole sessione;
        return esegui(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fputs("Esecuzione interrotta: memoria esaurita\n", stderr);
    } catch (...) {
        std::fflush(stdout);
        std::fputs("Esecuzione interrotta da un errore imprevisto\n", stderr);
    }
    return 1;
}
