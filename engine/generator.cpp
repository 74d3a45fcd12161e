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
    const int inizio = estrazione();
    const int x_dopo = (x + 1) % 9;
    const int y_dopo = x == 8 ? y + 1 : y;
    const int qui = cella(x, y);
    for (int k = 0; k < 9; ++k) {
        originale[qui] = static_cast<Cella>((inizio + k) % 9 + 1);
        if (controlla_riga(x, y) && controlla_colonna(x, y) && controlla_quadrato(x, y)
            && crea_sudoku(x_dopo, y_dopo))
            return 1;
        originale[qui] = 0;
    }
    return 0;
}
