// A durable save on Windows. The save's paths are narrow, in the code page
// of the program's own texts; each call turns them into the wide ones that
// Windows' calls take, in a buffer of its own.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "files/durable.h"

const char separatore = '\\';

const NomiProvvisori nomi_provvisori{".creasudoku-", "schema.tmp", "soluzione.tmp"};

namespace {

// Ctrl-C, Ctrl-Break and the closing of the console reach the program on a
// thread of their own, whose default action ends the process at once,
// wherever the save is. The handler below lets that action wait for the save.
std::atomic<int> salvataggi_in_corso{0};
std::atomic<bool> gestore_installato{false};

BOOL WINAPI dopo_il_salvataggio(DWORD /*evento*/)
{
    while (salvataggi_in_corso.load() > 0)
        Sleep(1);
    return FALSE; // then the next handler, in the end the default one
}

// A path as Windows' wide calls take it; empty when it cannot be turned
// into one, which no call then finds.
class PercorsoLargo {
public:
    explicit PercorsoLargo(const char* nome, const wchar_t* in_coda = L"")
    {
        const int scritti =
            MultiByteToWideChar(CP_ACP, 0, nome, -1, testo_.data(), static_cast<int>(testo_.size()));
        std::size_t lunghezza = scritti > 0 ? static_cast<std::size_t>(scritti) - 1 : 0;
        for (; *in_coda != L'\0' && lunghezza + 1 < testo_.size(); ++in_coda)
            testo_[lunghezza++] = *in_coda;
        testo_[lunghezza] = L'\0';
    }
    [[nodiscard]] const wchar_t* c_str() const { return testo_.data(); }

private:
    std::array<wchar_t, lunghezza_massima_percorso + 3> testo_{};
};

Errore errore_di_errno() { return errore_errno(errno); }

Errore errore_di_windows() { return errore_di_sistema(static_cast<int>(GetLastError())); }

int crea_nuovo(const char* nome)
{
    return _wopen(PercorsoLargo(nome).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                  _S_IREAD | _S_IWRITE);
}

} // namespace

Errore errore_di_sistema(int codice)
{
    // Windows' codes for the reasons the save has words of its own for, and
    // for those it tells apart (a name taken, a file system without links).
    // MinGW's headers lack the name of the quota's code, which stays
    // Windows' own: no errno value stands for it.
    static constexpr std::array<std::pair<int, int>, 22> come_errno{{
        {ERROR_FILE_NOT_FOUND, ENOENT},
        {ERROR_PATH_NOT_FOUND, ENOENT},
        {ERROR_DIRECTORY, ENOTDIR},
        {ERROR_ACCESS_DENIED, EACCES},
        {ERROR_SHARING_VIOLATION, ETXTBSY},
        {ERROR_LOCK_VIOLATION, ETXTBSY},
        {ERROR_WRITE_PROTECT, EROFS},
        {ERROR_DISK_FULL, ENOSPC},
        {ERROR_HANDLE_DISK_FULL, ENOSPC},
        {ERROR_FILE_TOO_LARGE, EFBIG},
        {ERROR_WRITE_FAULT, EIO},
        {ERROR_READ_FAULT, EIO},
        {ERROR_TOO_MANY_LINKS, EMLINK},
        {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
        {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
        {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
        {ERROR_OUTOFMEMORY, ENOMEM},
        {ERROR_ALREADY_EXISTS, EEXIST},
        {ERROR_FILE_EXISTS, EEXIST},
        {ERROR_INVALID_FUNCTION, ENOSYS},
        {ERROR_NOT_SUPPORTED, ENOTSUP},
        {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    }};
    return errore_secondo(come_errno, codice);
}

// The C runtime's errno holds errno values, not Windows' codes.
Errore errore_da_errno(int numero) { return errore_errno(numero); }

void testo_di_sistema(const Errore& errore, TestoFisso<255>& testo)
{
    if (!errore.del_sistema) {
        testo << std::strerror(errore.codice);
        return;
    }
    std::array<char, 256> messaggio{};
    DWORD lunghezza = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     static_cast<DWORD>(errore.codice), LANG_USER_DEFAULT, messaggio.data(),
                                     static_cast<DWORD>(messaggio.size()), nullptr);
    if (lunghezza == 0) {
        testo << "Unknown error code";
        return;
    }
    // Windows' texts end in a full stop and a line end.
    if (lunghezza > 3 && std::memcmp(messaggio.data() + lunghezza - 3, ".\r\n", 3) == 0)
        lunghezza -= 3;
    testo << std::string_view(messaggio.data(), lunghezza);
}

bool quota_superata(const Errore& errore)
{
    // NTFS's own quotas read as a full disk; this is the code of the quotas
    // of other storage (ERROR_DISK_QUOTA_EXCEEDED).
    constexpr int error_disk_quota_exceeded = 1295;
    return errore.del_sistema && errore.codice == error_disk_quota_exceeded;
}

SegnaliTrattenuti::SegnaliTrattenuti()
{
    if (!gestore_installato.exchange(true))
        SetConsoleCtrlHandler(dopo_il_salvataggio, TRUE);
    ++salvataggi_in_corso;
}

SegnaliTrattenuti::~SegnaliTrattenuti() { --salvataggi_in_corso; }

Voce che_cosa_sta(const char* nome, bool /*segui_collegamenti*/)
{
    // The attributes of a link are its own; the save makes none, and looks
    // through one only at the directory it is given, which Windows' calls
    // follow.
    const DWORD attributi = GetFileAttributesW(PercorsoLargo(nome).c_str());
    if (attributi == INVALID_FILE_ATTRIBUTES)
        return Voce::assente;
    return (attributi & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Voce::cartella : Voce::altro;
}

Errore crea_cartella(const char* nome)
{
    return _wmkdir(PercorsoLargo(nome).c_str()) == 0 ? Errore{} : errore_di_errno();
}

Errore crea_file_vuoto(const char* nome)
{
    const int fd = crea_nuovo(nome);
    if (fd < 0)
        return errore_di_errno();
    _close(fd);
    return {};
}

Errore scrivi_su_disco(const char* nome, std::string_view byte)
{
    const int fd = crea_nuovo(nome);
    if (fd < 0)
        return errore_di_errno();
    Errore errore;
    while (!byte.empty() && !errore) {
        const int scritti = _write(fd, byte.data(), static_cast<unsigned>(byte.size()));
        if (scritti > 0)
            byte.remove_prefix(static_cast<std::size_t>(scritti));
        else
            errore = scritti == 0 ? errore_errno(EIO) : errore_di_errno();
    }
    // _commit is FlushFileBuffers: the bytes and the file's size on the disk.
    if (!errore && _commit(fd) != 0 && errno != EINVAL)
        errore = errore_di_errno();
    if (_close(fd) != 0 && !errore)
        errore = errore_di_errno();
    return errore;
}

Errore collega(const char* esistente, const char* nuovo)
{
    if (CreateHardLinkW(PercorsoLargo(nuovo).c_str(), PercorsoLargo(esistente).c_str(), nullptr) != 0)
        return {};
    return errore_di_windows();
}

// The save's rename must replace what has the name, and asks MoveFileExW to
// (without MOVEFILE_REPLACE_EXISTING it would refuse a name that is taken):
// a name is taken by a link, or by an exclusive create.
const bool rinomina_esclusiva = false;

Errore sposta_se_libero(const char* /*vecchio*/, const char* /*nuovo*/) { return errore_errno(ENOSYS); }

Errore rinomina(const char* vecchio, const char* nuovo)
{
    if (MoveFileExW(PercorsoLargo(vecchio).c_str(), PercorsoLargo(nuovo).c_str(), MOVEFILE_REPLACE_EXISTING)
        != 0)
        return {};
    return errore_di_windows();
}

Errore elimina_file(const char* nome)
{
    return DeleteFileW(PercorsoLargo(nome).c_str()) != 0 ? Errore{} : errore_di_windows();
}

Errore elimina_cartella(const char* nome)
{
    return RemoveDirectoryW(PercorsoLargo(nome).c_str()) != 0 ? Errore{} : errore_di_windows();
}

// NTFS keeps the changes to a directory in its journal, written out when it
// likes; a handle to the directory itself can be flushed, which writes them
// out. File systems that cannot (FAT, some network shares) refuse, and a
// refusal fails no save: nothing more can be done there.
Errore registra_nomi(const char* cartella)
{
    const HANDLE handle = CreateFileW(PercorsoLargo(cartella).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    FlushFileBuffers(handle);
    CloseHandle(handle);
    return {};
}

bool leggi_nomi(const char* cartella, void (*nome)(void* contesto, std::string_view nome), void* contesto)
{
    // FindFirstFileExW rather than the standard library's iterator, which
    // makes a path for every entry. The caller looks only for names of ASCII
    // letters: any other letter is given as '?', which spares a conversion.
    WIN32_FIND_DATAW voce;
    const HANDLE ricerca = FindFirstFileExW(PercorsoLargo(cartella, L"\\*").c_str(), FindExInfoBasic, &voce,
                                            FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // Even an empty directory holds "." and "..".
    if (ricerca == INVALID_HANDLE_VALUE)
        return false;
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> chiusura(ricerca, FindClose);
    do {
        std::array<char, MAX_PATH> testo{};
        std::size_t lunghezza = 0;
        for (const wchar_t* c = voce.cFileName; *c != L'\0' && lunghezza < testo.size(); ++c)
            testo[lunghezza++] = *c < 0x80 ? static_cast<char>(*c) : '?';
        nome(contesto, std::string_view(testo.data(), lunghezza));
    } while (FindNextFileW(ricerca, &voce) != 0);
    return GetLastError() == ERROR_NO_MORE_FILES;
}
