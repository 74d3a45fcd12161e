#include <bit>

#include "engine/sudoku.h"

void primariga()
{
    for (Cella cifra = 1; cifra <= 9; ++cifra) {
        int colonna = estrazione();
        while (originale[cella(colonna, 0)] != 0)
            colonna = estrazione();
        originale[cella(colonna, 0)] = cifra;
    }
}

int crea_sudoku(int x, int y)
{
    if (y == 9)
        return 1;
    // One draw per activation fixes where its rotation of 1-9 starts; the
    // rotation ends where it began.
    const int prima = estrazione() + 1;
    const int x_dopo = x == 8 ? 0 : x + 1;
    const int y_dopo = x == 8 ? y + 1 : y;
    Cella& qui = originale[cella(x, y)];
    qui = 0;
    // The cells before this one stay as they are while it tries its digits,
    // so the digits that pass the checks here are known at once: trying only
    // those, in the rotation's order, skips the rest unseen. Bit k of
    // `in_ordine` is the k-th digit of the rotation.
    const unsigned possibili = cifre_possibili(x, y);
    for (unsigned in_ordine = (possibili >> prima | possibili << (9 - prima)) & 0x1FFu; in_ordine != 0;
         in_ordine &= in_ordine - 1) {
        const int cifra = prima + std::countr_zero(in_ordine);
        qui = static_cast<Cella>(cifra > 9 ? cifra - 9 : cifra);
        if (crea_sudoku(x_dopo, y_dopo))
            return 1;
    }
    qui = 0;
    return 0;
}
