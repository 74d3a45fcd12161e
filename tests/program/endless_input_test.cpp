// The program with an input that brings keys faster than it reads them, or
// never ends: each keyboard check reads what had come when it began, so the
// removal goes on, its dots and all, whatever is still on its way.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/run_effects.h"
#include "tests/support/program_texts.h"
#include "tests/support/run_program.h"

namespace {

using namespace std::chrono_literals;
using prova::testo::ricomincio;

// The program run by the shell, `comando` being what the shell runs, with
// "$0" for the program.
prova::Esito dalla_shell(const std::string& comando, const prova::CartellaTemporanea& cartella)
{
    return prova::esegui_comando({"/bin/sh", "-c", comando, prova::programma().string()}, cartella.percorso(),
                                 {}, 20s);
}

// Zero bytes without end are keys without end, none of them Enter or Esc:
// the run ends as if no key had come.
TEST(IngressoSenzaFine, TheNullBytesOfDevZeroLeaveTheRunAsWithoutKeys)
{
    const prova::CartellaTemporanea cartella;
    const auto esito = dalla_shell("exec \"$0\" </dev/zero", cartella);
    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    prova::verifica_effetto(prova::Effetto::nessuno, esito.uscita, cartella.percorso());
}

// Empty lines, each an Enter, that keep coming while the program reads them
// (the pipe is full as it starts): every check finds some and restarts the
// removal, until the input ends and a pass goes through.
TEST(IngressoSenzaFine, EntersThatKeepComingRestartTheRemovalAtEveryCheck)
{
    const prova::CartellaTemporanea cartella;
    const auto esito = dalla_shell("yes '' | head -c 100000 | { sleep 0.5; exec \"$0\"; }", cartella);
    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    // One read of the keyboard holds far fewer than all of them.
    EXPECT_GT(prova::quante(esito.uscita, "." + ricomincio), 100u);
    EXPECT_NE(esito.uscita.find(prova::testo::riepilogo), std::string::npos);
    EXPECT_EQ(prova::dati(cartella.percorso()), prova::una_coppia);
}

} // namespace
