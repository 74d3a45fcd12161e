#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "leggisudoku/read_ahead.h"

namespace {

// Counts on each side of a batch of hand-overs, and none at all, with a
// reader that now and then falls behind: every element handed over once, in
// order, in the calling thread, and the call returns.
TEST(LeggendoAvanti, HandsEveryElementOverInOrderInTheCallingThread)
{
    for (const std::size_t quanti : {0, 1, 63, 64, 65, 1000}) {
        std::vector<int> elementi(quanti);
        std::iota(elementi.begin(), elementi.end(), 0);
        std::vector<std::string> trattati;
        bool sempre_qui = true;
        const auto qui = std::this_thread::get_id();
        leggendo_avanti(
            std::span<const int>(elementi),
            [](int e) {
                if (e % 97 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                return std::to_string(e);
            },
            [&](std::string letto) {
                sempre_qui = sempre_qui && std::this_thread::get_id() == qui;
                trattati.push_back(std::move(letto));
            });
        std::vector<std::string> attesi;
        for (const int e : elementi)
            attesi.push_back(std::to_string(e));
        EXPECT_EQ(trattati, attesi) << quanti << " elements";
        EXPECT_TRUE(sempre_qui) << quanti << " elements";
    }
}

} // namespace
