#include "console/seed.h"

namespace {

// MurmurHash3's finalizer: each input bit changes about half the bits of the
// result, and no two inputs give the same result. 32-bit arithmetic only, so
// that a 16-bit processor needs nothing more than its multiplication.
std::uint32_t rimescola(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x85EBCA6BU;
    x ^= x >> 13;
    x *= 0xC2B2AE35U;
    x ^= x >> 16;
    return x;
}

} // namespace

unsigned seme_casuale(std::uint32_t secondi, std::uint32_t fine, std::uint32_t processo)
{
    // One input at a time: with the other two fixed, each step keeps
    // different values of the third apart.
    std::uint32_t seme = rimescola(secondi);
    seme = rimescola(seme + fine);
    seme = rimescola(seme + processo);
    // Where unsigned has 16 bits, its half of the seed still depends on every
    // input bit: the finalizer's last step folds the high half into it.
    return static_cast<unsigned>(seme);
}
