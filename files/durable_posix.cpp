// A durable save on POSIX systems: Linux, macOS and the like.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "files/durable.h"

namespace {

// Each thread holds its own mask; a hold made inside another changes nothing.
thread_local sigset_t maschera_precedente;
thread_local int trattenute = 0;

std::error_code errore_di_sistema() { return {errno, std::generic_category()}; }

// Some file systems (and some special files) cannot be flushed and say so
// with EINVAL: nothing more can be done there, and the run goes on.
std::error_code flush(int fd)
{
    if (fsync(fd) == 0 || errno == EINVAL)
        return {};
    return errore_di_sistema();
}

} // namespace

SegnaliTrattenuti::SegnaliTrattenuti()
{
    if (trattenute++ > 0)
        return;
    // Every signal: those that end the program, and the stops too, which
    // are harmless to put off for the few calls of a save.
    sigset_t tutti;
    sigfillset(&tutti);
    for (const int guasto : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS})
        sigdelset(&tutti, guasto);
    pthread_sigmask(SIG_BLOCK, &tutti, &maschera_precedente);
}

SegnaliTrattenuti::~SegnaliTrattenuti()
{
    // Any signal that came meanwhile is acted on here, before this returns.
    if (--trattenute == 0)
        pthread_sigmask(SIG_SETMASK, &maschera_precedente, nullptr);
}

std::error_code scrivi_su_disco(const std::filesystem::path& nome, std::string_view byte)
{
    // O_EXCL: the file is new, and no link planted under its name is followed.
    const int fd = open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errore_di_sistema();
    std::error_code errore;
    while (!byte.empty() && !errore) {
        const ssize_t scritti = write(fd, byte.data(), byte.size());
        if (scritti > 0)
            byte.remove_prefix(static_cast<std::size_t>(scritti));
        else if (scritti == 0)
            errore = std::make_error_code(std::errc::io_error);
        else if (errno != EINTR)
            errore = errore_di_sistema();
    }
    // fsync rather than fdatasync: the file is new, and what must reach the
    // disk with its bytes is the file itself.
    if (!errore)
        errore = flush(fd);
    // Some network file systems tell of a failed write only here.
    if (close(fd) != 0 && !errore)
        errore = errore_di_sistema();
    return errore;
}

std::error_code registra_nomi(const std::filesystem::path& cartella)
{
    // A directory's entries reach the disk when the directory itself is
    // flushed, through a descriptor opened for reading. One that may be
    // written but not read (a drop box, mode 1733) cannot be opened so, and
    // nothing else can flush it: as with a file system that refuses, the
    // run goes on.
    const int fd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? std::error_code() : errore_di_sistema();
    const std::error_code errore = flush(fd);
    close(fd);
    return errore;
}

bool leggi_nomi(const std::filesystem::path& cartella, const std::function<void(std::string_view)>& nome)
{
    // readdir, not the standard library's iterator: with thousands of
    // entries, a path made for each one costs more than the reading itself.
    DIR* const voci = opendir(cartella.c_str());
    if (voci == nullptr)
        return false;
    // Each call has a stream of its own, and readdir is safe on its own
    // stream; readdir_r is the deprecated one.
    // cppcheck-suppress readdirCalled
    while (const dirent* voce = readdir(voci))
        nome(voce->d_name);
    closedir(voci);
    return true;
}

bool quota_superata(const std::error_code& errore)
{
    // Both categories hold errno values here, and the library maps neither
    // to a condition for this one.
    return errore.value() == EDQUOT
           && (errore.category() == std::generic_category() || errore.category() == std::system_category());
}
