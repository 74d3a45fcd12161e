// Standard output and standard error of a run: their order when both go to
// one file, and the exit status of a run whose output could not be written.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/program/run_effects.h"
#include "tests/program/under_strace.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/program_texts.h"
#include "tests/support/run_in_pty.h"
#include "tests/support/run_program.h"

namespace {

// The program through the shell, with its arguments and then `resto`.
prova::Esito per_la_shell(const std::vector<std::string>& argomenti, const std::string& resto,
                          const prova::CartellaTemporanea& cartella)
{
    std::string comando = "exec \"$0\"";
    for (const auto& argomento : argomenti)
        comando += " " + argomento;
    return prova::esegui_comando({"/bin/sh", "-c", comando + resto, prova::programma().string()},
                                 cartella.percorso());
}

TEST(UscitaNonScritta, OutputToAFullDeviceFailsTheRunAndKeepsThePair)
{
    const prova::CartellaTemporanea cartella;
    for (const std::vector<std::string>& argomenti : {std::vector<std::string>{}, {"e"}}) {
        const auto esito = per_la_shell(argomenti, " >/dev/full", cartella);
        ASSERT_FALSE(esito.scaduto);
        EXPECT_EQ(esito.stato, 1);
        EXPECT_EQ(esito.errori, "Uscita non scritta per intero: spazio esaurito sul disco\n");
    }
    // The pairs were stored before the output failed, and stay.
    EXPECT_EQ(prova::elenco(cartella.percorso() / "data"),
              (std::set<std::string>{"game0000.sdk", "solu0000.sdk", "game0001.sdk", "solu0001.sdk"}));
}

// Output into a pipe that nobody reads any more, with SIGPIPE ignored (as a
// Python script starts its programs): the write fails, and the run says why.
TEST(UscitaNonScritta, OutputIntoAPipeWhoseReaderHasGoneFailsTheRunInItalian)
{
    const prova::CartellaTemporanea cartella;
    // A named pipe opened both ways, then for writing, and its reading end
    // closed: the program's output has no reader from the start.
    const std::string comando = "mkfifo tubo && exec 3<>tubo 4>tubo 3<&- && rm tubo && trap '' PIPE"
                                " && exec \"$0\" >&4 4>&-";
    const auto esito =
        prova::esegui_comando({"/bin/sh", "-c", comando, prova::programma().string()}, cartella.percorso());
    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 1);
    EXPECT_EQ(esito.errori, "Uscita non scritta per intero: il programma che leggeva l'uscita l'ha chiusa\n");
    EXPECT_EQ(prova::dati(cartella.percorso()), prova::una_coppia);
}

// One write lost in the middle of the run, on a terminal where every print
// is written at once: the last flush has nothing left to fail on.
TEST(UscitaNonScritta, AWriteThatFailedDuringTheRunFailsItThoughTheLastFlushSucceeds)
{
    if (!prova::strace_funziona())
        GTEST_SKIP() << prova::senza_strace;
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale::Avvio avvio;
    avvio.eseguibile = "/bin/sh";
    std::string comando = "exec";
    for (const auto& parola : prova::strace_con({"-o", "/dev/null", "-e", "inject=write:error=EIO:when=10"}))
        comando += " '" + parola + "'";
    avvio.argomenti = {"-c", comando + " \"$0\"", prova::programma().string()};
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio);
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 1);
    EXPECT_TRUE(programma.uscita().ends_with("\nUscita non scritta per intero: errore di scrittura\n"))
        << programma.uscita();
    EXPECT_EQ(prova::dati(cartella.percorso()), prova::una_coppia);
}

// >log 2>&1: the reason a pair was not stored comes after the puzzle it is
// about, and before the explicit mode's closing prompt.
TEST(UnSoloFile, TheErrorLineFollowsThePuzzle)
{
    const std::string errore =
        "Schema non salvato: impossibile creare la cartella data: un file sta al posto di una cartella\n";
    for (const std::vector<std::string>& argomenti : {std::vector<std::string>{}, {"e"}}) {
        const prova::CartellaTemporanea cartella;
        std::ofstream(cartella.percorso() / "data") << "un file";
        const auto esito = per_la_shell(argomenti, " >log 2>&1", cartella);
        ASSERT_FALSE(esito.scaduto);
        EXPECT_EQ(esito.stato, 1);
        const std::string log = prova::leggi(cartella.percorso() / "log");
        const auto riepilogo = log.find(prova::testo::riepilogo);
        const auto dopo = log.find('\n', log.find('\n', riepilogo + 1) + 1) + 1;
        ASSERT_NE(riepilogo, std::string::npos) << log;
        EXPECT_EQ(log.substr(dopo), argomenti.empty() ? errore : errore + prova::testo::saluto) << log;
    }
}

} // namespace
