// The program with its standard input a pipe that cannot be asked how much
// it holds, read by a thread that starts late (unaskable_pipe_windows.cpp):
// the keys that were in the pipe as the run began act at the removal's first
// check all the same, and a pipe that holds nothing yet holds nothing up.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/run_effects.h"
#include "tests/support/run_program.h"

namespace {

using namespace std::chrono_literals;
using prova::Effetto;
using Tipo = prova::Ingresso::Tipo;

struct Caso {
    std::string nome;
    prova::Ingresso ingresso;
    Effetto effetto;
};

void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

class TuboSenzaDomande : public ::testing::TestWithParam<Caso> {};

TEST_P(TuboSenzaDomande, KeysAlreadyInThePipeActAtTheFirstCheck)
{
    const auto& caso = GetParam();
    const prova::CartellaTemporanea cartella;
    const auto esito =
        prova::esegui_comando({CREASUDOKU_TUBO_SENZA_DOMANDE}, cartella.percorso(), caso.ingresso, 20s);

    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0) << esito.errori;
    prova::verifica_effetto(caso.effetto, esito.uscita, cartella.percorso());
}

INSTANTIATE_TEST_SUITE_P(Casi, TuboSenzaDomande,
                         ::testing::Values(Caso{"OpenPipeEsc", {Tipo::tubo_aperto, "\x1b"}, Effetto::smette},
                                           Caso{"OpenPipeCr", {Tipo::tubo_aperto, "\r"}, Effetto::ricomincia},
                                           Caso{"PipeEsc", {Tipo::tubo, "\x1b"}, Effetto::smette},
                                           Caso{"OpenPipe", {Tipo::tubo_aperto, ""}, Effetto::nessuno}),
                         [](const auto& info) { return info.param.nome; });

} // namespace
