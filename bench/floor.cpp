// The floor of a run: what any program that does this job must do, and
// nothing more. It prints as many bytes as it is told (as many as a run
// prints) and stores two 215-byte files durably, as the program must:
// written and flushed in a directory of its own, named by a link and a
// rename, the directory flushed after, and the directory above it too when
// the floor made data/. It makes no puzzle. Linked as the program is (see
// bench/CMakeLists.txt), and a second time fully statically.
//
//   creasudoku-floor BYTES [legge]     (in the directory where data/ is to be)
//
// The number is found by trying each name from 0000 in turn, which in an
// empty data/ is one try; with "legge", by reading data/ once first and
// trying only the numbers whose puzzle is not there, as the program must
// beside thousands of stored pairs when it keeps nothing from run to run.
#include <dirent.h>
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

bool registra_nomi(const char* cartella)
{
    const int fd = open(cartella, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool fatto = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return fatto;
}

// The numbers whose puzzle name stands in data/, as 1 in presenti[number].
bool leggi_presenti(bool presenti[10000])
{
    DIR* const voci = opendir("data");
    if (voci == nullptr)
        return false;
    // cppcheck-suppress readdirCalled
    while (const dirent* voce = readdir(voci)) {
        const char* nome = voce->d_name;
        if (std::strlen(nome) != 12 || std::strncmp(nome, "game", 4) != 0
            || std::strcmp(nome + 8, ".sdk") != 0)
            continue;
        int numero = 0;
        for (int i = 4; i < 8 && numero >= 0; ++i)
            numero = nome[i] >= '0' && nome[i] <= '9' ? numero * 10 + (nome[i] - '0') : -1;
        if (numero >= 0)
            presenti[numero] = true;
    }
    closedir(voci);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    static char uscita[1 << 16];
    std::size_t byte = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
    if (byte > sizeof uscita)
        byte = sizeof uscita;
    std::memset(uscita, '.', byte);
    const bool legge = argc > 2 && std::strcmp(argv[2], "legge") == 0;

    static char contenuto[215];
    std::memset(contenuto, ' ', sizeof contenuto);

    const bool creata = mkdir("data", 0777) == 0;
    if (!creata && errno != EEXIST)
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
    static bool presenti[10000];
    if (legge && !leggi_presenti(presenti))
        return 1;
    char nome[32];
    int numero = 0;
    for (; numero < 10000; ++numero) {
        if (presenti[numero])
            continue;
        std::snprintf(nome, sizeof nome, "data/game%04d.sdk", numero);
        if (link(schema, nome) == 0)
            break;
        if (errno != EEXIST)
            return 1;
    }
    std::snprintf(nome, sizeof nome, "data/solu%04d.sdk", numero);
    if (numero == 10000 || rename(soluzione, nome) != 0 || unlink(schema) != 0 || rmdir(provvisoria) != 0)
        return 1;
    if (!registra_nomi("data") || (creata && !registra_nomi(".")))
        return 1;
    return scrivi(STDOUT_FILENO, uscita, byte) ? 0 : 1;
}
