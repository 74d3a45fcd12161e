// The exit status of a run whose output could not be written.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/files_on_disk.h"
#include "tests/support/run_program.h"

namespace {

TEST(UscitaNonScritta, OutputToAFullDeviceFailsTheRunAndKeepsThePair)
{
    const prova::CartellaTemporanea cartella;
    const std::string programma = prova::programma().string();
    for (const std::vector<std::string>& argomenti : {std::vector<std::string>{}, {"e"}}) {
        std::string comando = "exec \"$0\"";
        for (const auto& argomento : argomenti)
            comando += " " + argomento;
        const auto esito =
            prova::esegui_comando({"/bin/sh", "-c", comando + " >/dev/full", programma}, cartella.percorso());
        ASSERT_FALSE(esito.scaduto);
        EXPECT_EQ(esito.stato, 1);
        EXPECT_EQ(esito.errori, "Uscita non scritta per intero: spazio esaurito sul disco\n");
    }
    // The pairs were stored before the output failed, and stay.
    EXPECT_EQ(prova::elenco(cartella.percorso() / "data"),
              (std::set<std::string>{"game0000.sdk", "solu0000.sdk", "game0001.sdk", "solu0001.sdk"}));
}

} // namespace
