/*
 * Counts the completions of `originale` by trying 1 to 9 in each empty cell, row by row, with no
 * upper limit, and leaves the grid as it found it.
 */
#include "engine/sudoku.h"

int forza_bruta(int x, int y)
{
    if (y == 9)
        return 1;
    const int x_dopo = (x + 1) % 9;
    const int y_dopo = x == 8 ? y + 1 : y;
    Cella& casella = originale[cella(x, y)];
    if (casella != 0)
        return forza_bruta(x_dopo, y_dopo);
    int somma = 0;
    for (Cella cifra = 1; cifra <= 9; ++cifra) {
        casella = cifra;
        if (controlla_riga(x, y) && controlla_colonna(x, y) && controlla_quadrato(x, y))
            somma += forza_bruta(x_dopo, y_dopo);
    }
    // Emptied again, or the digits tried in earlier cells would be checked against this one.
    casella = 0;
    return somma;
}

int risolvi_sudoku()
{
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (originale[cella(x, y)] == 0)
                return forza_bruta(x, y);
    // No cell is empty: the grid is its own one completion.
    return forza_bruta(0, 9);
}
