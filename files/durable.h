// What a save asks of the operating system so that a pair survives a signal,
// a crash of the machine or a power cut: one file per platform implements it.
// Every call takes a path as bytes ended by a NUL, as the program has them.
#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <string_view>
#include <utility>

#include "files/fixed_text.h"

// Why a call of the system failed: nothing, when `codice` is 0. The code is
// an errno value, or, where the platform's own calls have codes that no
// errno value stands for (Windows' GetLastError), one of those.
struct Errore {
    int codice = 0;
    bool del_sistema = false; // the platform's own code, not an errno value

    explicit operator bool() const { return codice != 0; }
    // This errno value.
    [[nodiscard]] bool vale(int numero) const { return !del_sistema && codice == numero; }
};

inline Errore errore_errno(int numero) { return {numero, false}; }

// The longest path a save makes, in bytes: the room its paths and its line
// have, in place. The program names its own directory by a short relative
// name, and its longest path, data/.creasudoku-9999/soluzione.tmp (the
// provisional solution file of the highest number), has 35 bytes: 255
// leaves a caller's directory ample room, within what the POSIX and Windows
// calls take (Windows' take 260 with the NUL). DOS's calls take far less,
// about 64 bytes with the working directory's own, but the program's paths
// there are at most 24 bytes long (data\crea9999\schema.tmp).
inline constexpr std::size_t lunghezza_massima_percorso = 255;
using Percorso = TestoFisso<lunghezza_massima_percorso>;

// The platform's separator of a path's names: '/', or '\' on Windows and DOS.
extern const char separatore;

// The error for a code that the platform's own calls give (errno on POSIX,
// GetLastError() on Windows, DOS's own code on DOS), as an errno value
// wherever there is one.
Errore errore_di_sistema(int codice);

// How errore_di_sistema reads the platform's codes: the errno value that
// `tabella` pairs `codice` with, or, where it pairs it with none, the code
// as the platform's own.
template <std::size_t quanti>
Errore errore_secondo(const std::array<std::pair<int, int>, quanti>& tabella, int codice)
{
    for (const auto& [del_sistema, numero] : tabella)
        if (del_sistema == codice)
            return errore_errno(numero);
    return {codice, true};
}

// The error for a value that the C library left in errno: DOS's own code
// in the DOS build, whose C library keeps DOS's codes there.
Errore errore_da_errno(int numero);

// The system's own words for `errore`, up to the length of `testo`.
void testo_di_sistema(const Errore& errore, TestoFisso<255>& testo);

// Whether `errore` is the platform's code for a full disk quota, which has no
// portable name.
bool quota_superata(const Errore& errore);

// While one lives, the signals that would end the program (on Windows, the
// console's Ctrl-C, Ctrl-Break and close; on DOS, Ctrl-C and Ctrl-Break) are
// held back: they wait, and are acted on as soon as the last one goes (on
// DOS, at the first console call after it). The faults that the program's
// own code raises (a bad address, a bad instruction) are never held: the
// system would end the program for them anyway, and at once.
class SegnaliTrattenuti {
public:
    SegnaliTrattenuti();
    ~SegnaliTrattenuti();
    SegnaliTrattenuti(const SegnaliTrattenuti&) = delete;
    SegnaliTrattenuti& operator=(const SegnaliTrattenuti&) = delete;
    SegnaliTrattenuti(SegnaliTrattenuti&&) = delete;
    SegnaliTrattenuti& operator=(SegnaliTrattenuti&&) = delete;
};

// What stands under a name.
enum class Voce { assente, cartella, altro };

// What stands under `nome`: with `segui_collegamenti`, where a link there
// leads; else the link itself, even one that leads nowhere.
Voce che_cosa_sta(const char* nome, bool segui_collegamenti);

// Makes the directory `nome`; EEXIST when anything has that name already.
Errore crea_cartella(const char* nome);

// The names of the directory of a save's own where both files are written
// before they take their names (this prefix, then a number of up to four
// digits), and of the two files in it, as the platform's file system takes
// them: on DOS, names of eight letters and three at most. None is a puzzle
// name.
struct NomiProvvisori {
    std::string_view cartella;
    std::string_view schema;
    std::string_view soluzione;
};
extern const NomiProvvisori nomi_provvisori;

// Creates the file `nome`, which must not exist yet, and leaves it empty.
Errore crea_file_vuoto(const char* nome);

// Creates the file `nome`, which must not exist yet, writes `byte` into it
// and has them reach the disk before it returns. A file system that cannot
// be asked to flush does not fail it. On failure the file may be left, with
// whatever it holds.
Errore scrivi_su_disco(const char* nome, std::string_view byte);

// Whether the platform's rename refuses a name that is taken (DOS's does),
// so that sposta_se_libero takes a name as exclusively as a link does. Where
// it is false (POSIX, Windows) sposta_se_libero is not to be called; where
// it is true there are no hard links, and collega is not to be called.
extern const bool rinomina_esclusiva;

// Gives the file `esistente` the further name `nuovo`, a hard link, only if
// nothing has that name: never through a link planted there. A file system
// without links fails it with EPERM, EOPNOTSUPP, ENOTSUP or ENOSYS.
Errore collega(const char* esistente, const char* nuovo);

// Moves `vecchio` to `nuovo` only if nothing has that name: DOS's rename.
// Only where rinomina_esclusiva is true.
Errore sposta_se_libero(const char* vecchio, const char* nuovo);

// Moves `vecchio` to `nuovo`, in place of a file or a link that has that
// name. On DOS, whose rename refuses a name that is taken, the file there is
// removed first: between the two, nothing has the name.
Errore rinomina(const char* vecchio, const char* nuovo);

// Removes the file, or the empty directory, `nome`.
Errore elimina_file(const char* nome);
Errore elimina_cartella(const char* nome);

// Has the names made and removed in `cartella` reach the disk. A file system
// that cannot be asked to flush does not fail it, nor does a directory that
// may be written but not read, which cannot be opened to be flushed.
Errore registra_nomi(const char* cartella);

// Gives `nome` the name of every entry of `cartella`, with `contesto`, in no
// set order, from one reading of the directory: false when it cannot be read.
// On DOS, which keeps every name in capitals, in small letters, as the
// program writes them.
bool leggi_nomi(const char* cartella, void (*nome)(void* contesto, std::string_view nome), void* contesto);
