// The program on a stack as small as a user may give it (ulimit -s): too
// small, and it ends before it has made anything; else it completes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/files_on_disk.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

using prova::elenco;
using prova::leggi;

TEST(PilaPiccola, ARunEitherEndsBeforeItHasMadeAnythingOrStoresItsPair)
{
    // From a stack the loader cannot start on to one that fits every run.
    // Where the stack starts is drawn anew for each run, so each size is
    // tried a few times. data/ holds a puzzle of an earlier run, so the
    // save reads the directory, as it does once the user has stored one.
    constexpr std::size_t kb = 1024;
    constexpr std::size_t massima = 64 * kb;
    constexpr int volte = 4;
    const std::set<std::string> prima{"game0000.sdk"};
    const std::set<std::string> dopo{"game0000.sdk", "game0001.sdk", "solu0001.sdk"};
    int completate_alla_massima = 0;
    for (std::size_t pila = 8 * kb; pila <= massima; pila += 2 * kb)
        for (int volta = 0; volta < volte; ++volta) {
            const prova::CartellaTemporanea cartella;
            const fs::path data = cartella.percorso() / "data";
            fs::create_directory(data);
            std::ofstream(data / "game0000.sdk", std::ios::binary) << "vecchio";

            const auto esito = prova::esegui({}, cartella.percorso(), {}, prova::Limiti{.pila = pila});
            ASSERT_FALSE(esito.scaduto) << pila;
            const std::set<std::string> lasciati = elenco(data);
            if (esito.segnale != 0) {
                EXPECT_EQ(esito.segnale, SIGSEGV) << pila;
                EXPECT_EQ(lasciati, prima) << "a stack of " << pila << " bytes ended the run halfway";
            } else {
                EXPECT_EQ(esito.stato, 0) << pila << ": " << esito.errori;
                EXPECT_EQ(lasciati, dopo) << pila;
                EXPECT_EQ(leggi(data / "solu0001.sdk").size(), 215U) << pila;
                if (pila == massima)
                    ++completate_alla_massima;
            }
            EXPECT_EQ(leggi(data / "game0000.sdk"), "vecchio") << pila;
        }
    EXPECT_EQ(completate_alla_massima, volte);
}

} // namespace
