/*
 * Draws 0 to 8 from std::rand, whose sequence std::srand sets.
 */
#include <cstdlib>

#include "engine/sudoku.h"

int estrazione() { return std::rand() % 9; }
