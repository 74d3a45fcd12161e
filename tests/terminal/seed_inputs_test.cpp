// What the platform gives the seed to tell runs apart.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "terminal/seed_inputs.h"

namespace {

// Runs a few milliseconds apart must read different clocks: where processes
// have no numbers (DOS), the clock alone tells one run from the next.
TEST(IngressiDelSeme, TheFineClockMovesWithinMilliseconds)
{
    const auto prima = terminale::orologio_fine();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(terminale::orologio_fine(), prima);
}

// Runs side by side differ by it.
TEST(IngressiDelSeme, TheProcessHasANumber) { EXPECT_NE(terminale::numero_processo(), 0U); }

} // namespace
