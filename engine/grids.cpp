#include <bit>
#include <cstdint>

#include "engine/sudoku.h"

Griglia originale{};
Griglia completo{};

void inizializza()
{
    originale.fill(0);
    completo.fill(0);
}

namespace {

// Cells da to da + 7 as one word, which the compiler reads in one load.
std::uint64_t otto_celle(const Griglia& griglia, int da)
{
    std::array<Cella, 8> pezzo{};
    for (int i = 0; i < 8; ++i)
        pezzo[i] = griglia[da + i];
    return std::bit_cast<std::uint64_t>(pezzo);
}

} // namespace

unsigned gruppi_diversi(const Griglia& a, const Griglia& b)
{
    // No early way out: where grids differ is as good as random, and a
    // mispredicted jump costs more than the words left to compare.
    unsigned diversi = 0;
    for (int gruppo = 0; gruppo < 10; ++gruppo)
        diversi |= (otto_celle(a, 8 * gruppo) != otto_celle(b, 8 * gruppo) ? 1u : 0u) << gruppo;
    return diversi | (a[80] != b[80] ? 1u : 0u) << 10;
}
