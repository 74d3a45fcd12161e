// A directory of stored pairs read on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "files/stored_files.h"

namespace {

struct ChiudiCartella {
    void operator()(DIR* cartella) const { closedir(cartella); }
};

// A file descriptor closed on every way out.
class Descrittore {
public:
    explicit Descrittore(int fd) : fd_(fd) {}
    ~Descrittore()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;
    [[nodiscard]] int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

NomiDellaCartella nomi_della_cartella(const std::string& cartella)
{
    NomiDellaCartella risultato;
    const std::unique_ptr<DIR, ChiudiCartella> elenco(opendir(cartella.c_str()));
    if (!elenco) {
        risultato.errore = errore_errno(errno);
        return risultato;
    }
    for (;;) {
        errno = 0;
        // The stream is this call's own, on which readdir is safe; readdir_r
        // is the deprecated one.
        // cppcheck-suppress readdirCalled
        const dirent* voce = readdir(elenco.get());
        if (voce == nullptr)
            break;
        const std::string_view nome = voce->d_name;
        if (nome != "." && nome != "..")
            risultato.nomi.emplace_back(nome);
    }
    if (errno != 0)
        risultato.errore = errore_errno(errno);
    return risultato;
}

CartellaAperta::CartellaAperta(std::string percorso) : percorso_(std::move(percorso))
{
    maniglia_ = open(percorso_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (maniglia_ < 0)
        errore_ = errore_errno(errno);
}

CartellaAperta::~CartellaAperta()
{
    if (maniglia_ >= 0)
        close(static_cast<int>(maniglia_));
}

InizioDelFile CartellaAperta::leggi_inizio(const std::string& nome) const
{
    InizioDelFile risultato;
    if (errore_) {
        risultato.errore = errore_;
        return risultato;
    }
    // Non-blocking, so that a FIFO with no writer opens at once instead of
    // waiting for one; no controlling terminal taken from a terminal device.
    const Descrittore file(
        openat(static_cast<int>(maniglia_), nome.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0) {
        risultato.errore = errore_errno(errno);
        // The name is there, as a listing of the directory shows, though
        // what it leads to is not.
        struct stat collegamento {};
        risultato.collegamento_rotto =
            risultato.errore.vale(ENOENT)
            && fstatat(static_cast<int>(maniglia_), nome.c_str(), &collegamento, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(collegamento.st_mode);
        return risultato;
    }
    struct stat stato {};
    if (fstat(file.fd(), &stato) != 0) {
        risultato.errore = errore_errno(errno);
        return risultato;
    }
    risultato.regolare = S_ISREG(stato.st_mode);
    risultato.cartella = S_ISDIR(stato.st_mode);
    if (!risultato.regolare)
        return risultato;
    const auto dimensione = static_cast<std::uint64_t>(stato.st_size);
    std::size_t& letti = risultato.letti;
    // A plain file holds what its size says: reading stops there, with no
    // further read to find its end. The first read is made whatever the
    // size, so that a file whose size says nothing, such as one of /proc,
    // still fails as its reads do.
    while (letti < inizio_massimo && (letti == 0 || letti < dimensione)) {
        const ssize_t n = read(file.fd(), risultato.contenuto.data() + letti, inizio_massimo - letti);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            risultato.errore = errore_errno(errno);
            break;
        }
        if (n == 0)
            break;
        letti += static_cast<std::size_t>(n);
    }
    return risultato;
}
