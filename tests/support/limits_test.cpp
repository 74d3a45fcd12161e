// The limits of the tests' own runners: a child that prints without end is
// ended at the cap, keeping no more than the cap and leaving nothing on
// disk; one that never ends is ended at the time limit; either way the test
// fails, saying which.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "tests/support/captured_output.h"
#include "tests/support/caught_failures.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// This test process's temporary directories now, and the bytes in those
// that were not there `prima`: what its runners leave on disk. Those of the
// tests running beside it, which may be running the same endless child,
// are theirs to count.
std::set<fs::path> cartelle_di_prova()
{
    std::set<fs::path> cartelle;
    for (const auto& voce : fs::directory_iterator(fs::temp_directory_path()))
        if (voce.path().filename().string().starts_with(prova::inizio_dei_nomi_temporanei()))
            cartelle.insert(voce.path());
    return cartelle;
}

std::uintmax_t byte_lasciati(const std::set<fs::path>& prima)
{
    std::uintmax_t byte = 0;
    for (const auto& cartella : cartelle_di_prova()) {
        if (prima.contains(cartella))
            continue;
        std::error_code errore;
        for (fs::recursive_directory_iterator voce(cartella, errore), fine; !errore && voce != fine;
             voce.increment(errore))
            if (voce->is_regular_file(errore))
                byte += voce->file_size(errore);
    }
    return byte;
}

struct Caso {
    const char* modo;
    bool troppa_uscita; // ended at the cap (else at the time limit)
    bool sugli_errori;  // the stream that passes it
};

void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.modo; }

class FiglioSenzaFine : public ::testing::TestWithParam<Caso> {};

TEST_P(FiglioSenzaFine, IsEndedAtTheCapOrTheTimeLimitAndTheTestFailsSayingSo)
{
    const auto& caso = GetParam();
    const prova::CartellaTemporanea cartella;
    const auto prima = cartelle_di_prova();
    // A time limit far off for those the cap ends: ended by it, they were
    // ended quickly.
    const prova::Limiti limiti{.tempo = caso.troppa_uscita ? 120s : 300ms, .byte = 100000};
    prova::Esito esito;
    const auto detti = prova::fallimenti_di([&] {
        esito =
            prova::esegui_comando({CREASUDOKU_FIGLIO_SENZA_FINE, caso.modo}, cartella.percorso(), {}, limiti);
    });
    ASSERT_EQ(detti.size(), 1u) << ::testing::PrintToString(detti);
    const std::string& detto = detti.front();
    EXPECT_EQ(esito.troppa_uscita, caso.troppa_uscita);
    EXPECT_EQ(esito.scaduto, !caso.troppa_uscita);
    EXPECT_EQ(esito.stato, -1);
    if (caso.troppa_uscita) {
        EXPECT_NE(detto.find("output passed 100000 bytes: child ended"), std::string::npos) << detto;
        // The cap's worth, as text: without the CR of each CR LF on Windows.
        const std::string& tenuto = caso.sugli_errori ? esito.errori : esito.uscita;
        EXPECT_LE(tenuto.size(), 100000u);
        EXPECT_GT(tenuto.size(), 90000u);
        EXPECT_NE(tenuto.find("Provo un'altra strada\n"), std::string::npos);
    } else {
        EXPECT_NE(detto.find("time limit passed: child ended after 300 ms"), std::string::npos) << detto;
    }
    EXPECT_LT(byte_lasciati(prima), 100000u);
}

INSTANTIATE_TEST_SUITE_P(Casi, FiglioSenzaFine,
                         ::testing::Values(Caso{"uscita", true, false}, Caso{"errori", true, true},
                                           Caso{"aspetta", false, false}),
                         [](const auto& info) { return std::string(info.param.modo); });

TEST(FiglioSenzaFine, ATimeLimitTheTestWaitsForIsNoFailure)
{
    const prova::CartellaTemporanea cartella;
    const auto esito = prova::esegui_comando({CREASUDOKU_FIGLIO_SENZA_FINE, "aspetta"}, cartella.percorso(),
                                             {}, prova::Limiti{.tempo = 100ms, .scadenza_attesa = true});
    EXPECT_TRUE(esito.scaduto);
}

// The code under test prints inside the test program: past the cap or the
// time limit, the test program ends, saying which.
TEST(UscitaCatturata, KeepsWhatIsPrinted)
{
    prova::UscitaCatturata uscita;
    std::printf("uno\n");
    std::fputs("due\n", stdout);
    EXPECT_EQ(uscita.testo(), "uno\ndue\n");
}

TEST(UscitaCatturataDeathTest, EndsTheTestProgramPastTheCap)
{
    EXPECT_EXIT(
        {
            const prova::UscitaCatturata uscita(120s, 100000);
            for (;;)
                std::fputs("\n\nSta bene. Provo un'altra strada\n", stdout);
        },
        ::testing::ExitedWithCode(1), "output passed 100000 bytes");
}

TEST(UscitaCatturataDeathTest, EndsTheTestProgramPastTheTimeLimit)
{
    EXPECT_EXIT(
        {
            const prova::UscitaCatturata uscita(100ms);
            for (;;)
                std::this_thread::sleep_for(1h);
        },
        ::testing::ExitedWithCode(1), "time limit passed");
}

} // namespace
