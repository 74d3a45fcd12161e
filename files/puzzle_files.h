// The puzzle file pair: data/gameNNNN.sdk and data/soluNNNN.sdk.
#pragma once

#include <filesystem>
#include <string>

#include "engine/sudoku.h"

// Stores the puzzle in `originale` and its solution in `completo` under the
// first free number in the directory `data` below the working directory.
// 1 when both files are in place and on the disk; 0, after saying why in one
// line on standard error, when they could not be written, or when they were
// but may not have reached the disk yet.
int salva_sudoku();

// The bytes of an .sdk file: the grid as text with CR LF line ends, 215 bytes.
TestoGriglia contenuto_sdk(const Griglia& griglia);

// The names of the pair with this number (0-9999) in `cartella`, such as
// data/game0003.sdk and data/solu0003.sdk, with the platform's separator.
std::filesystem::path nome_schema(const std::filesystem::path& cartella, int numero);
std::filesystem::path nome_soluzione(const std::filesystem::path& cartella, int numero);

// What became of one attempt to store a pair.
struct EsitoSalvataggio {
    int numero = -1; // the number the pair was stored under, or -1
    // Empty when the pair is stored and on the disk; else one line (no line
    // end) saying why it was not stored, or, with a number, why it may not
    // be on the disk yet.
    std::string errore;
};

// Stores the pair in `cartella`, creating the directory when it is missing,
// under the lowest number whose puzzle name is free and whose solution name
// is not a directory. Each file appears under its name only once it is
// complete and on the disk, a number is taken by one caller only, even among
// programs running at the same time, and nothing is written through a link
// or into a file of another number. The signals that would end the program
// wait until it returns, so that a pair is stored whole or not at all. When
// it is not stored, nothing this call created is left behind, but for the
// directory itself, also when it throws; nothing that stood in `cartella`
// before is lost but a lone solution file that the new one replaced.
EsitoSalvataggio salva_coppia(const std::filesystem::path& cartella, const Griglia& schema,
                              const Griglia& soluzione);
