// Runs the built program on a terminal of its own, a pseudo-terminal, as a
// shell runs a job in the foreground: keys are typed into the terminal, its
// output and its settings can be looked at, signals can be sent, and the way
// the program ended (or stopped) is told.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/output_cap.h"

namespace prova {

// The settings a shell leaves a terminal in while a program runs: lines,
// echo, signal keys, CR read as LF, LF written as CR LF.
termios modo_della_shell(const termios& partenza);

bool stesse_impostazioni(const termios& a, const termios& b);

class ProgrammaInTerminale {
public:
    struct Avvio {
        std::vector<std::string> argomenti;
        // Keys typed before the program starts, as a user types ahead.
        std::string digitati_prima;
        // The terminal's settings when it starts, made from a fresh one's.
        termios (*impostazioni)(const termios& partenza) = modo_della_shell;
        // The program's LC_ALL, and more of its environment ("NAME=value").
        std::string locale = "C";
        std::vector<std::string> ambiente;
        // What runs: the built program when empty.
        std::filesystem::path eseguibile;
        // The file-size limit it starts with (ulimit -f), if any.
        std::optional<rlim_t> limite_file;
        // The stack it starts with (ulimit -s), if a limit of its own.
        std::optional<rlim_t> limite_pila;
        // Signals it starts with ignored, as nohup leaves SIGHUP.
        std::vector<int> segnali_ignorati;
        // Standard output into a pipe that is full when the program starts
        // and is read only after lascia_scorrere, as a pager that has not yet
        // paged holds a program back: its first write to it waits.
        bool uscita_trattenuta = false;
        // How much of its output is kept, of the terminal's and of the
        // pipe's each: past that the program is killed and the test fails.
        std::size_t byte = uscita_massima;
    };

    // How the job stands, as waitpid tells a shell.
    struct Fine {
        bool scaduto = false;       // still running at the time limit
        bool troppa_uscita = false; // killed for writing past the cap
        int stato = -1;             // exit status when it exited
        int segnale = 0;            // the signal that ended it, if one did
    };

    // Starts the program in `cartella`, after the keys are typed ahead.
    ProgrammaInTerminale(const std::filesystem::path& cartella, const Avvio& avvio);
    // Kills whatever still runs.
    ~ProgrammaInTerminale();
    ProgrammaInTerminale(const ProgrammaInTerminale&) = delete;
    ProgrammaInTerminale& operator=(const ProgrammaInTerminale&) = delete;

    // The terminal's settings now, and as they were when the program started.
    [[nodiscard]] termios impostazioni() const;
    [[nodiscard]] const termios& impostazioni_iniziali() const { return iniziali_; }

    // New settings for the terminal, as the job in its foreground would make.
    void imposta(const termios& modo) const;

    // Keys typed while the program runs.
    void digita(std::string_view tasti) const;

    // A signal sent to the program.
    void invia(int segnale) const;

    // The shell takes the terminal's foreground back from the job, as it
    // does when a stopped job is sent on with bg; false if it did not within
    // the time limit. A SIGCONT then resumes the job in the background.
    bool in_secondo_piano(std::chrono::milliseconds limite = std::chrono::seconds(10));

    // Waits until the output holds `testo`; false at the time limit.
    bool attendi_testo(std::string_view testo, std::chrono::milliseconds limite = std::chrono::seconds(10));

    // Waits until the program is stopped (true) or the time limit.
    bool attendi_arresto(std::chrono::milliseconds limite = std::chrono::seconds(10));
    // Waits until the stopped program runs again (true) or the time limit.
    bool attendi_ripresa(std::chrono::milliseconds limite = std::chrono::seconds(10));

    // True when the program is still running after `per`.
    bool ancora_in_corsa(std::chrono::milliseconds per);

    // Waits until the program ends, killing it at the time limit (and the
    // test fails, saying so).
    Fine attendi_fine(std::chrono::milliseconds limite = std::chrono::seconds(20));

    // The pipe of uscita_trattenuta read from now on.
    void lascia_scorrere();
    // What the program wrote into that pipe so far.
    [[nodiscard]] const std::string& uscita_del_tubo() const { return tubo_; }

    // All output so far, the echo of typed keys included, with the
    // terminal's CR LF line ends turned back into "\n".
    [[nodiscard]] std::string uscita() const;

private:
    // Reads what output and news of the job have come, waiting up to `attesa`.
    void raccogli(std::chrono::milliseconds attesa);
    // Keeps what came, up to the cap; past it, kills the job.
    void tieni_uscita(std::string& dove, const char* byte, std::size_t quanti);
    // Reads all that is waiting in `fd` without waiting for more.
    void svuota(int fd, std::string& dove);
    // Kills the job and whatever it started.
    void uccidi() const;
    // Waits for news of the job that satisfies `vale`.
    template <typename Condizione>
    std::optional<int> attendi_notizia(Condizione vale, std::chrono::milliseconds limite);

    int master_ = -1;
    int slave_ = -1;
    int notizie_ = -1;           // the shell's news: the job's pid, then each wait status
    int tubo_uscita_ = -1;       // the read end of uscita_trattenuta's pipe
    bool tubo_libero_ = false;   // read as it fills
    std::size_t riempitivo_ = 0; // bytes put in it before the start, still to skip
    std::size_t massimo_ = uscita_massima;
    bool troppa_uscita_ = false;
    pid_t shell_ = -1;
    pid_t lavoro_ = -1;
    bool finito_ = false;
    termios iniziali_{};
    std::string grezza_; // the output as the terminal wrote it
    std::string tubo_;   // what the program wrote into the pipe
    std::string resto_;  // part of a wait status not yet read
    std::deque<int> notizie_ricevute_;
};

} // namespace prova
