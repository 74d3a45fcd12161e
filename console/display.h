// The drawing of the working grid on the console.
#pragma once

#include "engine/sudoku.h"

// The 203 characters that draw a grid: two line feeds, then the rows in
// bands of three, each band after an empty line, a dot for an empty cell.
TestoGriglia disegno_sudoku(const Griglia& griglia);

// Draws `originale` on standard output.
void stampa_sudoku();
