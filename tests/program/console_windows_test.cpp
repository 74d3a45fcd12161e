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

// One key as the console gets it from the keyboard.
struct Tasto {
    const char* nome;
    WORD tasto_virtuale;
    WORD codice_di_scansione;
    wchar_t carattere; // none for arrows and function keys
    DWORD stato = 0;   // ENHANCED_KEY for the keys of the arrows' own block
};

void PrintTo(const Tasto& tasto, std::ostream* os) { *os << tasto.nome; }

const Tasto lettera_x{"Letter", 'X', 0x2D, L'x'};
const Tasto invio{"Enter", VK_RETURN, 0x1C, L'\r'};
const Tasto esc{"Esc", VK_ESCAPE, 0x01, L'\x1b'};
const Tasto freccia_sinistra{"LeftArrow", VK_LEFT, 0x4B, L'\0', ENHANCED_KEY};
// Its scan code is Esc's character code (Windows' C runtime gives 0 and 27).
const Tasto alt_parentesi{"AltRightBracket", VK_OEM_6, 0x1B, L'\0', LEFT_ALT_PRESSED};
// As Wine's console on a terminal of the host gives them: with no character.
const Tasto esc_muto{"EscNoChar", VK_ESCAPE, 0x01, L'\0'};
const Tasto invio_muto{"EnterNoChar", VK_RETURN, 0x1C, L'\0'};
const Tasto f1{"F1", VK_F1, 0x3B, L'\0'};
const Tasto inizio{"Home", VK_HOME, 0x47, L'\0', ENHANCED_KEY};
const Tasto fine{"End", VK_END, 0x4F, L'\0', ENHANCED_KEY};
const Tasto maiuscole{"Shift", VK_SHIFT, 0x2A, L'\0', SHIFT_PRESSED};
// Keys that type Esc's and Enter's characters.
const Tasto ctrl_parentesi{"CtrlLeftBracket", VK_OEM_4, 0x1A, L'\x1b', LEFT_CTRL_PRESSED};
const Tasto ctrl_m{"CtrlM", 'M', 0x32, L'\r', LEFT_CTRL_PRESSED};
// Letters past U+00FF, of a Czech keyboard, whose low bytes are Enter's and
// Esc's codes.
const Tasto c_caron{"CCaron", '4', 0x05, L'\u010D'};
const Tasto e_caron{"ECaron", '2', 0x03, L'\u011B'};

using Eventi = std::vector<INPUT_RECORD>;

INPUT_RECORD evento(const Tasto& tasto, bool premuto)
{
    INPUT_RECORD evento{};
    evento.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& dati = evento.Event.KeyEvent;
    dati.bKeyDown = premuto ? TRUE : FALSE;
    dati.wRepeatCount = 1;
    dati.wVirtualKeyCode = tasto.tasto_virtuale;
    dati.wVirtualScanCode = tasto.codice_di_scansione;
    dati.uChar.UnicodeChar = tasto.carattere;
    dati.dwControlKeyState = tasto.stato;
    return evento;
}

// A key pressed, then let go.
Eventi battuta(const Tasto& tasto) { return {evento(tasto, true), evento(tasto, false)}; }

// A key held down for three repeats, which the console counts in one record.
Eventi tenuto(const Tasto& tasto)
{
    Eventi eventi = battuta(tasto);
    eventi[0].Event.KeyEvent.wRepeatCount = 3;
    return eventi;
}

// What else a console puts among the keys: the focus gained, the mouse
// moved, the window resized, and Shift pressed and let go on its own.
Eventi nessun_tasto()
{
    Eventi eventi(3);
    eventi[0].EventType = FOCUS_EVENT;
    eventi[0].Event.FocusEvent.bSetFocus = TRUE;
    eventi[1].EventType = MOUSE_EVENT;
    eventi[1].Event.MouseEvent.dwMousePosition = {5, 2};
    eventi[1].Event.MouseEvent.dwEventFlags = MOUSE_MOVED;
    eventi[2].EventType = WINDOW_BUFFER_SIZE_EVENT;
    eventi[2].Event.WindowBufferSizeEvent.dwSize = {80, 25};
    for (const auto& evento : battuta(maiuscole))
        eventi.push_back(evento);
    return eventi;
}

Eventi poi(Eventi prima, const Eventi& dopo)
{
    prima.insert(prima.end(), dopo.begin(), dopo.end());
    return prima;
}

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

    // Starts the program, held until `riprendi`; its standard output into
    // `uscita` when given, else the console's.
    void avvia(const std::wstring& argomenti, const std::filesystem::path& cartella, HANDLE uscita = nullptr)
    {
        std::wstring riga = L"\"" + prova::programma().wstring() + L"\"";
        if (!argomenti.empty())
            riga += L" " + argomenti;
        STARTUPINFOW avvio{};
        avvio.cb = sizeof(avvio);
        avvio.dwFlags = STARTF_USESTDHANDLES;
        avvio.hStdInput = tastiera_.get();
        avvio.hStdOutput = uscita != nullptr ? uscita : schermo_.get();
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

    // Records in the console's input, as its keyboard, mouse and window
    // would put them there.
    void scrivi(const Eventi& eventi) const
    {
        DWORD scritti = 0;
        ASSERT_NE(
            WriteConsoleInputW(tastiera_.get(), eventi.data(), static_cast<DWORD>(eventi.size()), &scritti),
            0);
        ASSERT_EQ(scritti, eventi.size());
    }

    void premi(const Tasto& tasto) const { scrivi(battuta(tasto)); }

    // Whether the program has read all of the console's input, within the
    // time limit, and is still running a moment later.
    [[nodiscard]] bool letto_e_in_attesa(std::chrono::milliseconds limite) const
    {
        const auto scadenza = std::chrono::steady_clock::now() + limite;
        for (DWORD eventi = 1; GetNumberOfConsoleInputEvents(tastiera_.get(), &eventi) != 0 && eventi != 0;
             Sleep(10))
            if (std::chrono::steady_clock::now() > scadenza
                || WaitForSingleObject(programma_.get(), 0) == WAIT_OBJECT_0)
                return false;
        return WaitForSingleObject(programma_.get(), 300) == WAIT_TIMEOUT;
    }

    // Bytes as a terminal sends them for keys typed on it, back once the
    // console has made something of them in its input (it reads its
    // terminal in its own time), or at the time limit.
    [[nodiscard]] bool digita(const std::string& byte, std::chrono::milliseconds limite) const
    {
        DWORD prima = 0;
        DWORD scritti = 0;
        if (GetNumberOfConsoleInputEvents(tastiera_.get(), &prima) == 0
            || WriteFile(ingresso_tty_.get(), byte.data(), static_cast<DWORD>(byte.size()), &scritti, nullptr)
                   == 0
            || scritti != byte.size())
            return false;
        const auto scadenza = std::chrono::steady_clock::now() + limite;
        for (DWORD eventi = prima;
             GetNumberOfConsoleInputEvents(tastiera_.get(), &eventi) != 0 && eventi <= prima; Sleep(10))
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

struct LetteraNellaPagina {
    UINT code_page;
    std::string byte;
};

void PrintTo(const LetteraNellaPagina& caso, std::ostream* os) { *os << caso.code_page; }

class LetteraRedirezionata : public ::testing::TestWithParam<LetteraNellaPagina> {};

// Output redirected from a console, into a pipe here: the letter in the bytes
// of the console's output code page, as the console would show them back
// (type, more). The pipe is read up to the cap and no further.
TEST_P(LetteraRedirezionata, IsInTheBytesOfTheConsolesOutputCodePage)
{
    const prova::CartellaTemporanea cartella;
    SECURITY_ATTRIBUTES ereditabile{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE legge = nullptr;
    HANDLE scrive = nullptr;
    ASSERT_NE(CreatePipe(&legge, &scrive, &ereditabile, 0), 0);
    const Maniglia lettura(legge);
    Maniglia scrittura(scrive);
    SetHandleInformation(legge, HANDLE_FLAG_INHERIT, 0);
    std::string uscita;
    std::thread lettore([&] {
        std::array<char, 4096> byte{};
        DWORD letti = 0;
        while (uscita.size() < prova::uscita_massima
               && ReadFile(legge, byte.data(), static_cast<DWORD>(byte.size()), &letti, nullptr) != 0
               && letti != 0)
            uscita.append(byte.data(), letti);
    });
    {
        Console console;
        console.code_page(GetParam().code_page);
        console.avvia(L"", cartella.percorso(), scrive);
        scrittura.reset();
        console.riprendi();
        const auto esito = console.attendi_la_fine(30s);
        EXPECT_FALSE(esito.scaduto);
        EXPECT_EQ(esito.stato, 0u);
    }
    lettore.join();
    EXPECT_NE(uscita.find("\nCerco di togliere pi" + GetParam().byte + " numeri possibile - attendi"),
              std::string::npos)
        << uscita;
}

INSTANTIATE_TEST_SUITE_P(CodePage, LetteraRedirezionata,
                         ::testing::Values(LetteraNellaPagina{437, "\x97"}, LetteraNellaPagina{850, "\x97"},
                                           LetteraNellaPagina{1252, "\xF9"},
                                           LetteraNellaPagina{65001, "\xC3\xB9"}),
                         [](const auto& info) { return "CP" + std::to_string(info.param.code_page); });

class AttesaFinale : public ::testing::TestWithParam<Tasto> {};

// In the explicit mode the run waits for one key at the end, and any key
// ends it: one with a character, or one with none.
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

INSTANTIATE_TEST_SUITE_P(Tasti, AttesaFinale,
                         ::testing::Values(lettera_x, invio, esc, freccia_sinistra, esc_muto, f1, inizio,
                                           fine),
                         [](const auto& info) { return std::string(info.param.nome); });

// A key let go, the focus, the mouse, the window and Shift alone are no key:
// the wait goes on until one comes.
TEST(AttesaFinaleSenzaTasti, GoesOnUntilAKey)
{
    const prova::CartellaTemporanea cartella;
    Console console;
    console.avvia(L"e", cartella.percorso());
    console.riprendi();
    ASSERT_TRUE(console.attendi_sullo_schermo(prova::testo::saluto, 30s)) << console.schermo();
    console.scrivi(poi({evento(lettera_x, false)}, nessun_tasto()));
    ASSERT_TRUE(console.letto_e_in_attesa(30s)) << console.schermo();
    console.premi(lettera_x);
    const auto esito = console.attendi_la_fine(30s);

    ASSERT_FALSE(esito.scaduto) << esito.schermo;
    EXPECT_EQ(esito.stato, 0u);
    EXPECT_EQ(dati(cartella.percorso()), una_coppia);
}

struct TastoInAnticipo {
    const char* nome;
    Eventi eventi;
    Effetto effetto;
};

TastoInAnticipo caso(const Tasto& tasto, Effetto effetto) { return {tasto.nome, battuta(tasto), effetto}; }

void PrintTo(const TastoInAnticipo& caso, std::ostream* os) { *os << caso.nome; }

class TastiInAnticipo : public ::testing::TestWithParam<TastoInAnticipo> {};

// Keys typed before the removal starts count at its first check, as on a
// terminal.
TEST_P(TastiInAnticipo, CountAtTheFirstCheck)
{
    const prova::CartellaTemporanea cartella;
    Console console;
    console.avvia(L"", cartella.percorso());
    console.scrivi(GetParam().eventi);
    console.riprendi();
    const auto esito = console.attendi_la_fine(30s);

    ASSERT_FALSE(esito.scaduto) << esito.schermo;
    EXPECT_EQ(esito.stato, 0u);
    verifica_effetto(GetParam().effetto, esito.schermo, cartella.percorso());
}

// Enter and Esc by their virtual key, and by their character; Alt with ], a
// function key, Home and End as one key each that is neither. Only the last
// key counts, and what is no key counts not at all.
INSTANTIATE_TEST_SUITE_P(
    Tasti, TastiInAnticipo,
    ::testing::Values(caso(esc, Effetto::smette), caso(esc_muto, Effetto::smette),
                      caso(ctrl_parentesi, Effetto::smette), caso(invio, Effetto::ricomincia),
                      caso(invio_muto, Effetto::ricomincia), caso(ctrl_m, Effetto::ricomincia),
                      caso(lettera_x, Effetto::nessuno), caso(alt_parentesi, Effetto::nessuno),
                      caso(f1, Effetto::nessuno), caso(inizio, Effetto::nessuno),
                      caso(fine, Effetto::nessuno), caso(c_caron, Effetto::nessuno),
                      caso(e_caron, Effetto::nessuno),
                      TastoInAnticipo{"EnterHeld", tenuto(invio), Effetto::ricomincia},
                      TastoInAnticipo{"EscLetGoOnly", {evento(esc, false)}, Effetto::nessuno},
                      TastoInAnticipo{"EscAfterNoKeys", poi(nessun_tasto(), battuta(esc)), Effetto::smette},
                      TastoInAnticipo{"EscBeforeNoKeys", poi(battuta(esc), nessun_tasto()), Effetto::smette},
                      TastoInAnticipo{"EscThenF1", poi(battuta(esc), battuta(f1)), Effetto::nessuno}),
    [](const auto& info) { return std::string(info.param.nome); });

struct ByteInAnticipo {
    const char* nome;
    std::vector<std::string> battute; // each sent once the one before is in the console's input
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
    for (const auto& byte : GetParam().battute)
        ASSERT_TRUE(console.digita(byte, 30s));
    console.riprendi();
    const auto esito = console.attendi_la_fine(30s);

    ASSERT_FALSE(esito.scaduto) << esito.schermo;
    EXPECT_EQ(esito.stato, 0u);
    verifica_effetto(GetParam().effetto, esito.schermo, cartella.percorso());
}

// Wine's console gives Esc, the function keys, Home and End from its terminal
// with no character: Esc stops, and each of the others is a key after it.
INSTANTIATE_TEST_SUITE_P(
    Tasti, TerminaleInAnticipo,
    ::testing::Values(ByteInAnticipo{"Enter", {"\r"}, Effetto::ricomincia},
                      ByteInAnticipo{"Letter", {"x"}, Effetto::nessuno},
                      ByteInAnticipo{"Esc", {"\x1b"}, Effetto::smette},
                      ByteInAnticipo{"EscThenF1", {"\x1b", "\x1bOP"}, Effetto::nessuno},
                      ByteInAnticipo{"EscThenF5", {"\x1b", "\x1b[15~"}, Effetto::nessuno},
                      ByteInAnticipo{"EscThenHome", {"\x1b", "\x1b[H"}, Effetto::nessuno},
                      ByteInAnticipo{"EscThenEnd", {"\x1b", "\x1b[F"}, Effetto::nessuno}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
