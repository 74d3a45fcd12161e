#include <array>

#include "engine/sudoku.h"

namespace {

// The digit after each in the rotation 1-9, 9 followed by 1.
constexpr std::array<Cella, 10> seguente = {0, 2, 3, 4, 5, 6, 7, 8, 9, 1};

} // namespace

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
    const auto prima = static_cast<Cella>(estrazione() + 1);
    const int x_dopo = x == 8 ? 0 : x + 1;
    const int y_dopo = x == 8 ? y + 1 : y;
    Cella cifra = prima;
    do {
        Cella& qui = originale[cella(x, y)];
        qui = cifra;
        if (controlla_riga(x, y) && controlla_colonna(x, y) && controlla_quadrato(x, y)
            && crea_sudoku(x_dopo, y_dopo))
            return 1;
        qui = 0;
        cifra = seguente[cifra];
    } while (cifra != prima);
    return 0;
}
