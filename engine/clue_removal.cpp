#include "engine/sudoku.h"

// The removal's two reference decisions, each a count asked after the clue
// is taken away. togli_elemento (engine/removal_decision.cpp) must take the
// same decision as they do on every grid.

namespace {

// Empties (x, y) and keeps it so when `unica` finds the puzzle still has
// exactly one solution; puts the digit back otherwise.
template <typename Unica>
int togli_se(int x, int y, Unica unica)
{
    Cella& casella = originale[cella(x, y)];
    if (casella == 0)
        return 0;
    const Cella valore = casella;
    casella = 0;
    if (unica())
        return 1;
    casella = valore;
    return 0;
}

} // namespace

int togli_elemento_per_conteggio(int x, int y)
{
    // Whether the count is exactly 1 is known as soon as a second
    // completion turns up, so the count need not go past 2.
    return togli_se(x, y, [] { return conta_soluzioni(2) == 1; });
}

int togli_elemento_esaustivo(int x, int y)
{
    return togli_se(x, y, [] { return risolvi_sudoku() == 1; });
}
