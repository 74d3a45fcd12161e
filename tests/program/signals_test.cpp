// Every way out of a run on a terminal gives the terminal back as it was:
// the signals beyond those of the keyboard and the shell, the file-size
// limit, an exception that escapes, and a signal to a job sent on into the
// background.
#include <gtest/gtest.h>

#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/program/run_effects.h"
#include "tests/support/program_texts.h"
#include "tests/support/run_in_pty.h"
#include "tests/support/run_program.h"

namespace {

using prova::dati;
using prova::una_coppia;
using prova::testo::saluto;

prova::ProgrammaInTerminale::Avvio esplicito()
{
    prova::ProgrammaInTerminale::Avvio avvio;
    avvio.argomenti = {"e"};
    return avvio;
}

struct Segnale {
    std::string nome;
    int numero;
};

void PrintTo(const Segnale& caso, std::ostream* os) { *os << caso.nome; }

class AltriSegnaliNellAttesaFinale : public ::testing::TestWithParam<Segnale> {};

TEST_P(AltriSegnaliNellAttesaFinale, EndTheRunByThatSignalWithTheTerminalGivenBack)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), esplicito());
    ASSERT_TRUE(programma.attendi_testo(saluto)) << programma.uscita();

    programma.invia(GetParam().numero);
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.segnale, GetParam().numero);
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
    EXPECT_EQ(dati(cartella.percorso()), una_coppia);
}

INSTANTIATE_TEST_SUITE_P(Segnali, AltriSegnaliNellAttesaFinale,
                         ::testing::Values(Segnale{"Usr1", SIGUSR1}, Segnale{"Usr2", SIGUSR2},
                                           Segnale{"Alrm", SIGALRM}, Segnale{"Abrt", SIGABRT},
                                           Segnale{"Xcpu", SIGXCPU}, Segnale{"Vtalrm", SIGVTALRM},
                                           Segnale{"Prof", SIGPROF}, Segnale{"Sys", SIGSYS},
                                           Segnale{"RtMin", SIGRTMIN}, Segnale{"RtMax", SIGRTMAX}),
                         [](const auto& info) { return info.param.nome; });

// A signal ignored by whoever started the program stays ignored: nohup
// ignores SIGHUP, a script's job started with & SIGINT and SIGQUIT.
class SegnaleIgnoratoAllAvvio : public ::testing::TestWithParam<Segnale> {};

TEST_P(SegnaleIgnoratoAllAvvio, StaysIgnoredAndTheRunGoesOn)
{
    const prova::CartellaTemporanea cartella;
    auto avvio = esplicito();
    avvio.segnali_ignorati = {GetParam().numero};
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio);
    ASSERT_TRUE(programma.attendi_testo(saluto)) << programma.uscita();

    programma.invia(GetParam().numero);
    EXPECT_TRUE(programma.ancora_in_corsa(std::chrono::milliseconds(100)));
    programma.digita("x");
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.segnale, 0);
    EXPECT_EQ(fine.stato, 0);
    EXPECT_EQ(dati(cartella.percorso()), una_coppia);
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(Segnali, SegnaleIgnoratoAllAvvio,
                         ::testing::Values(Segnale{"Hup", SIGHUP}, Segnale{"Int", SIGINT},
                                           Segnale{"Quit", SIGQUIT}),
                         [](const auto& info) { return info.param.nome; });

// Signals that leave the program running, sent again and again while its
// output waits for a reader that is slow to come (a pager not yet paging):
// a system call they interrupt is carried on, so the output is whole and
// the run ends as any other.
class TempestaDiSegnali : public ::testing::TestWithParam<Segnale> {};

TEST_P(TempestaDiSegnali, LeavesTheOutputWholeAndTheExitStatus0)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale::Avvio avvio;
    avvio.uscita_trattenuta = true;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio);
    const auto tempesta = [&] {
        for (int volta = 0; volta < 100; ++volta) {
            programma.invia(GetParam().numero);
            programma.ancora_in_corsa(std::chrono::milliseconds(1));
        }
    };
    // While the output is held, the run has ended its work and waits at
    // its first write, the flush of the whole output.
    tempesta();
    EXPECT_TRUE(programma.ancora_in_corsa(std::chrono::milliseconds(0)));
    programma.lascia_scorrere();
    tempesta();
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.segnale, 0);
    EXPECT_EQ(fine.stato, 0) << programma.uscita();
    const std::string& uscita = programma.uscita_del_tubo();
    EXPECT_TRUE(uscita.starts_with(prova::testo::banner)) << uscita;
    prova::verifica_effetto(prova::Effetto::nessuno, uscita, cartella.percorso());
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(Segnali, TempestaDiSegnali,
                         ::testing::Values(Segnale{"Cont", SIGCONT}, Segnale{"Winch", SIGWINCH}),
                         [](const auto& info) { return info.param.nome; });

// ulimit -f: with 0 the first write of the save fails; with 100 bytes it is
// cut short, and the write that goes on with the rest fails. Either way the
// run says so, and no short file is left under any name.
class LimiteDiFile : public ::testing::TestWithParam<rlim_t> {};

TEST_P(LimiteDiFile, AFailedSaveWithTheTerminalGivenBackAndNothingLeft)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale::Avvio avvio;
    avvio.limite_file = GetParam();
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio);
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.segnale, 0);
    EXPECT_EQ(fine.stato, 1);
    EXPECT_NE(programma.uscita().find("Schema non salvato: impossibile scrivere nella cartella data: "
                                      "file troppo grande\n"),
              std::string::npos)
        << programma.uscita();
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
    EXPECT_TRUE(dati(cartella.percorso()).empty());
}

INSTANTIATE_TEST_SUITE_P(Byte, LimiteDiFile, ::testing::Values(0, 100));

// Stopped where no handler can see it, then sent on with bg: the program is
// in the background with the terminal still in its mode, and gives it back
// from there. But the terminal is no longer the program's then: the job in
// the foreground may have set it its own way, as an editor does, and the
// program's end must leave that as it is.
struct InSecondoPiano {
    std::string nome;
    bool l_editore_lo_cambia; // the foreground job sets the terminal its way
};

void PrintTo(const InSecondoPiano& caso, std::ostream* os) { *os << caso.nome; }

class ArrestoESecondoPiano : public ::testing::TestWithParam<InSecondoPiano> {};

TEST_P(ArrestoESecondoPiano, ASigtermEndsTheRunAndLeavesTheTerminalToItsOwner)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), esplicito());
    ASSERT_TRUE(programma.attendi_testo(saluto)) << programma.uscita();

    programma.invia(SIGSTOP);
    ASSERT_TRUE(programma.attendi_arresto());
    ASSERT_TRUE(programma.in_secondo_piano());
    termios atteso = programma.impostazioni_iniziali();
    if (GetParam().l_editore_lo_cambia) {
        atteso.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        programma.imposta(atteso);
    }
    programma.invia(SIGCONT);
    ASSERT_TRUE(programma.attendi_ripresa());
    programma.invia(SIGTERM);
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.segnale, SIGTERM);
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), atteso));
}

// Stopped at its last write, into a pipe not yet read, then sent on with bg
// and left to end by itself: the program gives the terminal back from the
// background, where the call would stop it with SIGTTOU, and ends.
TEST(ArrestoESecondoPiano, ARunSentOnInTheBackgroundEndsByItself)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale::Avvio avvio;
    avvio.uscita_trattenuta = true;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio);
    ASSERT_TRUE(programma.ancora_in_corsa(std::chrono::milliseconds(200)));

    programma.invia(SIGSTOP);
    ASSERT_TRUE(programma.attendi_arresto());
    ASSERT_TRUE(programma.in_secondo_piano());
    programma.invia(SIGCONT);
    ASSERT_TRUE(programma.attendi_ripresa());
    programma.lascia_scorrere();
    const auto fine = programma.attendi_fine(std::chrono::seconds(5));
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    EXPECT_EQ(prova::dati(cartella.percorso()), prova::una_coppia);
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(Casi, ArrestoESecondoPiano,
                         ::testing::Values(InSecondoPiano{"TerminalGivenBack", false},
                                           InSecondoPiano{"ForegroundsSettingsLeftAlone", true}),
                         [](const auto& info) { return info.param.nome; });

} // namespace
