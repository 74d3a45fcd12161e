// The program on a console of its own, as a user runs it from a Command
// Prompt: the letter u-grave on the screen whatever the code page, and keys
// typed at the console.
//
// The console is a pseudo console, which needs no window (Wine has no
// display to give one here). The test attaches to it through a placeholder
// process, reads its screen with ReadConsoleOutputCharacterW and types with
// WriteConsoleInputW, and starts the program on the console's own handles
// (a process started straight into a pseudo console gets its parent's
// standard handles under Wine, the test's pipes, and a console opened with
// CREATE_NEW_CONSOLE or AllocConsole wants a window there).
// Keys are written only while the program writes nothing: before it starts,
// or once it waits at the end.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
// The pseudo console came with Windows 10 1809.
#define _WIN32_WINNT 0x0A00
#define NTDDI_VERSION 0x0A000006
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/run_effects.h"
#include "tests/support/output_cap.h"
#include "tests/support/program_texts.h"
#include "tests/support/run_program.h"

namespace {

using namespace std::chrono_literals;
using prova::dati;
using prova::Effetto;
using prova::una_coppia;
using prova::verifica_effetto;

struct Chiusura {
    void operator()(HANDLE handle) const
    {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

// A handle, closed when it goes.
using Maniglia = std::unique_ptr<void, Chiusura>;

std::string utf8(const std::wstring& testo)
{
    if (testo.empty())
        return {};
    const int lunghezza = static_cast<int>(testo.size());
    std::string scritto(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, testo.data(), lunghezza,
                                                                     nullptr, 0, nullptr, nullptr)),
                        '\0');
    WideCharToMultiByte(CP_UTF8, 0, testo.data(), lunghezza, scritto.data(), static_cast<int>(scritto.size()),
                        nullptr, nullptr);
    return scritto;
}

// One key as the console gets it from the keyboard: pressed, then let go.
struct Tasto {
    const char* nome;
    WORD tasto_virtuale;
    WORD codice_di_scansione;
    wchar_t carattere; // none for arrows and function keys
    DWORD stato = 0;   // ENHANCED_KEY for the arrows of their own block
};

void PrintTo(const Tasto& tasto, std::ostream* os) { *os << tasto.nome; }

const Tasto lettera_x{"Letter", 'X', 0x2D, L'x'};
const Tasto invio{"Enter", VK_RETURN, 0x1C, L'\r'};
const Tasto esc{"Esc", VK_ESCAPE, 0x01, L'\x1b'};
const Tasto freccia_sinistra{"LeftArrow", VK_LEFT, 0x4B, L'\0', ENHANCED_KEY};
// Windows' C runtime gives it as 0 and 27, the second code Esc's own.
const Tasto alt_parentesi{"AltRightBracket", VK_OEM_6, 0x1B, L'\0', LEFT_ALT_PRESSED};

// What the console made of the run.
struct Esito {
    bool scaduto = false; // still running at the time limit, and killed
    DWORD stato = 0;      // exit status when it exited
    std::string schermo;  // the screen's text in UTF-8, a "\n" after each row
};

// A console of 100 columns, so that a pass's 81 dots stay on one row, and
// room for the longest run; the program run on it, in `cartella`.
class Console {
public:
    static constexpr SHORT colonne = 100;
    static constexpr SHORT righe = 500;

    Console()
    {
        // Everything started here goes with the test, however it ends.
        lavoro_.reset(CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limiti{};
        limiti.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(lavoro_.get(), JobObjectExtendedLimitInformation, &limiti, sizeof(limiti));

        // The terminal's side of the console: the keys it would send, the
        // text it would show.
        HANDLE console_legge = nullptr;
        HANDLE terminale_scrive = nullptr;
        HANDLE terminale_legge = nullptr;
        HANDLE console_scrive = nullptr;
        if (CreatePipe(&console_legge, &terminale_scrive, nullptr, 0) == 0
            || CreatePipe(&terminale_legge, &console_scrive, nullptr, 0) == 0)
            throw std::runtime_error("CreatePipe failed");
        const Maniglia lato_console_ingresso(console_legge);
        const Maniglia lato_console_uscita(console_scrive);
        ingresso_tty_.reset(terminale_scrive);
        uscita_tty_.reset(terminale_legge);
        if (CreatePseudoConsole({colonne, righe}, console_legge, console_scrive, 0, &console_) != S_OK)
            throw std::runtime_error("CreatePseudoConsole failed");
        // What the console sends to its terminal must be read, or the
        // console stops when the pipe is full. None of it is kept, but it is
        // counted: a run that prints without end is stopped past the cap.
        scolo_ = std::thread([this, uscita = uscita_tty_.get()] {
            std::array<char, 4096> byte{};
            DWORD letti = 0;
            while (ReadFile(uscita, byte.data(), static_cast<DWORD>(byte.size()), &letti, nullptr) != 0
                   && letti != 0)
                mostrati_ += letti;
        });

        // The build gives the path as the building machine writes it, as it does
        // the program's (see prova::programma).
        segnaposto_ = avvia_nella_console(std::filesystem::absolute(CREASUDOKU_SEGNAPOSTO));
        FreeConsole();
        for (int prova = 0; AttachConsole(GetProcessId(segnaposto_.get())) == 0; ++prova) {
            if (prova == 2000)
                throw std::runtime_error("AttachConsole failed: " + std::to_string(GetLastError()));
            Sleep(10);
        }
        SECURITY_ATTRIBUTES ereditabile{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        tastiera_.reset(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &ereditabile, OPEN_EXISTING, 0,
                                    nullptr));
        schermo_.reset(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, &ereditabile, OPEN_EXISTING, 0,
                                   nullptr));
        if (tastiera_.get() == INVALID_HANDLE_VALUE || schermo_.get() == INVALID_HANDLE_VALUE)
            throw std::runtime_error("the console's handles cannot be opened");
    }

    ~Console()
    {
        if (programma_) {
            TerminateProcess(programma_.get(), 1);
            WaitForSingleObject(programma_.get(), INFINITE);
        }
        TerminateProcess(segnaposto_.get(), 0);
        WaitForSingleObject(segnaposto_.get(), INFINITE);
        tastiera_.reset();
        schermo_.reset();
        FreeConsole();
        ClosePseudoConsole(console_);
        scolo_.join();
    }

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void code_page(UINT code_page) const { ASSERT_NE(SetConsoleOutputCP(code_page), 0); }

    // Starts the program, held until `riprendi`.
    void avvia(const std::wstring& argomenti, const std::filesystem::path& cartella)
    {
        std::wstring riga = L"\"" + prova::programma().wstring() + L"\"";
        if (!argomenti.empty())
            riga += L" " + argomenti;
        STARTUPINFOW avvio{};
        avvio.cb = sizeof(avvio);
        avvio.dwFlags = STARTF_USESTDHANDLES;
        avvio.hStdInput = tastiera_.get();
        avvio.hStdOutput = schermo_.get();
        avvio.hStdError = schermo_.get();
        PROCESS_INFORMATION processo{};
        const std::wstring dove = cartella.wstring();
        // It inherits the console this process is attached to, and the
        // console's two handles as its standard ones.
        if (CreateProcessW(prova::programma().c_str(), riga.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                           nullptr, dove.c_str(), &avvio, &processo)
            == 0)
            throw std::runtime_error("CreateProcess failed: " + std::to_string(GetLastError()));
        programma_.reset(processo.hProcess);
        filo_.reset(processo.hThread);
        AssignProcessToJobObject(lavoro_.get(), programma_.get());
    }

    void riprendi() const { ResumeThread(filo_.get()); }

    void premi(const Tasto& tasto) const
    {
        std::array<INPUT_RECORD, 2> eventi{};
        for (std::size_t i = 0; i < eventi.size(); ++i) {
            eventi[i].EventType = KEY_EVENT;
            KEY_EVENT_RECORD& evento = eventi[i].Event.KeyEvent;
            evento.bKeyDown = i == 0 ? TRUE : FALSE;
            evento.wRepeatCount = 1;
            evento.wVirtualKeyCode = tasto.tasto_virtuale;
            evento.wVirtualScanCode = tasto.codice_di_scansione;
            evento.uChar.UnicodeChar = tasto.carattere;
            evento.dwControlKeyState = tasto.stato;
        }
        DWORD scritti = 0;
        ASSERT_NE(
            WriteConsoleInputW(tastiera_.get(), eventi.data(), static_cast<DWORD>(eventi.size()), &scritti),
            0);
        ASSERT_EQ(scritti, eventi.size());
    }

    // Bytes as a terminal sends them for keys typed on it, back once the
    // console has made them its input (it reads its terminal in its own
    // time), or at the time limit.
    [[nodiscard]] bool digita(const std::string& byte, std::chrono::milliseconds limite) const
    {
        DWORD scritti = 0;
        if (WriteFile(ingresso_tty_.get(), byte.data(), static_cast<DWORD>(byte.size()), &scritti, nullptr)
                == 0
            || scritti != byte.size())
            return false;
        const auto scadenza = std::chrono::steady_clock::now() + limite;
        for (DWORD eventi = 0; GetNumberOfConsoleInputEvents(tastiera_.get(), &eventi) != 0 && eventi == 0;
             Sleep(10))
            if (std::chrono::steady_clock::now() > scadenza)
                return false;
        return true;
    }

    // The screen's text, each row without the spaces after its end, up to
    // the last row with something on it.
    [[nodiscard]] std::string schermo() const
    {
        std::wstring testo;
        std::wstring riga(static_cast<std::size_t>(colonne), L' ');
        std::size_t fine = 0;
        for (SHORT y = 0; y < righe; ++y) {
            DWORD letti = 0;
            if (ReadConsoleOutputCharacterW(schermo_.get(), riga.data(), static_cast<DWORD>(riga.size()),
                                            {0, y}, &letti)
                == 0)
                break;
            const auto ultimo = riga.find_last_not_of(L' ', letti == 0 ? 0 : letti - 1);
            testo += ultimo == std::wstring::npos || letti == 0 ? L"" : riga.substr(0, ultimo + 1);
            testo += L'\n';
            if (ultimo != std::wstring::npos && letti != 0)
                fine = testo.size();
        }
        return utf8(testo.substr(0, fine));
    }

    // Waits for `testo` to show on the screen; false at the time limit.
    [[nodiscard]] bool attendi_sullo_schermo(const std::string& testo, std::chrono::milliseconds limite)
    {
        const auto scadenza = std::chrono::steady_clock::now() + limite;
        while (schermo().find(testo) == std::string::npos) {
            if (std::chrono::steady_clock::now() > scadenza || troppo_mostrato()
                || WaitForSingleObject(programma_.get(), 0) == WAIT_OBJECT_0)
                return schermo().find(testo) != std::string::npos;
            Sleep(20);
        }
        return true;
    }

    // Waits for the program to end, killing it at the time limit or past
    // the cap, and failing the test, saying which.
    Esito attendi_la_fine(std::chrono::milliseconds limite)
    {
        Esito esito;
        const auto scadenza = std::chrono::steady_clock::now() + limite;
        while (WaitForSingleObject(programma_.get(), 20) != WAIT_OBJECT_0) {
            const bool troppo = troppo_mostrato();
            if (!troppo && std::chrono::steady_clock::now() <= scadenza)
                continue;
            if (!troppo) {
                esito.scaduto = true;
                ADD_FAILURE() << prova::tempo_scaduto << " after " << limite.count() << " ms";
            }
            TerminateProcess(programma_.get(), 1);
            WaitForSingleObject(programma_.get(), INFINITE);
            break;
        }
        GetExitCodeProcess(programma_.get(), &esito.stato);
        esito.schermo = schermo();
        return esito;
    }

private:
    // What the console sends its terminal for a whole run: about 7 KB, 11 in
    // the explicit mode. Wine's console sends it some 40 KB a second however
    // fast the program prints, so a cap of the others' size would take half
    // a minute to reach.
    static constexpr std::size_t mostrati_al_piu = 128 * 1024;

    // Past the cap the program is stopped, and the test fails, once.
    bool troppo_mostrato()
    {
        if (mostrati_ <= mostrati_al_piu)
            return false;
        if (!troppo_detto_) {
            troppo_detto_ = true;
            TerminateProcess(programma_.get(), 1);
            ADD_FAILURE() << prova::troppa_uscita(mostrati_al_piu);
        }
        return true;
    }

    Maniglia avvia_nella_console(const std::filesystem::path& eseguibile)
    {
        SIZE_T dimensione = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &dimensione);
        std::vector<unsigned char> spazio(dimensione);
        auto* attributi = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(spazio.data());
        if (InitializeProcThreadAttributeList(attributi, 1, 0, &dimensione) == 0
            || UpdateProcThreadAttribute(attributi, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console_,
                                         sizeof(console_), nullptr, nullptr)
                   == 0)
            throw std::runtime_error("the pseudo console cannot be given");
        STARTUPINFOEXW avvio{};
        avvio.StartupInfo.cb = sizeof(avvio);
        avvio.lpAttributeList = attributi;
        PROCESS_INFORMATION processo{};
        std::wstring riga = L"\"" + eseguibile.wstring() + L"\"";
        const BOOL avviato = CreateProcessW(eseguibile.c_str(), riga.data(), nullptr, nullptr, FALSE,
                                            EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED, nullptr, nullptr,
                                            &avvio.StartupInfo, &processo);
        DeleteProcThreadAttributeList(attributi);
        if (avviato == 0)
            throw std::runtime_error("CreateProcess failed: " + std::to_string(GetLastError()));
        Maniglia processo_avviato(processo.hProcess);
        AssignProcessToJobObject(lavoro_.get(), processo.hProcess);
        ResumeThread(processo.hThread);
        CloseHandle(processo.hThread);
        return processo_avviato;
    }

    Maniglia lavoro_;
    Maniglia ingresso_tty_;
    Maniglia uscita_tty_;
    HPCON console_ = nullptr;
    std::atomic<std::size_t> mostrati_{0}; // bytes the console sent its terminal
    bool troppo_detto_ = false;
    std::thread scolo_;
    Maniglia segnaposto_;
    Maniglia tastiera_;
    Maniglia schermo_;
    Maniglia programma_;
    Maniglia filo_;
};

class LetteraSullaConsole : public ::testing::TestWithParam<UINT> {};

// The letter itself, whatever the console's code page: 437 and 850 have it
// as 0x97, 1252 as 0xF9, 65001 in two bytes.
TEST_P(LetteraSullaConsole, TheRemovalMessageReadsAsWritten)
{
    const prova::CartellaTemporanea cartella;
    Console console;
    console.code_page(GetParam());
    console.avvia(L"", cartella.percorso());
    console.riprendi();
    const auto esito = console.attendi_la_fine(30s);

    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0u);
    EXPECT_EQ(prova::quante(esito.schermo, prova::testo::passata), 1u) << esito.schermo;
    EXPECT_EQ(dati(cartella.percorso()), una_coppia);
}

INSTANTIATE_TEST_SUITE_P(CodePage, LetteraSullaConsole, ::testing::Values(437u, 850u, 1252u, 65001u),
                         [](const auto& info) { return "CP" + std::to_string(info.param); });

class AttesaFinale : public ::testing::TestWithParam<Tasto> {};

// In the explicit mode the run waits for one key at the end, and any key
// ends it: one with a character, or one that comes as two codes.
TEST_P(AttesaFinale, AnyOneKeyEndsTheRun)
{
    const prova::CartellaTemporanea cartella;
    Console console;
    console.avvia(L"e", cartella.percorso());
    console.riprendi();
    ASSERT_TRUE(console.attendi_sullo_schermo(prova::testo::saluto, 30s)) << console.schermo();
    console.premi(GetParam());
    const auto esito = console.attendi_la_fine(30s);

    ASSERT_FALSE(esito.scaduto) << esito.schermo;
    EXPECT_EQ(esito.stato, 0u);
    EXPECT_TRUE(esito.schermo.ends_with(prova::testo::saluto)) << esito.schermo;
    EXPECT_EQ(dati(cartella.percorso()), una_coppia);
}

INSTANTIATE_TEST_SUITE_P(Tasti, AttesaFinale, ::testing::Values(lettera_x, invio, esc, freccia_sinistra),
                         [](const auto& info) { return std::string(info.param.nome); });

struct TastoInAnticipo {
    Tasto tasto;
    Effetto effetto;
};

void PrintTo(const TastoInAnticipo& caso, std::ostream* os) { *os << caso.tasto.nome; }

class TastiInAnticipo : public ::testing::TestWithParam<TastoInAnticipo> {};

// Keys typed before the removal starts count at its first check, as on a
// terminal.
TEST_P(TastiInAnticipo, CountAtTheFirstCheck)
{
    const prova::CartellaTemporanea cartella;
    Console console;
    console.avvia(L"", cartella.percorso());
    console.premi(GetParam().tasto);
    console.riprendi();
    const auto esito = console.attendi_la_fine(30s);

    ASSERT_FALSE(esito.scaduto) << esito.schermo;
    EXPECT_EQ(esito.stato, 0u);
    verifica_effetto(GetParam().effetto, esito.schermo, cartella.percorso());
}

INSTANTIATE_TEST_SUITE_P(Tasti, TastiInAnticipo,
                         ::testing::Values(TastoInAnticipo{esc, Effetto::smette},
                                           TastoInAnticipo{invio, Effetto::ricomincia},
                                           TastoInAnticipo{lettera_x, Effetto::nessuno},
                                           // One key, not an Esc after a 0. (Wine's C
                                           // runtime has no codes for it and lets it pass.)
                                           TastoInAnticipo{alt_parentesi, Effetto::nessuno}),
                         [](const auto& info) { return std::string(info.param.tasto.nome); });

struct ByteInAnticipo {
    const char* nome;
    std::string byte;
    Effetto effetto;
};

void PrintTo(const ByteInAnticipo& caso, std::ostream* os) { *os << caso.nome; }

class TerminaleInAnticipo : public ::testing::TestWithParam<ByteInAnticipo> {};

// The same keys as a terminal in front of the console sends them, the way a
// user's keyboard reaches a console that a terminal program shows.
TEST_P(TerminaleInAnticipo, CountAtTheFirstCheck)
{
    const prova::CartellaTemporanea cartella;
    Console console;
    console.avvia(L"", cartella.percorso());
    ASSERT_TRUE(console.digita(GetParam().byte, 30s));
    console.riprendi();
    const auto esito = console.attendi_la_fine(30s);

    ASSERT_FALSE(esito.scaduto) << esito.schermo;
    EXPECT_EQ(esito.stato, 0u);
    verifica_effetto(GetParam().effetto, esito.schermo, cartella.percorso());
}

// A lone Esc is left out: Wine's console holds it, waiting for the rest of a
// sequence that may follow.
INSTANTIATE_TEST_SUITE_P(Tasti, TerminaleInAnticipo,
                         ::testing::Values(ByteInAnticipo{"Enter", "\r", Effetto::ricomincia},
                                           ByteInAnticipo{"Letter", "x", Effetto::nessuno}),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
