// Runs the built program as a user would, in a directory of the test's own,
// with a chosen standard input, and gives back what it did.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/output_cap.h"

namespace prova {

// Where the program's standard input comes from.
struct Ingresso {
    enum class Tipo {
        dev_null,    // the null device: /dev/null, or NUL on Windows
        tubo,        // a pipe that holds `byte` and whose writer has gone
        tubo_aperto, // a pipe that holds `byte` and whose writer stays until the program ends
        file,        // a file that holds `byte`
        chiuso,      // none at all
    } tipo = Tipo::dev_null;
    std::string byte; // what the pipe or the file holds when the program starts
};

struct Esito {
    bool scaduto = false;       // still running at the time limit, and killed
    bool troppa_uscita = false; // wrote more than the cap to one stream, and killed
    int stato = -1;             // exit status when it exited
    int segnale = 0;            // the signal that ended it, if one did (never on Windows)
    std::string uscita;         // standard output, read as text: each line ends in "\n"
    std::string errori;         // standard error, read as text
};

// How far a run may go. Past either limit the runner kills what it started
// and the test fails, saying which limit, but for a time limit the test
// waits for: a run meant to be still waiting then.
struct Limiti {
    std::chrono::milliseconds tempo = std::chrono::seconds(20);
    std::size_t byte = uscita_massima; // kept of standard output, and of standard error
    bool scadenza_attesa = false;
    // The most stack the run may have, in bytes, as `ulimit -s` sets it;
    // 0 leaves the test's own. POSIX alone: a Windows program's stack is
    // fixed when it is linked.
    std::size_t pila = 0;
};

// A fresh empty directory of this object's own under the system's temporary
// directory, removed with everything in it when the object goes.
class CartellaTemporanea {
public:
    CartellaTemporanea();
    ~CartellaTemporanea();
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
    [[nodiscard]] const std::filesystem::path& percorso() const { return percorso_; }

private:
    std::filesystem::path percorso_;
};

// How the names of this process's temporary directories begin. Tests run
// side by side make theirs under the same directory, each process with a
// mark of its own, so that a test can tell its own from theirs.
const std::string& inizio_dei_nomi_temporanei();

// The path of the built program.
std::filesystem::path programma();

// Runs the program with these arguments in `cartella`, killing it if it is
// still running after `limite`.
Esito esegui(const std::vector<std::string>& argomenti, const std::filesystem::path& cartella,
             const Ingresso& ingresso = {}, std::chrono::milliseconds limite = std::chrono::seconds(20));
Esito esegui(const std::vector<std::string>& argomenti, const std::filesystem::path& cartella,
             const Ingresso& ingresso, const Limiti& limiti);

// Runs the program once in each of `cartelle` (a directory may stand more
// than once), all the runs started together, with no arguments and the null
// device as input; gives what each did, in the order of `cartelle`.
std::vector<Esito> esegui_insieme(const std::vector<std::filesystem::path>& cartelle);

// The same for any command: its first word is the path of what to run (on
// POSIX systems also a name to look for along PATH). What it starts in turn
// goes with it past a limit.
Esito esegui_comando(const std::vector<std::string>& comando, const std::filesystem::path& cartella,
                     const Ingresso& ingresso = {},
                     std::chrono::milliseconds limite = std::chrono::seconds(20));
Esito esegui_comando(const std::vector<std::string>& comando, const std::filesystem::path& cartella,
                     const Ingresso& ingresso, const Limiti& limiti);

// In a child about to exec: every signal to its default action and none
// blocked, as a shell starts a program, whatever the test's own runner (a
// Python script ignores SIGPIPE and SIGXFSZ, and exec keeps what is ignored);
// and no core file from a signal that would leave one. Async-signal-safe.
void prepara_il_figlio();

} // namespace prova
