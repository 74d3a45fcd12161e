// A stored pair read back: the grids from the bytes of its two files, and
// the checks that make them a puzzle and its one solution. No disk here:
// the caller reads the bytes (files/stored_files.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rating.h"
#include "engine/sudoku.h"
#include "files/puzzle_files.h"

// The size of every .sdk file the program writes.
inline constexpr std::size_t lunghezza_sdk = 215;

// The grid an .sdk file holds, or why it holds none.
struct GrigliaLetta {
    Griglia griglia{};
    std::string difetto; // empty when the bytes are a grid; else what is wrong, in Italian
};

// The grid from a file whose first bytes, 216 or all of them when fewer,
// are `byte`: exactly the 215 bytes that contenuto_sdk gives for it, a dot
// only in a puzzle. What was read decides, not the size the system gives,
// which some file systems give as 0.
GrigliaLetta griglia_da_sdk(std::string_view byte, Ruolo ruolo);

// What is wrong with a pair, and in which of its files.
struct DifettoDellaCoppia {
    Ruolo ruolo;
    std::string testo; // in Italian
};

// Why `schema` and `soluzione` are not a puzzle with its one solution: the
// solution a valid complete grid, each digit of the puzzle the solution's in
// the same cell, and no other solution. Nothing when they are. `livello` is
// the puzzle's level as livello() gives it: below esperto, techniques that
// hold in every solution complete the puzzle, so it has no other, and only
// an esperto puzzle's solutions are counted, on `originale`.
std::optional<DifettoDellaCoppia> difetto_della_coppia(const Griglia& schema, const Griglia& soluzione,
                                                       Livello livello);
