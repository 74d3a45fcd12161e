// A directory of stored pairs for the companion's program tests, the
// companion run on it, and what the directory holds, to be compared before
// and after.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/puzzle_files.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/grids.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

namespace prova {

// The built companion run in `cartella` with these arguments.
inline Esito leggisudoku(const std::vector<std::string>& argomenti, const std::filesystem::path& cartella)
{
    std::vector<std::string> comando{LEGGISUDOKU_PROGRAMMA};
    comando.insert(comando.end(), argomenti.begin(), argomenti.end());
    return esegui_comando(comando, cartella);
}

inline std::string sdk(const Griglia& griglia) { return std::string(contenuto_sdk(griglia).testo()); }

// The pair `numero` in `data`, as the program stores it.
inline void scrivi_coppia(const std::filesystem::path& data, int numero, const Griglia& schema,
                          const Griglia& soluzione)
{
    scrivi(data / nome("game", numero), sdk(schema));
    scrivi(data / nome("solu", numero), sdk(soluzione));
}

// The path the companion names a file of `data` by, from the directory it
// runs in: data/game0001.sdk, or data\game0001.sdk on Windows.
inline std::string nome_in_data(const std::string& file)
{
    return std::string("data") + static_cast<char>(std::filesystem::path::preferred_separator) + file;
}

// The line the companion gives for the example pair under `numero`.
inline std::string riga_esempio(const char* numero, const char* livello)
{
    return std::string(numero)
           + " 1....2...5.4..8.978....1..4..3....297...2...8..5.394...........6......41......38. "
             "197542863524368197836971254463185729719426538285739416351894672678253941942617385 25 "
           + livello + "\n";
}

// Everything under a directory, links not followed: each entry's kind, size,
// time of last change and, for a small file, its bytes.
inline std::map<std::string, std::string> fotografia(const std::filesystem::path& cartella)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> voci;
    std::error_code errore;
    for (fs::recursive_directory_iterator i(cartella, errore), fine; i != fine; i.increment(errore)) {
        const fs::path& percorso = i->path();
        const auto stato = fs::symlink_status(percorso);
        std::string descrizione = std::to_string(static_cast<int>(stato.type()));
        if (stato.type() == fs::file_type::symlink)
            descrizione += " -> " + fs::read_symlink(percorso).string();
        if (stato.type() == fs::file_type::regular) {
            const auto dimensione = fs::file_size(percorso);
            descrizione += " " + std::to_string(dimensione) + " "
                           + std::to_string(fs::last_write_time(percorso).time_since_epoch().count());
            if (dimensione <= 4096)
                descrizione += " " + leggi(percorso);
        }
        voci[fs::relative(percorso, cartella).generic_string()] = descrizione;
    }
    return voci;
}

// The example puzzle's level, as the rating gives it and qqwing rates it.
inline constexpr const char* livello_esempio = "esperto";

// A bad pair under number 1, between the example pair under 0 and 2: the
// bytes of its files, each left out when there are none, then anything
// else to put there, and the one line it must get.
struct CoppiaGuasta {
    const char* nome;
    std::optional<std::string> schema;
    std::optional<std::string> soluzione;
    void (*prepara)(const std::filesystem::path& data);
    const char* file; // the file the line names, in data
    std::string difetto;
};

inline void PrintTo(const CoppiaGuasta& caso, std::ostream* os) { *os << caso.nome; }

class CoppiaScartata : public ::testing::TestWithParam<CoppiaGuasta> {};

} // namespace prova
