#include "console/display.h"

#include <algorithm>
#include <cstdio>

TestoGriglia disegno_sudoku(const Griglia& griglia)
{
    // One more line feed than a puzzle file has before its first row: the
    // rows' line ends are one byte each, so it has room to spare.
    const TestoGriglia righe = impagina(griglia, "\n");
    TestoGriglia disegno;
    disegno.caratteri[0] = '\n';
    std::copy_n(righe.caratteri.begin(), righe.lunghezza, disegno.caratteri.begin() + 1);
    disegno.lunghezza = righe.lunghezza + 1;
    return disegno;
}

void stampa_sudoku()
{
    // The drawing is shorter than its room, whose rest is zeros.
    const TestoGriglia disegno = disegno_sudoku(originale);
    std::fputs(disegno.caratteri.data(), stdout);
}
