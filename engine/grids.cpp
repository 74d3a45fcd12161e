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

int prima_diversa(const Griglia& a, const Griglia& b, int da)
{
    for (; da % 8 != 0 && da < 81; ++da)
        if (a[da] != b[da])
            return da;
    // Eight cells at a time up to the eight that differ.
    for (; da + 8 <= 81 && otto_celle(a, da) == otto_celle(b, da); da += 8) {
    }
    for (; da < 81; ++da)
        if (a[da] != b[da])
            return da;
    return 81;
}
