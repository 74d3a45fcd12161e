// The program with standard input that is no terminal or console: a pipe, a
// file, the null device, or none. Its bytes are the keys, read as they come,
// and the run never waits for them.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/run_effects.h"
#include "tests/support/program_texts.h"
#include "tests/support/run_program.h"

namespace {

using namespace std::chrono_literals;
using prova::dati;
using prova::Effetto;
using prova::verifica_effetto;
using prova::testo::finito;

struct Ingresso {
    std::string nome;
    prova::Ingresso ingresso;
    Effetto effetto;
};

void PrintTo(const Ingresso& caso, std::ostream* os) { *os << caso.nome; }

class IngressoNonTerminale : public ::testing::TestWithParam<Ingresso> {};

// The pipe or the file holds its keys before the program starts, so they are
// read at the first check, as keys typed ahead on a terminal are.
TEST_P(IngressoNonTerminale, ItsBytesAreTheKeysAndTheRunNeverHangs)
{
    const auto& caso = GetParam();
    const prova::CartellaTemporanea cartella;
    const auto esito = prova::esegui({}, cartella.percorso(), caso.ingresso, 20s);

    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    verifica_effetto(caso.effetto, esito.uscita, cartella.percorso());
}

using Tipo = prova::Ingresso::Tipo;

INSTANTIATE_TEST_SUITE_P(
    Casi, IngressoNonTerminale,
    ::testing::Values(Ingresso{"DevNull", {Tipo::dev_null, ""}, Effetto::nessuno},
                      Ingresso{"Closed", {Tipo::chiuso, ""}, Effetto::nessuno},
                      Ingresso{"EmptyPipe", {Tipo::tubo, ""}, Effetto::nessuno},
                      Ingresso{"PipeLetter", {Tipo::tubo, "x"}, Effetto::nessuno},
                      // From a pipe ESC is Esc at once: what follows is other keys.
                      Ingresso{"PipeEsc", {Tipo::tubo, "\x1b"}, Effetto::smette},
                      Ingresso{"PipeCr", {Tipo::tubo, "\r"}, Effetto::ricomincia},
                      Ingresso{"PipeLf", {Tipo::tubo, "\n"}, Effetto::ricomincia},
                      // One Enter, as a file written on Windows ends its lines.
                      Ingresso{"PipeCrLf", {Tipo::tubo, "\r\n"}, Effetto::ricomincia},
                      // A writer still there, which may write later or never:
                      // the keys it wrote act, and the dots go on without
                      // waiting for more.
                      Ingresso{"OpenPipe", {Tipo::tubo_aperto, ""}, Effetto::nessuno},
                      Ingresso{"OpenPipeEsc", {Tipo::tubo_aperto, "\x1b"}, Effetto::smette},
                      Ingresso{"OpenPipeCr", {Tipo::tubo_aperto, "\r"}, Effetto::ricomincia},
                      Ingresso{"EmptyFile", {Tipo::file, ""}, Effetto::nessuno},
                      Ingresso{"FileEsc", {Tipo::file, "\x1b"}, Effetto::smette},
                      Ingresso{"FileCrLf", {Tipo::file, "\r\n"}, Effetto::ricomincia}),
    [](const auto& info) { return info.param.nome; });

TEST(IngressoNonTerminale, TheWaitAfterEscEndsAtTheEndOfInput)
{
    const prova::CartellaTemporanea cartella;
    const auto esito = prova::esegui({"e"}, cartella.percorso(), {Tipo::tubo, "\x1b"}, 20s);
    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    EXPECT_TRUE(esito.uscita.ends_with(finito));
    EXPECT_TRUE(dati(cartella.percorso()).empty());
}

// Until the input ends a key may still come, and the explicit mode's last
// wait is for it: the program is still waiting at the time limit, its pair
// stored.
TEST(IngressoNonTerminale, TheFinalWaitWaitsWhileThePipeMayStillBringAKey)
{
    const prova::CartellaTemporanea cartella;
    const auto esito = prova::esegui({"e"}, cartella.percorso(), {Tipo::tubo_aperto, ""},
                                     prova::Limiti{.tempo = 1s, .scadenza_attesa = true});
    EXPECT_TRUE(esito.scaduto);
    EXPECT_EQ(dati(cartella.percorso()), prova::una_coppia);
}

} // namespace
