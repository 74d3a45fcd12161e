// How hard a puzzle is, in four levels.
#pragma once

#include <string_view>

#include "engine/sudoku.h"

// The hardest family of techniques a solver that never guesses needs, the simplest tried first.
//   semplice:   the one digit left to a cell (naked single) alone;
//   facile:     also the one place left to a digit in a row, a column or a
//               box (hidden single);
//   intermedio: also two cells of a unit left the same two digits (naked
//               pair), two digits of a unit left the same two cells (hidden
//               pair), a digit of a box confined to one line of it (pointing)
//               and a digit of a line confined to one box (box/line
//               reduction);
//   esperto:    none of these solves it: a guess is needed. So is every grid
//               with no solution or more than one, a digit twice in a unit
//               or a cell outside 0-9.
enum class Livello { semplice, facile, intermedio, esperto };

// The level of the grid (a cell 0 when empty, else its digit). Pure; no heap.
Livello livello(const Griglia& schema);

// "semplice", "facile", "intermedio", "esperto".
std::string_view nome_livello(Livello livello);
