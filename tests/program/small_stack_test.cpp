// The program on a stack as small as a user may give it (ulimit -s): too
// small, and it ends before it has made anything; else it completes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/files_on_disk.h"
#include "tests/support/run_in_pty.h"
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
            // Ended by SIGSEGV, or by a sanitizer's report of it.
            if (esito.segnale != 0 || esito.stato != 0) {
                EXPECT_EQ(lasciati, prima) << "a stack of " << pila << " bytes ended the run halfway";
            } else {
                EXPECT_EQ(lasciati, dopo) << pila;
                EXPECT_EQ(leggi(data / "solu0001.sdk").size(), 215U) << pila;
                if (pila == massima)
                    ++completate_alla_massima;
            }
            EXPECT_EQ(leggi(data / "game0000.sdk"), "vecchio") << pila;
        }
    EXPECT_EQ(completate_alla_massima, volte);
}

// However it ends, on a terminal the run gives the terminal back: a stack
// too small for it ends it by a fault, which the terminal layer answers.
TEST(PilaPiccola, OnATerminalARunThatEndsByAFaultGivesTheTerminalBack)
{
    constexpr rlim_t kb = 1024;
    int finite_per_un_guasto = 0;
    for (rlim_t pila = 8 * kb; pila <= 32 * kb; pila += 2 * kb)
        for (int volta = 0; volta < 2; ++volta) {
            const prova::CartellaTemporanea cartella;
            prova::ProgrammaInTerminale::Avvio avvio;
            avvio.limite_pila = pila;
            prova::ProgrammaInTerminale programma(cartella.percorso(), avvio);
            const auto fine = programma.attendi_fine();
            ASSERT_FALSE(fine.scaduto) << pila;
            if (fine.segnale != 0) {
                ++finite_per_un_guasto;
                EXPECT_EQ(fine.segnale, SIGSEGV) << pila;
                EXPECT_FALSE(fs::exists(cartella.percorso() / "data")) << pila;
            } else {
                EXPECT_EQ(fine.stato, 0) << pila;
                EXPECT_EQ(elenco(cartella.percorso() / "data"),
                          (std::set<std::string>{"game0000.sdk", "solu0000.sdk"}))
                    << pila;
            }
            EXPECT_TRUE(
                prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()))
                << "a stack of " << pila << " bytes left the terminal in the program's mode";
        }
    // The smallest stacks are too small for any run.
    EXPECT_GT(finite_per_un_guasto, 0);
}

} // namespace
