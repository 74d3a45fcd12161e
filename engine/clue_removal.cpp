#include "engine/sudoku.h"

// Whether a clue can go, decided with as little search as the grid allows.
//
// Let the grid have exactly one solution, a valid complete grid S, and
// empty a cell that held d. Every completion that puts d back there is a
// solution of the grid before: S alone. So the emptied grid still has one
// solution exactly when no completion puts another digit in the cell: one
// search that stops at the first completion and never enters the branch of
// d (altra_soluzione), where a count must find S again and then rule out
// everything else.
//
// That holds only where the grid before is known to have one solution, S,
// and no cheap test tells that of an arbitrary grid. So it is a precondition
// of the fast test, checked on every call; where it does not hold, the
// decision falls back to the count. It is known in two cases:
//   - a complete grid whose rows, columns and boxes each hold 1-9 once is
//     its own one solution: the removal starts from one, and starts again
//     from one on Enter;
//   - the grid this function last left after a fast test, kept in
//     `ultima_unica` with its solution: a clue taken away because no other
//     completion exists, or put back, leaves a grid whose one solution is
//     still S. In a removal pass every call after the first finds the grid
//     the call before it left.
// Having one solution, and which, is a property of the grid alone, so what
// is kept stays true whatever is done to `originale` or `completo` later:
// neither is trusted, and a caller that hands over any other grid (a test,
// say) gets the count. The count adds nothing to what is kept, since it
// tells that there is one solution but not which.

namespace {

// The last grid left with exactly one solution, and that solution. It starts
// as the empty grid, which has no clue to take away, so that no call uses
// it before a real one is kept.
Griglia ultima_unica{};
Griglia sua_soluzione{};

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

// Each unit's digits as bits 1-9 fill all nine.
int completa_e_valida()
{
    for (int i = 0; i < 9; ++i) {
        unsigned riga = 0;
        unsigned colonna = 0;
        unsigned quadrato = 0;
        for (int j = 0; j < 9; ++j) {
            riga |= 1u << (originale[cella(j, i)] & 15);
            colonna |= 1u << (originale[cella(i, j)] & 15);
            quadrato |= 1u << (originale[cella(i % 3 * 3 + j % 3, i / 3 * 3 + j / 3)] & 15);
        }
        if (riga != 0x3FE || colonna != 0x3FE || quadrato != 0x3FE)
            return 0;
    }
    return 1;
}

int togli_elemento(int x, int y)
{
    if (gruppi_diversi(originale, ultima_unica) != 0) {
        if (!completa_e_valida())
            return togli_elemento_per_conteggio(x, y);
        sua_soluzione = originale;
    }
    const int tolta = togli_se(x, y, [x, y] { return altra_soluzione(x, y, sua_soluzione) == 0; });
    ultima_unica = originale;
    return tolta;
}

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
