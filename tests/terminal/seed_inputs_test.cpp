// What the platform gives the seed to tell runs apart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

#include "terminal/terminal.h"

namespace {

// The seconds are the calendar's, as time() gives them: read between two
// calls of time(), they lie between the two.
TEST(IngressiDelSeme, TheSecondsAreTheCalendarsAsTimeGivesThem)
{
    const auto prima = static_cast<std::uint32_t>(std::time(nullptr));
    const auto secondi = terminale::orologio_in_secondi();
    const auto dopo = static_cast<std::uint32_t>(std::time(nullptr));
    EXPECT_LE(prima, secondi);
    EXPECT_LE(secondi, dopo + 1); // time() may lag the finer clock by a tick
}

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
