#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "console/seed.h"

namespace {

struct Ingressi {
    std::string nome;
    std::uint32_t secondi;
    std::uint32_t fine;
    std::uint32_t processo;
};

// Runs as they meet: one second, one process, one tick apart, and inputs
// that only trade places or differ in their highest bit.
const std::vector<Ingressi> vicini = {
    {"base", 1700000000U, 123456789U, 4242U},
    {"NextSecond", 1700000001U, 123456789U, 4242U},
    {"NextTick", 1700000000U, 123456790U, 4242U},
    {"NextProcess", 1700000000U, 123456789U, 4243U},
    {"TickAndProcessSwapped", 1700000000U, 4242U, 123456789U},
    {"SecondsAndTickSwapped", 123456789U, 1700000000U, 4242U},
    {"TickHighBit", 1700000000U, 123456789U ^ 0x80000000U, 4242U},
    {"ProcessHighBit", 1700000000U, 123456789U, 4242U ^ 0x80000000U},
    {"NoProcess", 1700000000U, 123456789U, 0U},
    {"AllZero", 0U, 0U, 0U},
};

TEST(SemeCasuale, RunsThatDifferInAnyInputGetDifferentSeedsInTheLowHalfToo)
{
    std::set<unsigned> semi;
    // Where unsigned has 16 bits (DOS), only the low half is the seed.
    std::set<std::uint16_t> meta_bassa;
    for (const auto& caso : vicini) {
        const unsigned seme = seme_casuale(caso.secondi, caso.fine, caso.processo);
        EXPECT_TRUE(semi.insert(seme).second) << caso.nome;
        EXPECT_TRUE(meta_bassa.insert(static_cast<std::uint16_t>(seme)).second) << caso.nome;
        EXPECT_EQ(seme_casuale(caso.secondi, caso.fine, caso.processo), seme) << caso.nome;
    }
}

// Consecutive ticks within one second: every seed its own, and each far from
// the one before, about half its bits changed.
TEST(SemeCasuale, NearbyTicksGiveUnrelatedSeeds)
{
    constexpr std::uint32_t quanti = 4096;
    std::set<unsigned> semi;
    long bit_cambiati = 0;
    unsigned prima = seme_casuale(1700000000U, 0, 4242U);
    for (std::uint32_t fine = 0; fine < quanti; ++fine) {
        const unsigned seme = seme_casuale(1700000000U, fine, 4242U);
        semi.insert(seme);
        bit_cambiati += std::popcount(static_cast<std::uint32_t>(seme ^ prima));
        prima = seme;
    }
    EXPECT_EQ(semi.size(), quanti);
    const double media = static_cast<double>(bit_cambiati) / (quanti - 1);
    EXPECT_GT(media, 14.0);
    EXPECT_LT(media, 18.0);
}

} // namespace
