// Grids for tests, written as a person reads them.
#pragma once

#include <string_view>

#include "engine/sudoku.h"

namespace prova {

// A grid from 81 cells in reading order (row by row, each row from column 0),
// a digit or a dot for an empty cell; anything else, such as spaces and line
// ends, is skipped.
constexpr Griglia griglia(std::string_view righe)
{
    Griglia risultato{};
    int letti = 0;
    for (const char c : righe) {
        if (c != '.' && (c < '1' || c > '9'))
            continue;
        risultato[cella(letti % 9, letti / 9)] = c == '.' ? 0 : static_cast<Cella>(c - '0');
        ++letti;
    }
    return risultato;
}

// A complete grid that obeys every rule.
inline constexpr Griglia soluzione_esempio = griglia(
    "197 542 863"
    "524 368 197"
    "836 971 254"
    "463 185 729"
    "719 426 538"
    "285 739 416"
    "351 894 672"
    "678 253 941"
    "942 617 385");

// A puzzle whose only solution is soluzione_esempio.
inline constexpr Griglia schema_esempio = griglia(
    "1.. ..2 ..."
    "5.4 ..8 .97"
    "8.. ..1 ..4"
    "..3 ... .29"
    "7.. .2. ..8"
    "..5 .39 4.."
    "... ... ..."
    "6.. ... .41"
    "... ... 38.");

// 1 when every row, column and box of the grid holds 1-9 once each.
inline bool completa_e_valida(const Griglia& g)
{
    for (int i = 0; i < 9; ++i) {
        unsigned riga = 0, colonna = 0, quadrato = 0;
        for (int j = 0; j < 9; ++j) {
            riga |= 1u << g[cella(j, i)];
            colonna |= 1u << g[cella(i, j)];
            quadrato |= 1u << g[cella(i % 3 * 3 + j % 3, i / 3 * 3 + j / 3)];
        }
        if (riga != 0x3FE || colonna != 0x3FE || quadrato != 0x3FE)
            return false;
    }
    return true;
}

} // namespace prova
