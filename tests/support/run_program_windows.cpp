// Runs the built program on Windows: CreateProcess, with the standard
// handles of the test's choosing.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "tests/support/files_on_disk.h"
#include "tests/support/run_program.h"
#include "tests/support/run_program_platform.h"

namespace prova {

namespace {

struct Chiusura {
    void operator()(HANDLE handle) const
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

// A handle, closed when it goes.
using Maniglia = std::unique_ptr<void, Chiusura>;

// Handles the program gets as its own: inheritable.
SECURITY_ATTRIBUTES ereditabile{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

Maniglia apri(const std::filesystem::path& file, DWORD accesso, DWORD creazione)
{
    Maniglia maniglia(CreateFileW(file.c_str(), accesso, FILE_SHARE_READ | FILE_SHARE_WRITE, &ereditabile,
                                  creazione, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (maniglia.get() == INVALID_HANDLE_VALUE)
        throw std::runtime_error("CreateFile failed: " + file.string());
    return maniglia;
}

std::wstring larga(const std::string& testo)
{
    if (testo.empty())
        return {};
    const int lunghezza = static_cast<int>(testo.size());
    std::wstring larga(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, testo.data(), lunghezza, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, testo.data(), lunghezza, larga.data(), static_cast<int>(larga.size()));
    return larga;
}

// One argument written so that the C runtime's split of the command line
// gives it back as it is: in quotes, with a backslash before each quote in
// it, and the backslashes that precede a quote doubled.
std::wstring tra_virgolette(const std::wstring& argomento)
{
    std::wstring scritto = L"\"";
    std::size_t barre = 0;
    for (const wchar_t c : argomento) {
        if (c == L'\\') {
            ++barre;
            continue;
        }
        scritto.append(c == L'"' ? 2 * barre + 1 : barre, L'\\');
        barre = 0;
        scritto += c;
    }
    scritto.append(2 * barre, L'\\');
    scritto += L'"';
    return scritto;
}

// What a program wrote as text: its C runtime writes each "\n" as CR LF, as
// text ends its lines on Windows, and a reader of text reads it as "\n".
std::string come_testo(const std::string& scritto)
{
    std::string testo;
    for (std::size_t i = 0; i < scritto.size(); ++i)
        if (scritto[i] != '\r' || i + 1 == scritto.size() || scritto[i + 1] != '\n')
            testo += scritto[i];
    return testo;
}

// A program inherits every inheritable handle of the tests at the time it
// starts. The handles meant for one program are inheritable only from their
// creation to that program's start, under this lock, so that a program
// started at the same time by another thread never holds them (a pipe would
// never see its end).
std::mutex avvio;

} // namespace

// The build gives the path as the building machine writes it; one without a
// drive, as a cross-build run under Wine has, is taken on the drive of the
// tests' working directory.
std::filesystem::path programma()
{
    static const std::filesystem::path percorso = std::filesystem::absolute(CREASUDOKU_PROGRAMMA);
    return percorso;
}

// Standard output and error go into files, whose sizes are looked at while
// the run goes: past the cap it is stopped within moments, and no more than
// the cap is read back.
Esito esegui_entro_i_limiti(const std::vector<std::string>& comando, const std::filesystem::path& cartella,
                            const Ingresso& ingresso, const Limiti& limiti)
{
    if (comando.empty())
        throw std::invalid_argument("no command");
    const CartellaTemporanea uscite;
    const auto file_uscita = uscite.percorso() / "stdout";
    const auto file_errori = uscite.percorso() / "stderr";
    const auto file_ingresso = uscite.percorso() / "stdin";

    using Tipo = Ingresso::Tipo;
    if (ingresso.tipo == Tipo::file)
        std::ofstream(file_ingresso, std::ios::binary) << ingresso.byte;

    const std::wstring percorso = std::filesystem::absolute(larga(comando.front())).wstring();
    std::wstring riga = tra_virgolette(percorso);
    for (std::size_t i = 1; i < comando.size(); ++i)
        riga += L" " + tra_virgolette(larga(comando[i]));

    Maniglia scrittore;
    PROCESS_INFORMATION processo{};
    {
        const std::scoped_lock solo_questo(avvio);
        Maniglia lettore;
        switch (ingresso.tipo) {
        case Tipo::dev_null:
            lettore = apri(L"NUL", GENERIC_READ, OPEN_EXISTING);
            break;
        case Tipo::file:
            lettore = apri(file_ingresso, GENERIC_READ, OPEN_EXISTING);
            break;
        case Tipo::tubo:
        case Tipo::tubo_aperto: {
            HANDLE da = nullptr;
            HANDLE a = nullptr;
            if (CreatePipe(&da, &a, &ereditabile, 0) == 0)
                throw std::runtime_error("CreatePipe failed");
            lettore.reset(da);
            scrittore.reset(a);
            SetHandleInformation(a, HANDLE_FLAG_INHERIT, 0);
            // Filled before the program starts, so its first check finds the
            // keys. Small enough for the pipe's buffer, so this never blocks.
            DWORD scritti = 0;
            if (!ingresso.byte.empty()
                && WriteFile(a, ingresso.byte.data(), static_cast<DWORD>(ingresso.byte.size()), &scritti,
                             nullptr)
                       == 0)
                throw std::runtime_error("write to pipe failed");
            break;
        }
        case Tipo::chiuso:
            break;
        }
        const Maniglia uscita = apri(file_uscita, GENERIC_WRITE, CREATE_ALWAYS);
        const Maniglia errori = apri(file_errori, GENERIC_WRITE, CREATE_ALWAYS);

        STARTUPINFOW avvio_figlio{};
        avvio_figlio.cb = sizeof(avvio_figlio);
        avvio_figlio.dwFlags = STARTF_USESTDHANDLES;
        avvio_figlio.hStdInput = lettore ? lettore.get() : nullptr;
        avvio_figlio.hStdOutput = uscita.get();
        avvio_figlio.hStdError = errori.get();
        const std::wstring dove = cartella.wstring();
        if (CreateProcessW(percorso.c_str(), riga.data(), nullptr, nullptr, TRUE, 0, nullptr, dove.c_str(),
                           &avvio_figlio, &processo)
            == 0)
            throw std::runtime_error("CreateProcess failed: " + std::to_string(GetLastError()));
    }
    const Maniglia figlio(processo.hProcess);
    CloseHandle(processo.hThread);
    // The writer of a pipe left open goes only once the program has ended.
    if (ingresso.tipo == Tipo::tubo)
        scrittore.reset();

    Esito esito;
    const auto scadenza = std::chrono::steady_clock::now() + limiti.tempo;
    const auto oltre = [&](const std::filesystem::path& file) {
        std::error_code errore;
        const auto dimensione = std::filesystem::file_size(file, errore);
        return !errore && dimensione > limiti.byte;
    };
    // A look every few milliseconds: a run that prints without end writes
    // no more than a few megabytes past the cap before it is stopped.
    while (WaitForSingleObject(figlio.get(), 5) != WAIT_OBJECT_0) {
        esito.troppa_uscita = oltre(file_uscita) || oltre(file_errori);
        esito.scaduto = !esito.troppa_uscita && std::chrono::steady_clock::now() > scadenza;
        if (esito.troppa_uscita || esito.scaduto) {
            TerminateProcess(figlio.get(), 1);
            WaitForSingleObject(figlio.get(), INFINITE);
            break;
        }
    }
    if (!esito.scaduto && !esito.troppa_uscita) {
        DWORD stato = 0;
        GetExitCodeProcess(figlio.get(), &stato);
        esito.stato = static_cast<int>(stato);
        // Ended just as it passed the cap.
        esito.troppa_uscita = oltre(file_uscita) || oltre(file_errori);
    }
    scrittore.reset();
    esito.uscita = come_testo(leggi_al_piu(file_uscita, limiti.byte));
    esito.errori = come_testo(leggi_al_piu(file_errori, limiti.byte));
    return esito;
}

} // namespace prova
