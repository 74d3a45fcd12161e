// The puzzle file pair: data/gameNNNN.sdk and data/soluNNNN.sdk.
#pragma once

// Stores the puzzle in `originale` and its solution in `completo` under the
// first free number. 1 when both files are in place; 0 when they could not be
// written, after saying why on standard error.
int salva_sudoku();
