#include "console/output.h"

#include <cerrno>
#include <cstdio>

#include "terminal/terminal.h"

namespace {

// Kept from the first failure: the stream forgets it, and a later flush with
// nothing left to write succeeds.
int primo_errore = 0;
bool fallita = false;

} // namespace

bool svuota_uscita()
{
    errno = 0;
    if (std::fflush(stdout) == 0)
        return true;
    if (!fallita) {
        fallita = true;
        primo_errore = errno;
    }
    return false;
}

int primo_errore_di_uscita() { return primo_errore; }

void attendi_tasto()
{
    svuota_uscita();
    terminale::getch();
}
