#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

prova::Esito leggisudoku(const std::vector<std::string>& argomenti, const std::filesystem::path& cartella)
{
    std::vector<std::string> comando{LEGGISUDOKU_PROGRAMMA};
    comando.insert(comando.end(), argomenti.begin(), argomenti.end());
    return prova::esegui_comando(comando, cartella);
}

TEST(Leggisudoku, SaysItsVersion)
{
    const prova::CartellaTemporanea cartella;
    const auto esito = leggisudoku({"--version"}, cartella.percorso());
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.uscita, "leggisudoku 1.0\n");
}

} // namespace
