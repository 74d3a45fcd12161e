/*
 * Moves descriptor 1 into a pipe and back; stdio's buffer is not flushed here, so text still in it
 * goes where the descriptor points later.
 */
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/captured_output.h"

namespace prova::descrittori {

Deviazione devia_l_uscita()
{
    int tubo[2] = {-1, -1};
    if (pipe2(tubo, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const int salvata = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (salvata < 0 || dup2(tubo[1], STDOUT_FILENO) < 0)
        throw std::runtime_error("standard output cannot be redirected");
    // Descriptor 1 is now the only write end here, so restoring it lets the reader see the end.
    close(tubo[1]);
    return {tubo[0], salvata};
}

void rimetti_l_uscita(int salvata)
{
    dup2(salvata, STDOUT_FILENO);
    close(salvata);
}

long leggi(int fd, char* byte, unsigned quanti) { return static_cast<long>(read(fd, byte, quanti)); }

void chiudi(int fd) { close(fd); }

} // namespace prova::descrittori
