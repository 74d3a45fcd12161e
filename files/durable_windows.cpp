// A durable save on Windows.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <memory>
#include <string>

#include "files/durable.h"

namespace {

// Ctrl-C, Ctrl-Break and the closing of the console reach the program on a
// thread of their own, whose default action ends the process at once,
// wherever the save is. The handler below lets that action wait for the save.
std::atomic<int> salvataggi_in_corso{0};

BOOL WINAPI dopo_il_salvataggio(DWORD /*evento*/)
{
    while (salvataggi_in_corso.load() > 0)
        Sleep(1);
    return FALSE; // then the next handler, in the end the default one
}

} // namespace

SegnaliTrattenuti::SegnaliTrattenuti()
{
    static const bool installato = SetConsoleCtrlHandler(dopo_il_salvataggio, TRUE) != 0;
    static_cast<void>(installato);
    ++salvataggi_in_corso;
}

SegnaliTrattenuti::~SegnaliTrattenuti() { --salvataggi_in_corso; }

namespace {

std::error_code errore_di_sistema() { return {errno, std::generic_category()}; }

} // namespace

std::error_code scrivi_su_disco(const std::filesystem::path& nome, std::string_view byte)
{
    const int fd = _wopen(nome.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return errore_di_sistema();
    std::error_code errore;
    while (!byte.empty() && !errore) {
        const int scritti = _write(fd, byte.data(), static_cast<unsigned>(byte.size()));
        if (scritti > 0)
            byte.remove_prefix(static_cast<std::size_t>(scritti));
        else
            errore = scritti == 0 ? std::make_error_code(std::errc::io_error) : errore_di_sistema();
    }
    // _commit is FlushFileBuffers: the bytes and the file's size on the disk.
    if (!errore && _commit(fd) != 0 && errno != EINVAL)
        errore = errore_di_sistema();
    if (_close(fd) != 0 && !errore)
        errore = errore_di_sistema();
    return errore;
}

// NTFS keeps the changes to a directory in its journal, written out when it
// likes; a handle to the directory itself can be flushed, which writes them
// out. File systems that cannot (FAT, some network shares) refuse, and a
// refusal fails no save: nothing more can be done there.
std::error_code registra_nomi(const std::filesystem::path& cartella)
{
    const HANDLE handle = CreateFileW(cartella.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    FlushFileBuffers(handle);
    CloseHandle(handle);
    return {};
}

bool leggi_nomi(const std::filesystem::path& cartella, const std::function<void(std::string_view)>& nome)
{
    // FindFirstFileExW rather than the standard library's iterator, whose
    // step may not throw and so ends the program when memory runs out, with
    // the save's provisional directory left behind; and it makes a path for
    // every entry. The caller looks only for names of ASCII letters: any
    // other letter is given as '?', which spares a conversion.
    const std::wstring modello = (cartella / L"*").native();
    WIN32_FIND_DATAW voce;
    const HANDLE ricerca = FindFirstFileExW(modello.c_str(), FindExInfoBasic, &voce, FindExSearchNameMatch,
                                            nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // Even an empty directory holds "." and "..".
    if (ricerca == INVALID_HANDLE_VALUE)
        return false;
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> chiusura(ricerca, FindClose);
    do {
        std::array<char, MAX_PATH> testo{};
        std::size_t lunghezza = 0;
        for (const wchar_t* c = voce.cFileName; *c != L'\0' && lunghezza < testo.size(); ++c)
            testo[lunghezza++] = *c < 0x80 ? static_cast<char>(*c) : '?';
        nome(std::string_view(testo.data(), lunghezza));
    } while (FindNextFileW(ricerca, &voce) != 0);
    return GetLastError() == ERROR_NO_MORE_FILES;
}

bool quota_superata(const std::error_code& errore)
{
    // The C runtime has no errno for it, and the standard library maps
    // Windows' own code, which its file calls give, to no condition. NTFS's
    // own quotas read as a full disk; this is the code of the quotas of
    // other storage. MinGW's headers lack its name.
    constexpr int error_disk_quota_exceeded = 1295;
    return errore == std::error_code(error_disk_quota_exceeded, std::system_category());
}
