// The puzzle file pair: data/gameNNNN.sdk and data/soluNNNN.sdk.
#pragma once

#include <optional>
#include <string_view>

#include "engine/sudoku.h"
#include "files/durable.h"
#include "files/fixed_text.h"

// Stores the puzzle in `originale` and its solution in `completo` under the
// first free number in the directory `data` below the working directory.
// 1 when both files are in place and on the disk; 0, after saying why in one
// line on standard error, when they could not be written, or when they were
// but may not have reached the disk yet.
int salva_sudoku();

// The bytes of an .sdk file: the grid as text with CR LF line ends, 215 bytes.
TestoGriglia contenuto_sdk(const Griglia& griglia);

// The two files of a pair: the puzzle (gameNNNN.sdk) and its solution
// (soluNNNN.sdk).
enum class Ruolo { schema, soluzione };

struct NomeDiCoppia {
    Ruolo ruolo;
    int numero; // 0-9999
};

// The number that one to four decimal digits write, 7 or 0007, as pairs are
// numbered; nothing for any other text.
std::optional<int> numero_in_cifre(std::string_view testo);

// What a name in the directory is: a pair's file only when it is exactly
// gameNNNN.sdk or soluNNNN.sdk, four digits and lower case; nothing for any
// other name.
std::optional<NomeDiCoppia> nome_di_coppia(std::string_view nome);

// The names of the pair with this number (0-9999) in `cartella`, such as
// data/game0003.sdk and data/solu0003.sdk, with the platform's separator.
// Cut short, and troncato(), when they would be longer than a Percorso.
Percorso nome_schema(std::string_view cartella, int numero);
Percorso nome_soluzione(std::string_view cartella, int numero);

// One line that says why a pair was not stored: room for the three paths
// that the longest of them names.
using RigaDiErrore = TestoFisso<3 * lunghezza_massima_percorso + 256>;

// What became of one attempt to store a pair.
struct EsitoSalvataggio {
    int numero = -1; // the number the pair was stored under, or -1
    // Empty when the pair is stored and on the disk; else one line (no line
    // end) saying why it was not stored, or, with a number, why it may not
    // be on the disk yet.
    RigaDiErrore errore;
};

// Stores the pair in `cartella`, creating the directory when it is missing,
// under the lowest number whose puzzle name is free and whose solution name
// holds nothing that the new solution may not replace (a directory, a file
// that the system will not let go). Each file appears under its name only once it is
// complete and on the disk, a number is taken by one caller only, even among
// programs running at the same time, and nothing is written through a link
// or into a file of another number. The signals that would end the program
// wait until it returns, so that a pair is stored whole or not at all. When
// it is not stored, nothing this call created is left behind, but for the
// directory itself; nothing that stood in `cartella` before is lost but a
// lone solution file that the new one replaced (on DOS, whose rename removes
// the old file before it moves the new one, also one that the new one then
// failed to replace). A `cartella` whose longest
// path would not fit in a Percorso is refused before anything is made, as a
// name too long.
EsitoSalvataggio salva_coppia(std::string_view cartella, const Griglia& schema, const Griglia& soluzione);
