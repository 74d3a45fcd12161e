// Grids for the engine's tables: complete grids thinned at random.
#pragma once

#include <algorithm>
#include <random>

#include "engine/sudoku.h"
#include "tests/support/grids.h"

namespace prova {

// A complete grid of the seed with 25 to 48 cells emptied at random; every
// third one has a clue changed to another digit, which mostly leaves no
// completion and sometimes repeats a digit among the clues. `completa`, when
// given, receives the complete grid it came from.
inline Griglia diradata(unsigned seme, Griglia* completa = nullptr)
{
    std::mt19937 caso(seme);
    Griglia g = mescolata(caso);
    if (completa != nullptr)
        *completa = g;
    const int da_togliere = 25 + static_cast<int>(seme % 24);
    for (int tolte = 0; tolte < da_togliere;) {
        Cella& c = g[caso() % 81];
        if (c != 0) {
            c = 0;
            ++tolte;
        }
    }
    if (seme % 3 == 0) {
        Cella* indizio = std::find_if(g.begin(), g.end(), [](Cella c) { return c != 0; });
        *indizio = static_cast<Cella>(*indizio % 9 + 1);
    }
    return g;
}

} // namespace prova
