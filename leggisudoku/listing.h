// A pair as one line of the listing.
#pragma once

#include <string>

#include "engine/rating.h"

// The 81-character form that other Sudoku programs read: the cells row by
// row, top to bottom, each its digit or '.' when empty.
std::string in_81_caratteri(const Griglia& griglia);

// The pair's number in four digits, as in its files' names: 0007.
std::string numero_in_quattro_cifre(int numero);

// "NNNN PUZZLE SOLUTION CLUES LEVEL", without a line end: the number, the
// two grids in the 81-character form, the puzzle's digits and its level.
std::string riga_di_elenco(int numero, const Griglia& schema, const Griglia& soluzione, Livello livello);
