#include "tests/support/run_program.h"

#include "tests/support/files_on_disk.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace prova {

std::filesystem::path programma() { return CREASUDOKU_PROGRAMMA; }

void segnali_predefiniti()
{
    for (int segnale = 1; segnale < NSIG; ++segnale)
        signal(segnale, SIG_DFL); // fails harmlessly for SIGKILL, SIGSTOP and unused numbers
    sigset_t nessuno;
    sigemptyset(&nessuno);
    sigprocmask(SIG_SETMASK, &nessuno, nullptr);
}

Esito esegui(const std::vector<std::string>& argomenti, const std::filesystem::path& cartella,
             const Ingresso& ingresso, std::chrono::milliseconds limite)
{
    std::vector<std::string> comando{programma().string()};
    comando.insert(comando.end(), argomenti.begin(), argomenti.end());
    return esegui_comando(comando, cartella, ingresso, limite);
}

Esito esegui_comando(const std::vector<std::string>& comando, const std::filesystem::path& cartella,
                     const Ingresso& ingresso, std::chrono::milliseconds limite)
{
    const CartellaTemporanea uscite;
    const auto file_uscita = uscite.percorso() / "stdout";
    const auto file_errori = uscite.percorso() / "stderr";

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
        segnali_predefiniti();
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
            close(tubo[0]);
            close(tubo[1]);
            break;
        case Tipo::chiuso:
            close(STDIN_FILENO);
            break;
        }
        const int uscita = open(file_uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errori = open(file_errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(uscita, STDOUT_FILENO);
        dup2(errori, STDERR_FILENO);
        close(uscita);
        close(errori);
        execv(argv[0], argv.data());
        _exit(127);
    }

    // The writer of a pipe left open goes only once the program has ended.
    if (da_tubo)
        close(tubo[0]);
    if (ingresso.tipo == Tipo::tubo)
        close(tubo[1]);

    Esito esito;
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    int stato = 0;
    while (waitpid(figlio, &stato, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > scadenza) {
            esito.scaduto = true;
            kill(figlio, SIGKILL);
            waitpid(figlio, &stato, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!esito.scaduto) {
        if (WIFEXITED(stato))
            esito.stato = WEXITSTATUS(stato);
        if (WIFSIGNALED(stato))
            esito.segnale = WTERMSIG(stato);
    }
    if (ingresso.tipo == Tipo::tubo_aperto)
        close(tubo[1]);
    esito.uscita = leggi(file_uscita);
    esito.errori = leggi(file_errori);
    return esito;
}

} // namespace prova
