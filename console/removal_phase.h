// The removal phase: thins the complete grid in `originale` into the puzzle.
#pragma once

// Runs passes over all 81 cells, each cell emptied only if the puzzle keeps
// one solution, a dot for every cell tried. Between two cells, Enter starts a
// new pass on the complete grid and Esc stops. 1 with the finished puzzle in
// `originale`; 0 when the user stopped with Esc.
int togli_numeri();
