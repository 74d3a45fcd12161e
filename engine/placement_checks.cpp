#include "engine/sudoku.h"

// The one rule behind all three checks: the value of (x, y) may appear once
// among the nine cells of the unit, the cell itself included.

int controlla_riga(int x, int y)
{
    const Cella valore = originale[cella(x, y)];
    int uguali = 0;
    for (int i = 0; i < 9; ++i)
        if (originale[cella(i, y)] == valore)
            ++uguali;
    return uguali == 1 ? 1 : 0;
}

int controlla_colonna(int x, int y)
{
    const Cella valore = originale[cella(x, y)];
    int uguali = 0;
    for (int j = 0; j < 9; ++j)
        if (originale[cella(x, j)] == valore)
            ++uguali;
    return uguali == 1 ? 1 : 0;
}

int controlla_quadrato(int x, int y)
{
    const Cella valore = originale[cella(x, y)];
    const int x0 = x / 3 * 3;
    const int y0 = y / 3 * 3;
    int uguali = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (originale[cella(x0 + i, y0 + j)] == valore)
                ++uguali;
    return uguali == 1 ? 1 : 0;
}

unsigned cifre_possibili(int x, int y)
{
    // The digits the cell's row, column and box hold, as bits 1-9. The cell
    // itself is empty, and an empty cell's 0 lands on bit 0, which no digit
    // has.
    const int x0 = x / 3 * 3;
    const int y0 = y / 3 * 3;
    unsigned presenti = 0;
    for (int i = 0; i < 9; ++i) {
        presenti |= 1u << originale[cella(i, y)];
        presenti |= 1u << originale[cella(x, i)];
        presenti |= 1u << originale[cella(x0 + i % 3, y0 + i / 3)];
    }
    return ~presenti & 0x3FEu;
}
