// The pseudo-terminal runner held to the same limits: past the cap of what
// the terminal shows, or the time limit, the job is killed and the test
// fails, saying which.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>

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
    ::testing::TestPartResultArray fallimenti;
    prova::ProgrammaInTerminale::Fine fine;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercettore(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &fallimenti);
        // Declared after the interceptor, so destroyed before it: a failure this thread reports
        // while the runner is torn down is counted too.
        prova::ProgrammaInTerminale programma(cartella.percorso(), avvio);
        // The silent child has to run out its 300 ms; for the printing ones 120 s is far more than
        // 100000 bytes take, so the cap comes first.
        fine = programma.attendi_fine(caso.troppa_uscita ? 120s : 300ms);
        // Checked while failures are still intercepted: too much kept text would add a second
        // failure, which the count of one below then catches.
        EXPECT_LE(programma.uscita().size(), 100000u);
    }
    // Ends the test unless there is exactly one, since asking an empty array for result 0 would
    // abort the program.
    ASSERT_EQ(fallimenti.size(), 1);
    const std::string detto = fallimenti.GetTestPartResult(0).message();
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
