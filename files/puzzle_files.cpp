#include "files/puzzle_files.h"

int salva_sudoku() { return 1; }
