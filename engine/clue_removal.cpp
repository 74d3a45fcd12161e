#include "engine/sudoku.h"

// Whether a clue can go, decided with as little search as the grid allows.
//
// Let the grid hold exactly one completion, a valid complete grid, and empty
// a cell that held d. Every completion that puts d back there is a
// completion of the grid before: there is just that one. So the emptied
// grid has exactly one solution when no completion puts another digit in the
// cell, which is one search for a single completion that never enters the
// branch of d (`altra_soluzione`), where a count must find the known
// solution and then rule out every other.
//
// That rests on the grid before being known to have one solution, and
// nothing cheap tells that of an arbitrary grid. So it is a precondition
// checked on every call, and where it does not hold the decision falls back
// to the count. The fact is known in two cases, both cheap to check:
//   - a complete grid whose rows, columns and boxes each hold 1-9 once is
//     its own one solution: the removal starts from one, and starts again
//     from one on Enter;
//   - the grid this function last left when it knew the one solution, kept
//     in `ultima_unica`: a clue taken away by the fast test, or put back,
//     leaves a grid with that same one solution. In a removal pass, every
//     call after the first finds the grid the call before it left.
// Having one solution is a property of the grid alone, so a kept grid stays
// true whatever the program does to `originale` or `completo` afterwards;
// neither grid needs to be trusted. The count never adds a grid: a grid it
// finds unique may repeat a clue, and then putting a digit back can leave no
// solution at all.

namespace {

// The last grid left with exactly one solution, a valid complete grid. It
// starts as the empty grid, which has no clue to take away, so no call finds
// it before a real one is kept.
Griglia ultima_unica{};
Griglia sua_soluzione{};

// 1 when the grid has no empty cell and no unit holds a digit twice.
int completa_e_valida()
{
    for (const Cella valore : originale)
        if (valore == 0)
            return 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (!controlla_riga(x, y) || !controlla_colonna(x, y) || !controlla_quadrato(x, y))
                return 0;
    return 1;
}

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
    if (unica(valore))
        return 1;
    casella = valore;
    return 0;
}

} // namespace

int togli_elemento(int x, int y)
{
    if (prima_diversa(originale, ultima_unica, 0) < 81) {
        if (!completa_e_valida())
            return togli_elemento_per_conteggio(x, y);
        sua_soluzione = originale;
    }
    const int tolta =
        togli_se(x, y, [x, y](Cella valore) { return altra_soluzione(x, y, valore, sua_soluzione) == 0; });
    ultima_unica = originale;
    return tolta;
}

int togli_elemento_per_conteggio(int x, int y)
{
    // Whether the count is exactly 1 is known as soon as a second
    // completion turns up, so the count need not go past 2.
    return togli_se(x, y, [](Cella) { return conta_soluzioni(2) == 1; });
}

int togli_elemento_esaustivo(int x, int y)
{
    return togli_se(x, y, [](Cella) { return risolvi_sudoku() == 1; });
}
