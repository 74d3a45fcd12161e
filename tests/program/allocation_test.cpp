// A whole run allocates nothing: a build of the program with every
// allocation counted says how many there were when it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/program/run_effects.h"
#include "tests/support/run_program.h"

namespace {

// The arguments leave out the program's own path, which the test puts in front of them.
struct Corsa {
    std::string caso;
    std::vector<std::string> argomenti;
    bool file_al_posto_di_data; // the save fails
};

void PrintTo(const Corsa& corsa, std::ostream* os) { *os << corsa.caso; }

class SenzaAllocazioni : public ::testing::TestWithParam<Corsa> {};

TEST_P(SenzaAllocazioni, ARunAllocatesNothing)
{
    const Corsa& corsa = GetParam();
    const prova::CartellaTemporanea cartella;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program starts. The regular file then holds the name of the directory the program would
    // create.
    if (corsa.file_al_posto_di_data)
        std::ofstream(cartella.percorso() / "data") << "un file";
    std::vector<std::string> comando{CREASUDOKU_CONTA_ALLOCAZIONI};
    comando.insert(comando.end(), corsa.argomenti.begin(), corsa.argomenti.end());
    const auto esito = prova::esegui_comando(comando, cartella.percorso());
    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, corsa.file_al_posto_di_data ? 1 : 0) << esito.errori;
    if (corsa.file_al_posto_di_data) {
        // The text is compared whole, so a single extra line from the counting build would fail
        // the test, here as on the normal path.
        EXPECT_EQ(esito.errori,
                  "Schema non salvato: impossibile creare la cartella data: un file sta al posto di "
                  "una cartella\n");
    } else {
        EXPECT_EQ(esito.errori, "");
        EXPECT_EQ(prova::dati(cartella.percorso()), prova::una_coppia);
    }
}

// The three runs cover both modes and the error path, where putting a message together could
// allocate.
INSTANTIATE_TEST_SUITE_P(Casi, SenzaAllocazioni,
                         ::testing::Values(Corsa{"Normale", {}, false}, Corsa{"Esplicita", {"e"}, false},
                                           Corsa{"SalvataggioFallito", {"e"}, true}),
                         [](const auto& info) { return info.param.caso; });

} // namespace
