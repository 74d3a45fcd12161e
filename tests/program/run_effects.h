// How a run went, as a test of the whole program sees it: what its output
// shows of the keys read at the first check of the removal, and the files it
// left in data/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "tests/support/program_texts.h"

namespace prova {

// The files below data/, by name, with their sizes.
inline std::map<std::string, std::uintmax_t> dati(const std::filesystem::path& cartella)
{
    std::map<std::string, std::uintmax_t> file;
    std::error_code errore;
    for (const auto& voce : std::filesystem::directory_iterator(cartella / "data", errore))
        file[voce.path().filename().string()] = voce.file_size();
    return file;
}

inline const std::map<std::string, std::uintmax_t> una_coppia{{"game0000.sdk", 215}, {"solu0000.sdk", 215}};

enum class Effetto { nessuno, ricomincia, smette };

// How a run went, seen from its output and its files, for the keys read at
// the first check of the removal.
inline void verifica_effetto(Effetto effetto, const std::string& testo, const std::filesystem::path& cartella)
{
    const std::string punti(81, '.');
    switch (effetto) {
    case Effetto::nessuno:
        EXPECT_EQ(quante(testo, testo::passata), 1u);
        EXPECT_NE(testo.find(testo::passata + punti + "\n"), std::string::npos);
        EXPECT_EQ(testo.find(testo::ricomincio), std::string::npos);
        EXPECT_EQ(testo.find(testo::finito), std::string::npos);
        EXPECT_NE(testo.find(testo::riepilogo), std::string::npos);
        EXPECT_EQ(dati(cartella), una_coppia);
        break;
    case Effetto::ricomincia:
        // One dot, the restart, then a whole pass.
        EXPECT_NE(testo.find(testo::passata + "." + testo::ricomincio + testo::passata + punti + "\n"),
                  std::string::npos);
        EXPECT_EQ(quante(testo, testo::ricomincio), 1u);
        EXPECT_NE(testo.find(testo::riepilogo), std::string::npos);
        EXPECT_EQ(dati(cartella), una_coppia);
        break;
    case Effetto::smette:
        EXPECT_TRUE(testo.ends_with(testo::passata + "." + testo::finito));
        EXPECT_EQ(testo.find(testo::riepilogo), std::string::npos);
        EXPECT_TRUE(dati(cartella).empty());
        break;
    }
}

} // namespace prova
