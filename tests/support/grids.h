// Grids for tests, written as a person reads them.
#pragma once

#include <array>
#include <random>
#include <string_view>
#include <utility>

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
        risultato[cella(letti % 9, letti / 9)] = c == '.' ? Cella{0} : static_cast<Cella>(c - '0');
        ++letti;
    }
    return risultato;
}

// A complete grid that obeys every rule.
inline constexpr Griglia soluzione_esempio = griglia("197 542 863"
                                                     "524 368 197"
                                                     "836 971 254"
                                                     "463 185 729"
                                                     "719 426 538"
                                                     "285 739 416"
                                                     "351 894 672"
                                                     "678 253 941"
                                                     "942 617 385");

// A puzzle whose only solution is soluzione_esempio.
inline constexpr Griglia schema_esempio = griglia("1.. ..2 ..."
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

// A complete grid drawn from a generator whose sequence the standard fixes,
// so that the grids, and what the exhaustive count costs on them, are the
// same on every platform: the example solution with its digits renamed, its
// bands, stacks, rows and columns shuffled, and maybe transposed.
inline Griglia mescolata(std::mt19937& caso)
{
    const auto fino_a = [&caso](int n) { return static_cast<int>(caso() % static_cast<unsigned>(n)); };
    const auto permutazione = [&fino_a](int n) {
        std::array<int, 9> p{0, 1, 2, 3, 4, 5, 6, 7, 8};
        for (int i = n - 1; i > 0; --i)
            std::swap(p[i], p[fino_a(i + 1)]);
        return p;
    };
    const auto cifre = permutazione(9);
    const auto linee = [&permutazione] {
        const auto gruppi = permutazione(3);
        std::array<int, 9> l{};
        for (int gruppo = 0; gruppo < 3; ++gruppo) {
            const auto dentro = permutazione(3);
            for (int i = 0; i < 3; ++i)
                l[gruppo * 3 + i] = gruppi[gruppo] * 3 + dentro[i];
        }
        return l;
    };
    const auto colonne = linee();
    const auto righe = linee();
    const bool trasposta = fino_a(2) == 1;
    Griglia g{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const int da = trasposta ? cella(righe[y], colonne[x]) : cella(colonne[x], righe[y]);
            g[cella(x, y)] = static_cast<Cella>(cifre[prova::soluzione_esempio[da] - 1] + 1);
        }
    return g;
}

} // namespace prova
