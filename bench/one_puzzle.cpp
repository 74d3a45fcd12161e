/*
 * Makes one puzzle in the engine's global grids, overwriting whatever the previous call left
 * there.
 */
#include "bench/one_puzzle.h"

#include <cstdlib>

#include "engine/sudoku.h"

int puzzle(unsigned seme, Togli togli)
{
    std::srand(seme);
    inizializza();
    primariga();
    crea_sudoku(0, 1);
    completo = originale;
    const int x0 = estrazione();
    const int y0 = estrazione();
    int tolti = 0;
    // The remainder wraps: from x0 = 7 the columns go 7, 8, 0 to 6.
    for (int i = x0; i < x0 + 9; ++i)
        for (int j = y0; j < y0 + 9; ++j)
            tolti += togli(i % 9, j % 9);
    return tolti;
}
