// The pseudo-terminal runner held to the same limits: past the cap of what
// the terminal shows, or the time limit, the job is killed and the test
// fails, saying which.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/caught_failures.h"
#include "tests/support/run_in_pty.h"
#include "tests/support/run_program.h"

namespace {

using namespace std::chrono_literals;

struct Caso {
    const char* modo;
    bool troppa_uscita; // ended at the cap (else at the time limit)
    const char* detto;
};

void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.modo; }

class FiglioSenzaFineSulTerminale : public ::testing::TestWithParam<Caso> {};

TEST_P(FiglioSenzaFineSulTerminale, IsEndedAtTheCapOrTheTimeLimitAndTheTestFailsSayingSo)
{
    const auto& caso = GetParam();
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale::Avvio avvio;
    avvio.eseguibile = CREASUDOKU_FIGLIO_SENZA_FINE;
    avvio.argomenti = {caso.modo};
    avvio.byte = 100000;
    prova::ProgrammaInTerminale::Fine fine;
    std::size_t tenuti = 0;
    const auto detti = prova::fallimenti_di([&] {
        prova::ProgrammaInTerminale programma(cartella.percorso(), avvio);
        fine = programma.attendi_fine(caso.troppa_uscita ? 120s : 300ms);
        tenuti = programma.uscita().size();
    });
    ASSERT_EQ(detti.size(), 1u) << ::testing::PrintToString(detti);
    const std::string& detto = detti.front();
    EXPECT_LE(tenuti, 100000u);
    EXPECT_NE(detto.find(caso.detto), std::string::npos) << detto;
    EXPECT_EQ(fine.troppa_uscita, caso.troppa_uscita);
    EXPECT_EQ(fine.scaduto, !caso.troppa_uscita);
}

// Both streams of the child show on the one terminal, so `errori` meets the same cap and message
// as `uscita`.
INSTANTIATE_TEST_SUITE_P(Casi, FiglioSenzaFineSulTerminale,
                         ::testing::Values(Caso{"uscita", true, "output passed 100000 bytes: child ended"},
                                           Caso{"errori", true, "output passed 100000 bytes: child ended"},
                                           Caso{"aspetta", false,
                                                "time limit passed: child ended after 300 ms"}),
                         [](const auto& info) { return std::string(info.param.modo); });

} // namespace
