// What Wine cannot show of a save on Windows, told by the calls themselves:
// each file committed to the disk before it takes its name, and the
// console's Ctrl-C, Ctrl-Break and close held until the save is over. The
// save calls Windows and the C runtime through their import pointers, which
// stand-ins here take the place of.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <io.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/puzzle_files.h"
#include "tests/files/puzzle_files_fixture.h"
#include "tests/support/files_on_disk.h"

namespace {

// The calls of a save, in order, while a test asks for them: "commit" and
// the name of the file committed, then "collega" or "sposta" and the name
// a file takes.
bool registra = false;
std::vector<std::string> chiamate;
// Set by a test to have the commit fail, as a disk that refuses would.
bool commit_rifiutato = false;
// Set by a test to run while the save gives the puzzle its name.
std::function<void()> durante_il_collegamento;
// The console handler the save put in place, if it did.
std::atomic<PHANDLER_ROUTINE> gestore_della_console{nullptr};

std::string ultimo_nome(const wchar_t* percorso)
{
    std::string nome;
    for (const wchar_t* c = percorso; *c != L'\0'; ++c)
        nome = *c == L'\\' || *c == L'/' ? std::string() : nome + static_cast<char>(*c);
    return nome;
}

template <typename Funzione>
Funzione di_kernel32(const char* nome)
{
    return reinterpret_cast<Funzione>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), nome)));
}

int __cdecl commit_sostituto(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (registra) {
        std::array<wchar_t, MAX_PATH> percorso{};
        GetFinalPathNameByHandleW(handle, percorso.data(), static_cast<DWORD>(percorso.size()), 0);
        chiamate.push_back("commit " + ultimo_nome(percorso.data()));
    }
    if (commit_rifiutato) {
        errno = EIO;
        return -1;
    }
    // What _commit does.
    return FlushFileBuffers(handle) != 0 ? 0 : -1;
}

BOOL WINAPI collega_sostituto(LPCWSTR nuovo, LPCWSTR esistente, LPSECURITY_ATTRIBUTES sicurezza)
{
    if (registra)
        chiamate.push_back("collega " + ultimo_nome(nuovo));
    // Once: the first link of the save gives the puzzle its name.
    if (durante_il_collegamento) {
        const std::function<void()> azione = std::move(durante_il_collegamento);
        durante_il_collegamento = nullptr;
        azione();
    }
    static const auto vero = di_kernel32<decltype(&CreateHardLinkW)>("CreateHardLinkW");
    return vero(nuovo, esistente, sicurezza);
}

BOOL WINAPI sposta_sostituto(LPCWSTR vecchio, LPCWSTR nuovo, DWORD modo)
{
    if (registra)
        chiamate.push_back("sposta " + ultimo_nome(nuovo));
    static const auto vero = di_kernel32<decltype(&MoveFileExW)>("MoveFileExW");
    return vero(vecchio, nuovo, modo);
}

BOOL WINAPI gestore_sostituto(PHANDLER_ROUTINE gestore, BOOL aggiungi)
{
    if (aggiungi != 0 && gestore != nullptr)
        gestore_della_console = gestore;
    return TRUE;
}

} // namespace

// The import pointers that the save's calls go through.
extern "C" {
int(__cdecl* __imp__commit)(int) = commit_sostituto;
decltype(&CreateHardLinkW) __imp_CreateHardLinkW = collega_sostituto;
decltype(&MoveFileExW) __imp_MoveFileExW = sposta_sostituto;
decltype(&SetConsoleCtrlHandler) __imp_SetConsoleCtrlHandler = gestore_sostituto;
}

namespace {

using prova::elenco;
using prova::nome;
using prova::salva_esempio;
using prova::Salvataggio;

TEST_F(Salvataggio, EachFileReachesTheDiskBeforeItTakesItsName)
{
    registra = true;
    chiamate.clear();
    const auto esito = salva_esempio(data());
    registra = false;
    ASSERT_EQ(esito.numero, 0) << prova::errore_di(esito);
    EXPECT_EQ(chiamate,
              (std::vector<std::string>{"commit schema.tmp", "commit soluzione.tmp",
                                        "collega " + nome("game", 0), "sposta " + nome("solu", 0)}));
}

TEST_F(Salvataggio, AFileThatCannotReachTheDiskTakesNoName)
{
    commit_rifiutato = true;
    const auto esito = salva_esempio(data());
    commit_rifiutato = false;
    EXPECT_EQ(prova::errore_di(esito), "Schema non salvato: impossibile scrivere nella cartella "
                                           + data().string() + ": errore di ingresso/uscita");
    verifica_il_resto({});
}

class EventoDellaConsole : public Salvataggio, public ::testing::WithParamInterface<DWORD> {};

// The handler the save puts in place answers an event that comes in the
// middle of the save only once the save is over, and then lets the next
// handler (in the end Windows' own, which ends the program) act on it.
TEST_P(EventoDellaConsole, WaitsForTheSaveToBeOver)
{
    std::atomic<bool> risposto{false};
    BOOL risposta = TRUE;
    bool risposto_durante = true;
    std::thread evento;
    durante_il_collegamento = [&] {
        const PHANDLER_ROUTINE gestore = gestore_della_console;
        ASSERT_NE(gestore, nullptr);
        evento = std::thread([&, gestore] {
            risposta = gestore(GetParam());
            risposto = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        risposto_durante = risposto;
    };
    const auto esito = salva_esempio(data());
    durante_il_collegamento = nullptr;
    if (evento.joinable())
        evento.join();
    EXPECT_EQ(esito.numero, 0) << prova::errore_di(esito);
    EXPECT_FALSE(risposto_durante);
    EXPECT_TRUE(risposto);
    EXPECT_EQ(risposta, FALSE);
}

INSTANTIATE_TEST_SUITE_P(Eventi, EventoDellaConsole,
                         ::testing::Values(CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT),
                         [](const auto& info) {
                             switch (info.param) {
                             case CTRL_C_EVENT:
                                 return std::string("ctrl_c");
                             case CTRL_BREAK_EVENT:
                                 return std::string("ctrl_break");
                             default:
                                 return std::string("chiusura");
                             }
                         });

} // namespace
