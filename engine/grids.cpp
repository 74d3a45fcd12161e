#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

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

// The ten groups of eight compared one after the other, written out by the
// compiler rather than looped over: each is then a load, a compare and an
// or, with no counter and no shift by a variable.
template <std::size_t... gruppi>
unsigned diversi_fra(const Griglia& a, const Griglia& b, std::index_sequence<gruppi...> /*gruppi*/)
{
    return ((otto_celle(a, 8 * gruppi) != otto_celle(b, 8 * gruppi) ? 1u << gruppi : 0u) | ...);
}

} // namespace

unsigned gruppi_diversi(const Griglia& a, const Griglia& b)
{
    // No early way out: where grids differ is as good as random, and a
    // mispredicted jump costs more than the words left to compare.
    return diversi_fra(a, b, std::make_index_sequence<10>{}) | (a[80] != b[80] ? 1u : 0u) << 10;
}
