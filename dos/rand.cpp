// The pseudo-random generator of the classic 16-bit DOS C compilers, so
// that a seed draws on DOS what it drew there: 32 bits of state, each draw
// the bits 16 to 30 of the next state, from 0 to 32767. (The host's
// <cstdlib>, whose declarations this build uses, says RAND_MAX is larger;
// nothing of the program reads it.)
#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t stato = 1;

} // namespace

void srand(unsigned seme) { stato = seme; }

int rand()
{
    stato = stato * 22695477U + 1U;
    return static_cast<int>((stato >> 16) & 0x7FFFU);
}
