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
    // One draw per activation fixes where its rotation of 1-9 starts.
    Cella cifra = static_cast<Cella>(estrazione() + 1);
    const int x_dopo = x == 8 ? 0 : x + 1;
    const int y_dopo = x == 8 ? y + 1 : y;
    Cella& qui = originale[cella(x, y)];
    for (int k = 0; k < 9; ++k) {
        qui = cifra;
        if (controlla_riga(x, y) && controlla_colonna(x, y) && controlla_quadrato(x, y)
            && crea_sudoku(x_dopo, y_dopo))
            return 1;
        cifra = cifra == 9 ? Cella{1} : static_cast<Cella>(cifra + 1);
    }
    // Every candidate overwrote the one before; only the last has to go.
    qui = 0;
    return 0;
}
