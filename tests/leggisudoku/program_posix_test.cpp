// Bad pairs only POSIX systems can make: a FIFO, a link, a file the system
// will not read, a sparse file of 10 GB; and an output that cannot be
// written.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/leggisudoku/stored_pairs_fixture.h"

namespace fs = std::filesystem;

namespace {

using prova::CoppiaGuasta;
using prova::CoppiaScartata;
using prova::schema_esempio;
using prova::sdk;
using prova::soluzione_esempio;

constexpr std::uintmax_t dieci_gigabyte = 10ULL << 30;

INSTANTIATE_TEST_SUITE_P(
    Posix, CoppiaScartata,
    ::testing::Values(
        // Opened for reading, a FIFO would wait for a writer that never comes.
        CoppiaGuasta{
            "FifoForThePuzzle", std::nullopt, sdk(soluzione_esempio),
            [](const fs::path& data) { ASSERT_EQ(mkfifo((data / "game0001.sdk").c_str(), 0600), 0); },
            "game0001.sdk", "non e' un file normale"},
        CoppiaGuasta{"DanglingLinkForThePuzzle", std::nullopt, sdk(soluzione_esempio),
                     [](const fs::path& data) { fs::create_symlink("game0099.sdk", data / "game0001.sdk"); },
                     "game0001.sdk", "e' un collegamento a un file che non esiste"},
        // A file whose reads fail whoever reads it, root too, for whom
        // permissions stop nothing: the address 0 of the reader's own memory.
        CoppiaGuasta{
            "PuzzleThatCannotBeRead", std::nullopt, sdk(soluzione_esempio),
            [](const fs::path& data) { fs::create_symlink("/proc/self/mem", data / "game0001.sdk"); },
            "game0001.sdk", "errore di ingresso/uscita"},
        CoppiaGuasta{"SparseSolutionOfTenGigabytes", sdk(schema_esempio), sdk(soluzione_esempio),
                     [](const fs::path& data) { fs::resize_file(data / "solu0001.sdk", dieci_gigabyte); },
                     "solu0001.sdk", "ha piu' di 215 byte"}),
    [](const ::testing::TestParamInfo<CoppiaGuasta>& info) { return info.param.nome; });

TEST(LeggisudokuPosix, AFileItMayNotOpenIsOneLine)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "run as root, whom permissions do not stop: the unreadable case is read from /proc";
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "data";
    fs::create_directory(data);
    prova::scrivi_coppia(data, 1, schema_esempio, soluzione_esempio);
    fs::permissions(data / "solu0001.sdk", fs::perms::none);
    const auto esito = prova::leggisudoku({}, cartella.percorso());
    EXPECT_EQ(esito.stato, 1);
    EXPECT_EQ(esito.uscita, "");
    EXPECT_EQ(esito.errori, "leggisudoku: data/solu0001.sdk: permesso negato\n");
}

TEST(LeggisudokuPosix, ReadsNoMoreOfAFileThanOneBytePastTheLayout)
{
    if (std::system("strace -o /dev/null /bin/true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace not allowed)";
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "data";
    fs::create_directory(data);
    prova::scrivi_coppia(data, 1, schema_esempio, soluzione_esempio);
    fs::resize_file(data / "solu0001.sdk", dieci_gigabyte);

    // -y names each descriptor's file: read(3</tmp/.../solu0001.sdk>, ...) = 216
    // -ff follows every thread, each into a file of its own (traccia.PID),
    // where no call is split by another thread's.
    const auto esito = prova::esegui_comando({"strace", "-ff", "-y", "-e", "trace=read,pread64,readv,preadv",
                                              "-o", "traccia", LEGGISUDOKU_PROGRAMMA},
                                             cartella.percorso());
    EXPECT_EQ(esito.stato, 1);
    std::string traccia;
    for (const auto& voce : fs::directory_iterator(cartella.percorso()))
        if (voce.path().filename().string().starts_with("traccia."))
            traccia += prova::leggi(voce.path());
    long long letti = 0;
    int chiamate = 0;
    std::istringstream righe(traccia);
    for (std::string riga; std::getline(righe, riga);) {
        const auto uguale = riga.rfind(") = ");
        if (riga.find("solu0001.sdk>") == std::string::npos || uguale == std::string::npos)
            continue;
        ++chiamate;
        letti += std::stoll(riga.substr(uguale + 4));
    }
    EXPECT_GE(chiamate, 1) << traccia;
    EXPECT_LE(letti, 216) << traccia;
}

TEST(LeggisudokuPosix, AnOutputThatCannotBeWrittenIsAFailure)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "data";
    fs::create_directory(data);
    // Enough pairs that the listing fails in the middle as well as at its
    // last flush, and one the reading fails on in between.
    for (int numero = 0; numero < 60; ++numero)
        prova::scrivi_coppia(data, numero, schema_esempio, soluzione_esempio);
    fs::remove(data / "game0059.sdk");
    fs::create_symlink("game9999.sdk", data / "game0059.sdk");
    const std::string pieno = "leggisudoku: standard output: spazio esaurito sul disco\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> casi{
        {{}, "leggisudoku: data/game0059.sdk: e' un collegamento a un file che non esiste\n" + pieno},
        {{"--html"}, "leggisudoku: data/game0059.sdk: e' un collegamento a un file che non esiste\n" + pieno},
        {{"--help"}, pieno},
        {{"--version"}, pieno},
    };
    for (const auto& [argomenti, errori] : casi) {
        std::vector<std::string> comando{"sh", "-c", R"(exec "$0" "$@" >/dev/full)", LEGGISUDOKU_PROGRAMMA};
        comando.insert(comando.end(), argomenti.begin(), argomenti.end());
        const auto esito = prova::esegui_comando(comando, cartella.percorso());
        EXPECT_EQ(esito.stato, 1) << comando.back();
        EXPECT_EQ(esito.errori, errori) << comando.back();
    }
}

// One write lost in the middle of the listing, into a file that takes the
// rest: the last flush succeeds, and the lost write is the reason given.
TEST(LeggisudokuPosix, AWriteLostInTheMiddleIsTheReasonGiven)
{
    if (std::system("strace -o /dev/null /bin/true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace not allowed)";
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "data";
    fs::create_directory(data);
    for (int numero = 0; numero < 60; ++numero)
        prova::scrivi_coppia(data, numero, schema_esempio, soluzione_esempio);
    // Only the first thread is traced, the one that writes; a sanitizer's
    // leak check cannot run under ptrace.
    const auto esito = prova::esegui_comando(
        {"sh", "-c",
         "ASAN_OPTIONS=\"${ASAN_OPTIONS-}:detect_leaks=0\" exec strace -o /dev/null -e trace=write"
         " -e inject=write:error=EIO:when=2 \"$0\" >uscita",
         LEGGISUDOKU_PROGRAMMA},
        cartella.percorso());
    EXPECT_EQ(esito.stato, 1);
    EXPECT_EQ(esito.errori, "leggisudoku: standard output: errore di ingresso/uscita\n");
}

} // namespace
