// The printable page: puzzles and their solutions laid out for A4 paper.
#pragma once

#include <span>
#include <string>

#include "engine/rating.h"

// One stored pair as the page shows it: its number, both grids in the
// engine's layout, and the puzzle's level.
struct SchemaDaStampare {
    int numero;
    Griglia schema;
    Griglia soluzione;
    Livello livello;
};

// One self-contained HTML page (no script, nothing from outside) for these
// pairs in this order: A4, four puzzles a sheet captioned "Schema NNNN" with
// the level, then the solutions captioned "Soluzione NNNN" on sheets of their
// own. Every grid is a table of the same size with its caption above it, and
// none is split across two sheets.
std::string pagina_html(std::span<const SchemaDaStampare> schemi);
