// The puzzle engine: the two grids of the run and everything done to them.
//
// A grid is 81 cells stored column by column: cell (x, y), column x and row y,
// both 0-8, is element x * 9 + y. A cell holds 0 when empty, else its digit.
// The operations work in place on the program-wide grid `originale` (only
// the text layout takes any grid); none allocates.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

using Cella = signed char;
using Griglia = std::array<Cella, 81>;

constexpr int cella(int x, int y) { return x * 9 + y; }

// The working grid: first the complete grid, then the puzzle being thinned.
extern Griglia originale;
// The complete grid, kept as the solution from generation to the end.
extern Griglia completo;

// Empties every cell of both grids.
void inizializza();

// Which groups of eight cells differ between the two grids, as bits 0-10:
// group g is cells 8g to 8g + 7, group 10 is cell 80 alone. 0 when the grids
// are the same.
unsigned gruppi_diversi(const Griglia& a, const Griglia& b);

// 1 when no other cell of the row, column or box of (x, y) in `originale`
// holds the value of (x, y), else 0. Empty cells count too, so on an empty
// cell they give 1 only when it is the one empty cell of its unit.
int controlla_riga(int x, int y);
int controlla_colonna(int x, int y);
int controlla_quadrato(int x, int y);

// The digits that would pass all three checks if put in the empty cell
// (x, y): those no other cell of its row, column or box holds, as bits 1-9.
unsigned cifre_possibili(int x, int y);

// One random draw, reduced to 0-8. The program links the platform generator
// (seeded by the driver); tests link a scripted sequence instead.
int estrazione();

// Fills row 0 of `originale` with a random permutation of 1-9.
void primariga();

// Fills (x, y) and every later cell in reading order by randomised
// backtracking; 1 when that succeeds, 0 (with those cells empty) when the
// earlier cells admit no completion. y = 9 is the end case.
int crea_sudoku(int x, int y);

// The exact, exhaustive count of the completions of the empty cells from
// (x, y) onward in reading order, digits tried in ascending order.
int forza_bruta(int x, int y);

// forza_bruta from the first empty cell: the number of completions of the
// whole grid. Needs at least one empty cell.
int risolvi_sudoku();

// The number of completions of `originale`, counted no further than limite
// (0 or more): min(risolvi_sudoku(), limite), found by a search built for
// speed.
int conta_soluzioni(int limite);

// Whether `originale` has a second solution, where it is known to have one:
// (x, y) empty, and `soluzione` a valid complete grid that is the one
// solution of `originale` with the digit of `soluzione` put back in (x, y).
// 1 when some completion of `originale` puts another digit in (x, y), found
// by a search that stops at the first; 0 when none does, and `soluzione` is
// then the one solution of `originale` too. On any other grid the result
// means nothing.
int altra_soluzione(int x, int y, const Griglia& soluzione);

// 1 when `originale` is a valid complete grid: no cell empty, and no row,
// column or box holding a digit twice. Such a grid is its own one solution.
int completa_e_valida();

// Empties (x, y) and keeps it empty only if the puzzle still has exactly one
// solution: 1 when the cell stays empty; 0, with the grid as it was, when the
// cell was already empty or had to be put back. Where the grid before is
// known to have one solution (a valid complete grid, or the grid the last
// call left), the test is altra_soluzione; on any other grid, the count.
int togli_elemento(int x, int y);

// The same decision taken by conta_soluzioni(2) == 1 on every grid, and by
// the exhaustive count: the references that togli_elemento is measured and
// tested against.
int togli_elemento_per_conteggio(int x, int y);
int togli_elemento_esaustivo(int x, int y);

// A grid as text: a line end, then the nine rows in three bands, each band
// after an empty line, every line closed by `a_capo` (at most two
// characters). A row is 21 characters: per band a space and three cells,
// each its digit or a dot, then a space. The console and the puzzle files
// both draw grids this way, each with its own line end.
struct TestoGriglia {
    std::array<char, 2 + 3 * 2 + 9 * (21 + 2)> caratteri{};
    std::size_t lunghezza = 0;
    [[nodiscard]] std::string_view testo() const { return {caratteri.data(), lunghezza}; }
};
TestoGriglia impagina(const Griglia& griglia, std::string_view a_capo);
