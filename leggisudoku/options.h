// The companion's command line, read into what it asks for.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rating.h"

// What a run is to do.
struct Opzioni {
    std::string cartella = "data";
    std::optional<Livello> livello; // only the pairs of this level
    bool html = false;              // a printable page in place of the lines
    std::vector<int> numeri;        // only these pairs, in this order; all when empty
};

enum class Richiesta { coppie, aiuto, versione, uso_sbagliato };

struct RigaDiComando {
    Richiesta richiesta = Richiesta::coppie;
    Opzioni opzioni;
};

// Reads the arguments that follow the program's name. --help or --version
// anywhere asks for that alone; an unknown option, an option without its
// value, a level that is none of the four or a number that is not one to
// four digits make the line one the program does not take.
RigaDiComando leggi_riga_di_comando(std::span<const std::string_view> argomenti);

// The one line of usage, without its line end.
inline constexpr std::string_view riga_di_uso =
    "uso: leggisudoku [--cartella DIR] [--livello LIVELLO] [--html] [NUMERO...]";

// What --help prints.
extern const std::string_view testo_di_aiuto;
