#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "tests/support/run_program_platform.h"

namespace prova {

std::filesystem::path programma() { return CREASUDOKU_PROGRAMMA; }

void prepara_il_figlio()
{
    for (int segnale = 1; segnale < NSIG; ++segnale)
        signal(segnale, SIG_DFL); // fails harmlessly for SIGKILL, SIGSTOP and unused numbers
    sigset_t nessuno;
    sigemptyset(&nessuno);
    sigprocmask(SIG_SETMASK, &nessuno, nullptr);
    // A SIGQUIT or SIGABRT leaves no core file behind.
    const rlimit niente{0, 0};
    setrlimit(RLIMIT_CORE, &niente);
}

namespace {

using Orologio = std::chrono::steady_clock;

// One of the two streams the run writes, read from its pipe.
struct Flusso {
    int fd = -1;
    std::string tenuto;
};

} // namespace

// Standard output and error go into pipes, read here as the run goes, so
// that nothing the run prints lands on disk and past the cap it can be
// stopped at once. The run is a process group of its own: a limit kills
// whatever it started too (strace's tracee, a shell's command).
Esito esegui_entro_i_limiti(const std::vector<std::string>& comando, const std::filesystem::path& cartella,
                            const Ingresso& ingresso, const Limiti& limiti)
{
    const CartellaTemporanea uscite;
    const auto file_ingresso = uscite.percorso() / "stdin";

    using Tipo = Ingresso::Tipo;
    const bool da_tubo = ingresso.tipo == Tipo::tubo || ingresso.tipo == Tipo::tubo_aperto;
    int tubo[2] = {-1, -1};
    if (da_tubo && pipe2(tubo, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // Filled before the program starts, so its first check finds the keys.
    // Small enough for the pipe's buffer, so this never blocks.
    if (da_tubo && !ingresso.byte.empty() && write(tubo[1], ingresso.byte.data(), ingresso.byte.size()) < 0)
        throw std::runtime_error("write to pipe failed");
    if (ingresso.tipo == Tipo::file)
        std::ofstream(file_ingresso, std::ios::binary) << ingresso.byte;
    int uscita[2] = {-1, -1};
    int errori[2] = {-1, -1};
    if (pipe2(uscita, O_CLOEXEC) != 0 || pipe2(errori, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    std::vector<std::string> parole = comando;
    // A bare name is looked for along PATH here, not in the child, where
    // only async-signal-safe calls may be made.
    if (!parole.empty() && parole[0].find('/') == std::string::npos) {
        const char* const path = std::getenv("PATH");
        std::istringstream percorsi(path != nullptr ? path : "/usr/bin:/bin");
        for (std::string cartella_di_ricerca; std::getline(percorsi, cartella_di_ricerca, ':');)
            if (const auto candidato = std::filesystem::path(cartella_di_ricerca) / parole[0];
                access(candidato.c_str(), X_OK) == 0) {
                parole[0] = candidato.string();
                break;
            }
    }
    std::vector<char*> argv;
    for (auto& parola : parole)
        argv.push_back(parola.data());
    argv.push_back(nullptr);

    const pid_t figlio = fork();
    if (figlio < 0)
        throw std::runtime_error("fork failed");
    if (figlio == 0) {
        // Only async-signal-safe calls from here to exec.
        setpgid(0, 0);
        prepara_il_figlio();
        if (limiti.pila != 0) {
            const rlimit pila{limiti.pila, limiti.pila};
            setrlimit(RLIMIT_STACK, &pila);
        }
        if (chdir(cartella.c_str()) != 0)
            _exit(126);
        switch (ingresso.tipo) {
        case Tipo::dev_null:
        case Tipo::file: {
            const int file =
                open(ingresso.tipo == Tipo::file ? file_ingresso.c_str() : "/dev/null", O_RDONLY);
            dup2(file, STDIN_FILENO);
            close(file);
            break;
        }
        case Tipo::tubo:
        case Tipo::tubo_aperto:
            dup2(tubo[0], STDIN_FILENO);
            break;
        case Tipo::chiuso:
            close(STDIN_FILENO);
            break;
        }
        // dup2 leaves the copies open across exec; the pipes themselves close.
        dup2(uscita[1], STDOUT_FILENO);
        dup2(errori[1], STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Also here: whichever of the two runs first, the group is there before
    // a limit may need it.
    setpgid(figlio, figlio);

    // The writer of a pipe left open goes only once the program has ended.
    if (da_tubo)
        close(tubo[0]);
    if (ingresso.tipo == Tipo::tubo)
        close(tubo[1]);
    close(uscita[1]);
    close(errori[1]);

    Esito esito;
    std::array<Flusso, 2> flussi{Flusso{uscita[0], {}}, Flusso{errori[0], {}}};
    const auto scadenza = Orologio::now() + limiti.tempo;
    int stato = 0;
    bool finito = false;
    const auto ferma = [&] {
        kill(-figlio, SIGKILL);
        waitpid(figlio, &stato, 0);
        finito = true;
    };
    // Until the run has ended and everything it started has let go of its
    // output (the end of both pipes).
    while (!finito || flussi[0].fd >= 0 || flussi[1].fd >= 0) {
        const auto ora = Orologio::now();
        if (ora > scadenza) {
            esito.scaduto = true;
            ferma();
            break;
        }
        std::array<pollfd, 2> attese{pollfd{flussi[0].fd, POLLIN, 0}, pollfd{flussi[1].fd, POLLIN, 0}};
        // A short wait: the end of the run is seen by waitpid, not by poll.
        const int pronti = poll(attese.data(), attese.size(), 5);
        for (std::size_t i = 0; pronti > 0 && i < flussi.size(); ++i) {
            if (attese[i].revents == 0)
                continue;
            std::array<char, 65536> byte{};
            const ssize_t letti = read(flussi[i].fd, byte.data(), byte.size());
            if (letti <= 0) {
                close(flussi[i].fd);
                flussi[i].fd = -1; // poll skips it from now on
            } else if (!tieni(flussi[i].tenuto, byte.data(), static_cast<std::size_t>(letti), limiti.byte)) {
                esito.troppa_uscita = true;
            }
        }
        if (esito.troppa_uscita) {
            ferma();
            break;
        }
        if (!finito && waitpid(figlio, &stato, WNOHANG) == figlio)
            finito = true;
    }
    for (const auto& flusso : flussi)
        if (flusso.fd >= 0)
            close(flusso.fd);
    if (!esito.scaduto && !esito.troppa_uscita) {
        if (WIFEXITED(stato))
            esito.stato = WEXITSTATUS(stato);
        if (WIFSIGNALED(stato))
            esito.segnale = WTERMSIG(stato);
    }
    if (ingresso.tipo == Tipo::tubo_aperto)
        close(tubo[1]);
    esito.uscita = std::move(flussi[0].tenuto);
    esito.errori = std::move(flussi[1].tenuto);
    return esito;
}

} // namespace prova
