// The floor of a run: what any program that does this job must do, and
// nothing more. It prints as many bytes as it is told (as many as a run
// prints) and stores two 215-byte files durably, as the program must:
// written and flushed in a directory of its own, named by a link and a
// rename, the directory flushed after. It makes no puzzle. Linked fully
// statically, with no C++ runtime to start, so that it starts as fast as a
// process can.
//
//   creasudoku-floor BYTES     (in the directory where data/ is to be)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool scrivi(int fd, const char* byte, std::size_t quanti)
{
    while (quanti > 0) {
        const ssize_t scritti = write(fd, byte, quanti);
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0)
            return false;
        byte += scritti;
        quanti -= static_cast<std::size_t>(scritti);
    }
    return true;
}

bool file_su_disco(const char* nome, const char* byte)
{
    const int fd = open(nome, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool fatto = scrivi(fd, byte, 215) && (fsync(fd) == 0 || errno == EINVAL);
    return close(fd) == 0 && fatto;
}

} // namespace

int main(int argc, char* argv[])
{
    static char uscita[1 << 16];
    std::size_t byte = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
    if (byte > sizeof uscita)
        byte = sizeof uscita;
    std::memset(uscita, '.', byte);

    static char contenuto[215];
    std::memset(contenuto, ' ', sizeof contenuto);

    if (mkdir("data", 0777) != 0 && errno != EEXIST)
        return 1;
    char provvisoria[64];
    std::snprintf(provvisoria, sizeof provvisoria, "data/.floor-%ld", static_cast<long>(getpid()));
    char schema[96];
    char soluzione[96];
    std::snprintf(schema, sizeof schema, "%s/g", provvisoria);
    std::snprintf(soluzione, sizeof soluzione, "%s/s", provvisoria);
    if (mkdir(provvisoria, 0777) != 0 || !file_su_disco(schema, contenuto)
        || !file_su_disco(soluzione, contenuto))
        return 1;
    char nome[32];
    int numero = 0;
    for (; numero < 10000; ++numero) {
        std::snprintf(nome, sizeof nome, "data/game%04d.sdk", numero);
        if (link(schema, nome) == 0)
            break;
        if (errno != EEXIST)
            return 1;
    }
    std::snprintf(nome, sizeof nome, "data/solu%04d.sdk", numero);
    if (numero == 10000 || rename(soluzione, nome) != 0 || unlink(schema) != 0 || rmdir(provvisoria) != 0)
        return 1;
    const int cartella = open("data", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cartella < 0 || (fsync(cartella) != 0 && errno != EINVAL))
        return 1;
    close(cartella);
    return scrivi(STDOUT_FILENO, uscita, byte) ? 0 : 1;
}
