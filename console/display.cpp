#include "console/display.h"

#include <cstdio>

std::string disegno_sudoku(const Griglia& griglia)
{
    // One more line feed than a puzzle file has before its first row.
    std::string disegno = "\n";
    disegno += impagina(griglia, "\n").testo();
    return disegno;
}

void stampa_sudoku()
{
    const std::string disegno = disegno_sudoku(originale);
    std::printf("%s", disegno.c_str());
}
