// A directory of stored pairs read on Windows. The paths are narrow, in the
// code page the program's arguments come in, which the narrow calls take.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "files/stored_files.h"

namespace {

Errore errore_di_windows() { return errore_di_sistema(static_cast<int>(GetLastError())); }

} // namespace

NomiDellaCartella nomi_della_cartella(const std::string& cartella)
{
    NomiDellaCartella risultato;
    WIN32_FIND_DATAA voce;
    const HANDLE ricerca = FindFirstFileExA((cartella + "\\*").c_str(), FindExInfoBasic, &voce,
                                            FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // Even an empty directory holds "." and "..": no entry at all is an error.
    if (ricerca == INVALID_HANDLE_VALUE) {
        risultato.errore = errore_di_windows();
        // A file in the directory's place fails as a name that is not valid,
        // as if the name were wrong: said as POSIX says it.
        const DWORD attributi = GetFileAttributesA(cartella.c_str());
        if (attributi != INVALID_FILE_ATTRIBUTES && (attributi & FILE_ATTRIBUTE_DIRECTORY) == 0)
            risultato.errore = errore_errno(ENOTDIR);
        return risultato;
    }
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> chiusura(ricerca, FindClose);
    do {
        const std::string_view nome = voce.cFileName;
        if (nome != "." && nome != "..")
            risultato.nomi.emplace_back(nome);
    } while (FindNextFileA(ricerca, &voce) != 0);
    if (GetLastError() != ERROR_NO_MORE_FILES)
        risultato.errore = errore_di_windows();
    return risultato;
}

// Windows finds every file from its path: the directory is only named.
CartellaAperta::CartellaAperta(std::string percorso) : percorso_(std::move(percorso)) {}

CartellaAperta::~CartellaAperta() = default;

InizioDelFile CartellaAperta::leggi_inizio(const std::string& nome_nella_cartella) const
{
    InizioDelFile risultato;
    const std::string nome = percorso_ + separatore + nome_nella_cartella;
    // Backup semantics lets a directory open too, to be told apart below,
    // rather than fail as access denied.
    const HANDLE handle =
        CreateFileA(nome.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        risultato.errore = errore_di_windows();
        // A link's own attributes are there though what it leads to is not.
        const DWORD attributi = GetFileAttributesA(nome.c_str());
        risultato.collegamento_rotto = risultato.errore.vale(ENOENT) && attributi != INVALID_FILE_ATTRIBUTES
                                       && (attributi & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        return risultato;
    }
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> chiusura(handle, CloseHandle);
    BY_HANDLE_FILE_INFORMATION informazioni;
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return risultato;
    if (GetFileInformationByHandle(handle, &informazioni) == 0) {
        risultato.errore = errore_di_windows();
        return risultato;
    }
    risultato.cartella = (informazioni.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    risultato.regolare = !risultato.cartella;
    if (!risultato.regolare)
        return risultato;
    const std::uint64_t dimensione =
        (static_cast<std::uint64_t>(informazioni.nFileSizeHigh) << 32) | informazioni.nFileSizeLow;
    std::size_t& letti = risultato.letti;
    // A plain file holds what its size says: reading stops there, with no
    // further read to find its end.
    while (letti < inizio_massimo && (letti == 0 || letti < dimensione)) {
        DWORD n = 0;
        if (ReadFile(handle, risultato.contenuto.data() + letti, static_cast<DWORD>(inizio_massimo - letti),
                     &n, nullptr)
            == 0) {
            risultato.errore = errore_di_windows();
            break;
        }
        if (n == 0)
            break;
        letti += n;
    }
    return risultato;
}
