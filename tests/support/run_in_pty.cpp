#include "tests/support/run_in_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

// Not every system declares it.
extern char** environ; // NOLINT(readability-redundant-declaration)

namespace prova {

namespace {

using Orologio = std::chrono::steady_clock;

void chiudi(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

void non_ereditare(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// What the terminal echoes for this typed byte, with these settings.
std::string eco_di(unsigned char byte, const termios& modo)
{
    if (byte == '\r' && (modo.c_iflag & ICRNL) != 0)
        byte = '\n';
    if (byte == '\n')
        return (modo.c_oflag & OPOST) != 0 && (modo.c_oflag & ONLCR) != 0 ? "\r\n" : "\n";
    if (byte < 0x20 && byte != '\t' && (modo.c_lflag & ECHOCTL) != 0)
        return {'^', static_cast<char>(byte + 0x40)};
    return std::string(1, static_cast<char>(byte));
}

// The job's environment: the test's own, with the locale chosen.
std::vector<std::string> ambiente(const std::string& locale, const std::vector<std::string>& altre)
{
    std::vector<std::string> voci;
    for (char** voce = environ; *voce != nullptr; ++voce) {
        const std::string_view testo(*voce);
        if (testo.starts_with("LC_") || testo.starts_with("LANG=") || testo.starts_with("LANGUAGE="))
            continue;
        voci.emplace_back(testo);
    }
    voci.push_back("LC_ALL=" + locale);
    voci.insert(voci.end(), altre.begin(), altre.end());
    return voci;
}

std::vector<char*> puntatori(std::vector<std::string>& parole)
{
    std::vector<char*> elenco;
    for (auto& parola : parole)
        elenco.push_back(parola.data());
    elenco.push_back(nullptr);
    return elenco;
}

bool concluso(int stato) { return WIFEXITED(stato) || WIFSIGNALED(stato); }

// In the shell: asked to take the foreground back.
volatile sig_atomic_t primo_piano_chiesto = 0;

void chiedi_primo_piano(int /*segnale*/) { primo_piano_chiesto = 1; }

} // namespace

termios modo_della_shell(const termios& partenza)
{
    termios modo = partenza;
    modo.c_iflag |= ICRNL;
    modo.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
    modo.c_oflag |= OPOST | ONLCR;
    modo.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ISIG | IEXTEN;
    return modo;
}

bool stesse_impostazioni(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag
           && a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0
           && cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

ProgrammaInTerminale::ProgrammaInTerminale(const std::filesystem::path& cartella, const Avvio& avvio)
    : massimo_(avvio.byte)
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    non_ereditare(master_);
    const char* nome = ptsname(master_);
    slave_ = nome == nullptr ? -1 : open(nome, O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        throw std::runtime_error("cannot open the pseudo-terminal's slave");
    non_ereditare(slave_);

    termios partenza{};
    tcgetattr(slave_, &partenza);
    const termios modo = avvio.impostazioni(partenza);
    tcsetattr(slave_, TCSANOW, &modo);
    iniziali_ = impostazioni();
    winsize misure{};
    misure.ws_row = 24;
    misure.ws_col = 80;
    ioctl(slave_, TIOCSWINSZ, &misure);

    // The keys typed ahead reach the terminal before the program starts:
    // wait until the terminal has taken them, seen by their echo, or by the
    // count of bytes waiting when it reads no lines.
    const std::string& tasti = avvio.digitati_prima;
    if (!tasti.empty()) {
        if (write(master_, tasti.data(), tasti.size()) != static_cast<ssize_t>(tasti.size()))
            throw std::runtime_error("cannot type ahead");
        const auto scadenza = Orologio::now() + std::chrono::seconds(10);
        const auto presi = [&] {
            if ((modo.c_lflag & ECHO) != 0)
                return grezza_.ends_with(eco_di(static_cast<unsigned char>(tasti.back()), modo));
            if ((modo.c_lflag & ICANON) != 0)
                throw std::logic_error("keys typed ahead into a line without echo cannot be seen arriving");
            int in_attesa = 0;
            return ioctl(slave_, FIONREAD, &in_attesa) == 0 && in_attesa >= static_cast<int>(tasti.size());
        };
        while (!presi()) {
            if (Orologio::now() > scadenza)
                throw std::runtime_error("the terminal did not take the keys typed ahead");
            raccogli(std::chrono::milliseconds(5));
        }
    }

    std::vector<std::string> parole{avvio.eseguibile.empty() ? programma().string()
                                                             : avvio.eseguibile.string()};
    parole.insert(parole.end(), avvio.argomenti.begin(), avvio.argomenti.end());
    std::vector<char*> argv = puntatori(parole);
    std::vector<std::string> voci = ambiente(avvio.locale, avvio.ambiente);
    std::vector<char*> envp = puntatori(voci);
    const std::string dove = cartella.string();
    const std::optional<rlim_t> limite_file = avvio.limite_file;
    const std::optional<rlim_t> limite_pila = avvio.limite_pila;
    const std::vector<int> ignorati = avvio.segnali_ignorati;

    // The held output: a pipe filled to the brim before the start, so that
    // the program's first write to it waits for the test.
    int tubo_trattenuto[2] = {-1, -1};
    if (avvio.uscita_trattenuta) {
        if (pipe(tubo_trattenuto) != 0)
            throw std::runtime_error("pipe failed");
        non_ereditare(tubo_trattenuto[0]);
        non_ereditare(tubo_trattenuto[1]);
        tubo_uscita_ = tubo_trattenuto[0];
        const int stato = fcntl(tubo_trattenuto[1], F_GETFL);
        fcntl(tubo_trattenuto[1], F_SETFL, stato | O_NONBLOCK);
        const std::array<char, 4096> pieno{};
        for (ssize_t scritti = 0; (scritti = write(tubo_trattenuto[1], pieno.data(), pieno.size())) > 0;)
            riempitivo_ += static_cast<std::size_t>(scritti);
        // The program gets it as a shell gives a pipe: its writes wait.
        fcntl(tubo_trattenuto[1], F_SETFL, stato);
    }

    int tubo[2] = {-1, -1};
    if (pipe(tubo) != 0)
        throw std::runtime_error("pipe failed");
    non_ereditare(tubo[0]);
    non_ereditare(tubo[1]);

    shell_ = fork();
    if (shell_ < 0)
        throw std::runtime_error("fork failed");
    if (shell_ == 0) {
        // The shell: a session of its own with the terminal as its
        // controlling terminal. Only async-signal-safe calls from here on.
        close(tubo[0]);
        setsid();
        if (ioctl(slave_, TIOCSCTTY, 0) != 0)
            _exit(126);
        signal(SIGTTOU, SIG_IGN);
        const pid_t lavoro = fork();
        if (lavoro == 0) {
            // The job: a process group of its own, in the foreground, with
            // the signals as a shell leaves them to its jobs.
            setpgid(0, 0);
            tcsetpgrp(slave_, getpid());
            prepara_il_figlio();
            for (const int segnale : ignorati)
                signal(segnale, SIG_IGN);
            if (limite_file) {
                const rlimit limite{*limite_file, *limite_file};
                setrlimit(RLIMIT_FSIZE, &limite);
            }
            if (limite_pila) {
                const rlimit limite{*limite_pila, *limite_pila};
                setrlimit(RLIMIT_STACK, &limite);
            }
            if (chdir(dove.c_str()) != 0)
                _exit(126);
            dup2(slave_, STDIN_FILENO);
            dup2(tubo_trattenuto[1] >= 0 ? tubo_trattenuto[1] : slave_, STDOUT_FILENO);
            dup2(slave_, STDERR_FILENO);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        if (lavoro < 0)
            _exit(125);
        // Only the job writes into the held pipe, so that its end is the job's.
        if (tubo_trattenuto[1] >= 0)
            close(tubo_trattenuto[1]);
        setpgid(lavoro, lavoro);
        tcsetpgrp(slave_, lavoro);
        // SIGUSR1: take the foreground back. Without SA_RESTART, so that it
        // interrupts the wait below.
        struct sigaction richiesta = {};
        richiesta.sa_handler = chiedi_primo_piano;
        sigemptyset(&richiesta.sa_mask);
        sigaction(SIGUSR1, &richiesta, nullptr);
        const int numero = lavoro;
        if (write(tubo[1], &numero, sizeof numero) != sizeof numero)
            _exit(124);
        for (;;) {
            int stato = 0;
            if (waitpid(lavoro, &stato, WUNTRACED | WCONTINUED) < 0) {
                if (errno == EINTR) {
                    if (primo_piano_chiesto != 0)
                        tcsetpgrp(slave_, getpgrp());
                    primo_piano_chiesto = 0;
                    continue;
                }
                _exit(1);
            }
            if (write(tubo[1], &stato, sizeof stato) != sizeof stato)
                _exit(1);
            if (concluso(stato))
                _exit(0);
        }
    }
    close(tubo[1]);
    notizie_ = tubo[0];
    if (tubo_trattenuto[1] >= 0)
        close(tubo_trattenuto[1]);

    const auto numero = attendi_notizia([](int) { return true; }, std::chrono::seconds(10));
    if (!numero) {
        kill(shell_, SIGKILL);
        waitpid(shell_, nullptr, 0);
        throw std::runtime_error("the job did not start");
    }
    lavoro_ = *numero;
}

ProgrammaInTerminale::~ProgrammaInTerminale()
{
    if (!finito_ && lavoro_ > 0) {
        uccidi();
        attendi_notizia(concluso, std::chrono::seconds(5));
    }
    if (shell_ > 0) {
        kill(shell_, SIGKILL);
        waitpid(shell_, nullptr, 0);
    }
    chiudi(notizie_);
    chiudi(tubo_uscita_);
    chiudi(slave_);
    chiudi(master_);
}

termios ProgrammaInTerminale::impostazioni() const
{
    termios modo{};
    if (tcgetattr(slave_, &modo) != 0)
        throw std::runtime_error("tcgetattr failed");
    return modo;
}

void ProgrammaInTerminale::imposta(const termios& modo) const
{
    if (tcsetattr(slave_, TCSANOW, &modo) != 0)
        throw std::runtime_error("tcsetattr failed");
}

void ProgrammaInTerminale::digita(std::string_view tasti) const
{
    if (write(master_, tasti.data(), tasti.size()) != static_cast<ssize_t>(tasti.size()))
        throw std::runtime_error("cannot type");
}

void ProgrammaInTerminale::invia(int segnale) const { kill(lavoro_, segnale); }

bool ProgrammaInTerminale::in_secondo_piano(std::chrono::milliseconds limite)
{
    const auto scadenza = Orologio::now() + limite;
    // The master side tells which group the terminal's foreground is. The
    // request is made again each time round: the shell sees one only when it
    // interrupts its wait, and one that lands just before the shell goes
    // back to waiting would be lost.
    while (tcgetpgrp(master_) == lavoro_) {
        if (Orologio::now() > scadenza)
            return false;
        kill(shell_, SIGUSR1);
        raccogli(std::chrono::milliseconds(5));
    }
    return true;
}

void ProgrammaInTerminale::uccidi() const
{
    // Before the job has started there is none: kill must never be given
    // -1 (every process it may signal) or 1.
    if (lavoro_ <= 1)
        return;
    // The job leads a process group of its own.
    kill(-lavoro_, SIGKILL);
    kill(lavoro_, SIGKILL);
}

void ProgrammaInTerminale::tieni_uscita(std::string& dove, const char* byte, std::size_t quanti)
{
    if (tieni(dove, byte, quanti, massimo_) || troppa_uscita_)
        return;
    troppa_uscita_ = true;
    uccidi();
    ADD_FAILURE() << troppa_uscita(massimo_);
}

void ProgrammaInTerminale::svuota(int fd, std::string& dove)
{
    if (fd < 0)
        return;
    const int modo = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, modo | O_NONBLOCK);
    std::array<char, 4096> byte{};
    for (ssize_t letti = 0; (letti = read(fd, byte.data(), byte.size())) > 0;) {
        auto dati = std::string_view(byte.data(), static_cast<std::size_t>(letti));
        if (fd == tubo_uscita_) {
            const std::size_t saltati = std::min(riempitivo_, dati.size());
            riempitivo_ -= saltati;
            dati.remove_prefix(saltati);
        }
        tieni_uscita(dove, dati.data(), dati.size());
    }
    fcntl(fd, F_SETFL, modo);
}

void ProgrammaInTerminale::lascia_scorrere() { tubo_libero_ = true; }

void ProgrammaInTerminale::raccogli(std::chrono::milliseconds attesa)
{
    pollfd attese[3] = {
        {master_, POLLIN, 0}, {notizie_, POLLIN, 0}, {tubo_libero_ ? tubo_uscita_ : -1, POLLIN, 0}};
    if (poll(attese, 3, static_cast<int>(attesa.count())) <= 0)
        return;
    if ((attese[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char byte[4096];
        const ssize_t letti = read(master_, byte, sizeof byte);
        if (letti > 0)
            tieni_uscita(grezza_, byte, static_cast<std::size_t>(letti));
    }
    if ((attese[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
        svuota(tubo_uscita_, tubo_);
    if ((attese[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char byte[64];
        const ssize_t letti = read(notizie_, byte, sizeof byte);
        if (letti <= 0) {
            chiudi(notizie_); // the shell has gone; poll skips a negative fd
            return;
        }
        resto_.append(byte, static_cast<std::size_t>(letti));
        while (resto_.size() >= sizeof(int)) {
            int notizia = 0;
            std::memcpy(&notizia, resto_.data(), sizeof notizia);
            notizie_ricevute_.push_back(notizia);
            resto_.erase(0, sizeof notizia);
        }
    }
}

template <typename Condizione>
std::optional<int> ProgrammaInTerminale::attendi_notizia(Condizione vale, std::chrono::milliseconds limite)
{
    const auto scadenza = Orologio::now() + limite;
    for (;;) {
        while (!notizie_ricevute_.empty()) {
            const int notizia = notizie_ricevute_.front();
            notizie_ricevute_.pop_front();
            if (vale(notizia))
                return notizia;
        }
        if (Orologio::now() > scadenza)
            return std::nullopt;
        raccogli(std::chrono::milliseconds(10));
    }
}

bool ProgrammaInTerminale::attendi_testo(std::string_view testo, std::chrono::milliseconds limite)
{
    const auto scadenza = Orologio::now() + limite;
    while (uscita().find(testo) == std::string::npos) {
        if (Orologio::now() > scadenza || troppa_uscita_)
            return false;
        raccogli(std::chrono::milliseconds(10));
    }
    return true;
}

bool ProgrammaInTerminale::attendi_arresto(std::chrono::milliseconds limite)
{
    return attendi_notizia([](int stato) { return WIFSTOPPED(stato); }, limite).has_value();
}

bool ProgrammaInTerminale::attendi_ripresa(std::chrono::milliseconds limite)
{
    return attendi_notizia([](int stato) { return WIFCONTINUED(stato); }, limite).has_value();
}

bool ProgrammaInTerminale::ancora_in_corsa(std::chrono::milliseconds per)
{
    const auto scadenza = Orologio::now() + per;
    for (auto ora = Orologio::now(); ora < scadenza; ora = Orologio::now())
        raccogli(std::min(std::chrono::milliseconds(10),
                          std::chrono::ceil<std::chrono::milliseconds>(scadenza - ora)));
    return std::ranges::none_of(notizie_ricevute_, concluso);
}

ProgrammaInTerminale::Fine ProgrammaInTerminale::attendi_fine(std::chrono::milliseconds limite)
{
    Fine fine;
    auto stato = attendi_notizia(concluso, limite);
    if (troppa_uscita_) {
        fine.troppa_uscita = true;
    } else if (!stato) {
        fine.scaduto = true;
        ADD_FAILURE() << tempo_scaduto << " after " << limite.count() << " ms";
        uccidi();
        stato = attendi_notizia(concluso, std::chrono::seconds(5));
    } else if (WIFEXITED(*stato)) {
        fine.stato = WEXITSTATUS(*stato);
    } else {
        fine.segnale = WTERMSIG(*stato);
    }
    finito_ = stato.has_value();
    // What the program wrote just before it ended. The terminal passes it on
    // through a queue of its own, which a read that would block empties
    // first: reading until then takes all of it, however slow the machine.
    svuota(master_, grezza_);
    svuota(tubo_uscita_, tubo_);
    return fine;
}

std::string ProgrammaInTerminale::uscita() const
{
    std::string testo;
    for (std::size_t i = 0; i < grezza_.size(); ++i)
        if (!(grezza_[i] == '\r' && i + 1 < grezza_.size() && grezza_[i + 1] == '\n'))
            testo += grezza_[i];
    return testo;
}

} // namespace prova
