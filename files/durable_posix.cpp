// A durable save on POSIX systems: Linux, macOS and the like.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/durable.h"

const char separatore = '/';

const NomiProvvisori nomi_provvisori{".creasudoku-", "schema.tmp", "soluzione.tmp"};

namespace {

// Each thread holds its own mask; a hold made inside another changes nothing.
thread_local sigset_t maschera_precedente;
thread_local int trattenute = 0;

Errore errore_di_errno() { return errore_errno(errno); }

// 0, or the error of a call that gave -1.
Errore esito(int risultato) { return risultato == 0 ? Errore{} : errore_di_errno(); }

// Some file systems (and some special files) cannot be flushed and say so
// with EINVAL: nothing more can be done there, and the run goes on.
Errore flush(int fd)
{
    if (fsync(fd) == 0 || errno == EINVAL)
        return {};
    return errore_di_errno();
}

// O_EXCL: the file is new, and no link planted under its name is followed.
int crea_nuovo(const char* nome) { return open(nome, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }

} // namespace

Errore errore_di_sistema(int codice) { return errore_errno(codice); }

Errore errore_da_errno(int numero) { return errore_errno(numero); }

void testo_di_sistema(const Errore& errore, TestoFisso<255>& testo) { testo << std::strerror(errore.codice); }

bool quota_superata(const Errore& errore) { return errore.vale(EDQUOT); }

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

Voce che_cosa_sta(const char* nome, bool segui_collegamenti)
{
    struct stat voce {};
    if ((segui_collegamenti ? stat(nome, &voce) : lstat(nome, &voce)) != 0)
        return Voce::assente;
    return S_ISDIR(voce.st_mode) ? Voce::cartella : Voce::altro;
}

Errore crea_cartella(const char* nome) { return esito(mkdir(nome, 0777)); }

Errore crea_file_vuoto(const char* nome)
{
    const int fd = crea_nuovo(nome);
    if (fd < 0)
        return errore_di_errno();
    close(fd);
    return {};
}

Errore scrivi_su_disco(const char* nome, std::string_view byte)
{
    const int fd = crea_nuovo(nome);
    if (fd < 0)
        return errore_di_errno();
    Errore errore;
    while (!byte.empty() && !errore) {
        const ssize_t scritti = write(fd, byte.data(), byte.size());
        if (scritti > 0)
            byte.remove_prefix(static_cast<std::size_t>(scritti));
        else if (scritti == 0)
            errore = errore_errno(EIO);
        else if (errno != EINTR)
            errore = errore_di_errno();
    }
    // fsync rather than fdatasync: the file is new, and what must reach the
    // disk with its bytes is the file itself.
    if (!errore)
        errore = flush(fd);
    // Some network file systems tell of a failed write only here.
    if (close(fd) != 0 && !errore)
        errore = errore_di_errno();
    return errore;
}

// link, never linkat: it follows no link at `esistente` either, and it is
// the call that the tests stand in for, to be a file system without links.
Errore collega(const char* esistente, const char* nuovo) { return esito(link(esistente, nuovo)); }

// POSIX's rename replaces what has the name: a name is taken by a link, or
// by an exclusive create.
const bool rinomina_esclusiva = false;

Errore sposta_se_libero(const char* /*vecchio*/, const char* /*nuovo*/) { return errore_errno(ENOSYS); }

Errore rinomina(const char* vecchio, const char* nuovo) { return esito(std::rename(vecchio, nuovo)); }

Errore elimina_file(const char* nome) { return esito(unlink(nome)); }

Errore elimina_cartella(const char* nome) { return esito(rmdir(nome)); }

Errore registra_nomi(const char* cartella)
{
    // A directory's entries reach the disk when the directory itself is
    // flushed, through a descriptor opened for reading. One that may be
    // written but not read (a drop box, mode 1733) cannot be opened so, and
    // nothing else can flush it: as with a file system that refuses, the
    // run goes on.
    const int fd = open(cartella, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? Errore{} : errore_di_errno();
    const Errore errore = flush(fd);
    close(fd);
    return errore;
}

bool leggi_nomi(const char* cartella, void (*nome)(void* contesto, std::string_view nome), void* contesto)
{
    // Not the standard library's iterator: with thousands of entries, a path
    // made for each one costs more than the reading itself.
#ifdef __linux__
    // getdents64 into a block of the program's own: opendir takes its block
    // from the heap, which a run of the program never starts. Not on the
    // stack either: a run may be given a stack smaller than the block, and
    // would end halfway through its save. One per thread, for saves made
    // side by side.
    // Opened as opendir opens it (O_NONBLOCK: a directory never blocks).
    const int fd = open(cartella, O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    alignas(dirent64) thread_local std::array<char, 16384> blocco;
    ssize_t letti = 0;
    while ((letti = getdents64(fd, blocco.data(), blocco.size())) > 0)
        for (ssize_t posto = 0; posto < letti;) {
            const auto* voce = reinterpret_cast<const dirent64*>(blocco.data() + posto);
            nome(contesto, voce->d_name);
            posto += voce->d_reclen;
        }
    close(fd);
    return letti == 0;
#else
    DIR* const voci = opendir(cartella);
    if (voci == nullptr)
        return false;
    // Each call has a stream of its own, and readdir is safe on its own
    // stream; readdir_r is the deprecated one.
    // cppcheck-suppress readdirCalled
    while (const dirent* voce = readdir(voci))
        nome(contesto, voce->d_name);
    closedir(voci);
    return true;
#endif
}
