// What a save asks of the operating system so that a pair survives a signal,
// a crash of the machine or a power cut: one file per platform implements it.
// Every call takes a path as bytes ended by a NUL, as the program has them.
#pragma once

#include <cerrno>
#include <string_view>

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

// The longest path a save makes, in bytes: about what Windows' calls take.
// The program names its own directory by a short relative name, and its
// longest path has 35 bytes. Not Linux's own limit of 4095, nor the 1023 of
// before: the save's paths and its line are on the stack, and each page of
// the stack that a run touches costs it a page fault. At 1023 the save
// touched about two pages more, and a run took about 6 microseconds longer.
inline constexpr std::size_t lunghezza_massima_percorso = 255;
using Percorso = TestoFisso<lunghezza_massima_percorso>;

// The platform's separator of a path's names: '/', or '\' on Windows.
extern const char separatore;

// The error for a code that the platform's own calls give (errno on POSIX,
// GetLastError() on Windows), as an errno value wherever there is one.
Errore errore_di_sistema(int codice);

// The system's own words for `errore`, up to the length of `testo`.
void testo_di_sistema(const Errore& errore, TestoFisso<255>& testo);

// Whether `errore` is the platform's code for a full disk quota, which has no
// portable name.
bool quota_superata(const Errore& errore);

// While one lives, the signals that would end the program (on Windows, the
// console's Ctrl-C, Ctrl-Break and close) are held back: they wait, and are
// acted on as soon as the last one goes. The faults that the program's own
// code raises (a bad address, a bad instruction) are never held: the system
// would end the program for them anyway, and at once.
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

// Creates the file `nome`, which must not exist yet, and leaves it empty.
Errore crea_file_vuoto(const char* nome);

// Creates the file `nome`, which must not exist yet, writes `byte` into it
// and has them reach the disk before it returns. A file system that cannot
// be asked to flush does not fail it. On failure the file may be left, with
// whatever it holds.
Errore scrivi_su_disco(const char* nome, std::string_view byte);

// Gives the file `esistente` the further name `nuovo`, a hard link, only if
// nothing has that name: never through a link planted there.
Errore collega(const char* esistente, const char* nuovo);

// Moves `vecchio` to `nuovo`, in place of a file or a link that has that name.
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
bool leggi_nomi(const char* cartella, void (*nome)(void* contesto, std::string_view nome), void* contesto);
