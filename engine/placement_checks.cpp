#include "engine/sudoku.h"

namespace {

// The one rule behind all three checks: the value of (x, y) may appear once
// among the nine cells of the unit, the cell itself included.
int unica_nell_unita(int x, int y, int x0, int y0, int larghezza, int altezza)
{
    const Cella valore = originale[cella(x, y)];
    int uguali = 0;
    for (int i = x0; i < x0 + larghezza; ++i)
        for (int j = y0; j < y0 + altezza; ++j)
            if (originale[cella(i, j)] == valore)
                ++uguali;
    return uguali < 2 ? 1 : 0;
}

} // namespace

int controlla_riga(int x, int y) { return unica_nell_unita(x, y, 0, y, 9, 1); }

int controlla_colonna(int x, int y) { return unica_nell_unita(x, y, x, 0, 1, 9); }

int controlla_quadrato(int x, int y) { return unica_nell_unita(x, y, x / 3 * 3, y / 3 * 3, 3, 3); }
