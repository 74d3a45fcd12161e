// One generation scripted from the first draw to the last, with the grids
// it makes: every build must make them from these draws, the 16-bit DOS
// build, whose machine code is its own, as much as the others.
#pragma once

#include <array>

#include "engine/sudoku.h"
#include "tests/support/grids.h"

namespace prova {

// std::mt19937 seeded with 2026, each number % 9: all that primariga and
// crea_sudoku(0, 1) draw.
inline constexpr std::array<int, 140> estrazioni_fisse{
    6, 0, 5, 3, 3, 8, 3, 7, 3, 7, 1, 5, 3, 1, 3, 3, 0, 8, 6, 5, 6, 5, 6, 2, 4, 0, 0, 3, 3, 5, 4, 1, 1, 2, 2,
    8, 4, 1, 1, 1, 6, 5, 0, 8, 8, 4, 3, 8, 2, 4, 3, 2, 6, 4, 2, 0, 6, 3, 6, 2, 8, 5, 7, 7, 5, 6, 0, 5, 8, 4,
    7, 2, 8, 0, 0, 4, 2, 0, 0, 7, 3, 6, 0, 4, 7, 4, 1, 2, 7, 3, 5, 3, 7, 7, 8, 7, 6, 8, 4, 4, 7, 8, 2, 2, 3,
    7, 1, 2, 5, 2, 6, 3, 7, 3, 1, 5, 8, 2, 7, 3, 2, 1, 7, 1, 6, 6, 3, 6, 3, 7, 3, 0, 4, 1, 8, 5, 8, 0, 3, 6};

// The complete grid they make.
inline constexpr Griglia completa_delle_estrazioni = griglia("278 493 165"
                                                             "134 567 289"
                                                             "596 281 734"
                                                             "915 624 873"
                                                             "763 158 942"
                                                             "842 739 516"
                                                             "321 845 697"
                                                             "689 372 451"
                                                             "457 916 328");

// That grid after togli_elemento on every cell once, column by column from
// (0, 0).
inline constexpr Griglia schema_delle_estrazioni = griglia("... ... ..."
                                                           "... ..7 289"
                                                           "... .8. .34"
                                                           "... ... ..."
                                                           "... 15. .4."
                                                           "..2 ..9 516"
                                                           "..1 ... .97"
                                                           "..9 3.. 4.1"
                                                           ".57 ..6 ..8");

} // namespace prova
