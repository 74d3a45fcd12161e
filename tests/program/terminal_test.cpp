// The program on a POSIX terminal, as a user runs it: keys typed ahead, the
// waits of the explicit mode, signals and Ctrl-Z, and the terminal given back
// as it was.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/run_effects.h"
#include "tests/support/key_names.h"
#include "tests/support/program_texts.h"
#include "tests/support/run_in_pty.h"
#include "tests/support/run_program.h"

namespace {

using namespace std::chrono_literals;

using prova::dati;
using prova::Effetto;
using prova::una_coppia;
using prova::verifica_effetto;
using prova::testo::banner;
using prova::testo::finito;
using prova::testo::passata;
using prova::testo::saluto;

// What the program printed, without the echo of keys typed before it started.
std::string dal_banner(const std::string& uscita)
{
    const auto inizio = uscita.find(banner);
    return inizio == std::string::npos ? uscita : uscita.substr(inizio);
}

// The settings of a terminal that passes bytes on as they come: no lines, no
// echo, CR left as CR.
termios grezzo(const termios& partenza)
{
    termios modo = prova::modo_della_shell(partenza);
    modo.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modo.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    modo.c_cc[VMIN] = 1;
    modo.c_cc[VTIME] = 0;
    return modo;
}

prova::ProgrammaInTerminale::Avvio avvio(std::vector<std::string> argomenti, std::string digitati_prima = "",
                                         termios (*impostazioni)(const termios&) = prova::modo_della_shell)
{
    prova::ProgrammaInTerminale::Avvio avvio;
    avvio.argomenti = std::move(argomenti);
    avvio.digitati_prima = std::move(digitati_prima);
    avvio.impostazioni = impostazioni;
    return avvio;
}

// The settings the program runs with, from those it found: keys at once and
// unseen, CR and LF as they came, Ctrl-S, Ctrl-Q, Ctrl-O and Ctrl-V plain
// keys; signal keys, output and line settings untouched.
termios modo_del_programma(const termios& partenza)
{
    termios modo = partenza;
    modo.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modo.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    modo.c_cc[VMIN] = 1;
    modo.c_cc[VTIME] = 0;
    return modo;
}

bool nel_modo_del_programma(const prova::ProgrammaInTerminale& programma)
{
    return prova::stesse_impostazioni(programma.impostazioni(),
                                      modo_del_programma(programma.impostazioni_iniziali()));
}

// A terminal with every input flag on that the program turns off, so that
// one it forgets shows.
termios con_ogni_traduzione(const termios& partenza)
{
    termios modo = prova::modo_della_shell(partenza);
    modo.c_iflag |= ICRNL | INLCR | IGNCR | IXON;
    return modo;
}

// ---- Keys typed before the removal begins ---------------------------------

struct Digitati {
    std::string nome;
    std::string tasti;
    Effetto effetto;
    termios (*impostazioni)(const termios&) = prova::modo_della_shell;
};

void PrintTo(const Digitati& caso, std::ostream* os) { *os << caso.nome; }

class TastiDigitatiPrima : public ::testing::TestWithParam<Digitati> {};

TEST_P(TastiDigitatiPrima, AreReadAtTheFirstCheckAndTheTerminalIsGivenBack)
{
    const auto& caso = GetParam();
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio({}, caso.tasti, caso.impostazioni));
    const auto fine = programma.attendi_fine();

    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    EXPECT_EQ(fine.segnale, 0);
    verifica_effetto(caso.effetto, dal_banner(programma.uscita()), cartella.percorso());
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, TastiDigitatiPrima,
    ::testing::Values(Digitati{"Enter", "\r", Effetto::ricomincia}, Digitati{"Esc", "\x1b", Effetto::smette},
                      Digitati{"Arrow", "\x1b[A", Effetto::nessuno},
                      Digitati{"FunctionKey", "\x1bOP", Effetto::nessuno},
                      Digitati{"Letter", "x", Effetto::nessuno},
                      Digitati{"EnterThenArrow", "\r\x1b[A", Effetto::nessuno},
                      Digitati{"ArrowThenEnter", "\x1b[B\r", Effetto::ricomincia},
                      Digitati{"EscThenArrow", "\x1b\x1b[A", Effetto::nessuno},
                      Digitati{"LetterThenEsc", "x\x1b", Effetto::smette},
                      // A terminal that passes CR on as it is.
                      Digitati{"CrOnARawTerminal", "\r", Effetto::ricomincia, grezzo},
                      Digitati{"LfOnARawTerminal", "\n", Effetto::ricomincia, grezzo},
                      Digitati{"CrLfOnARawTerminal", "\r\n", Effetto::ricomincia, grezzo},
                      Digitati{"EscOnARawTerminal", "\x1b", Effetto::smette, grezzo}),
    [](const auto& info) { return info.param.nome; });

// Started by setsid, the program has no controlling terminal, so the terminal
// has no foreground that it could be out of: it is still the keyboard, in the
// program's mode, and the Esc typed ahead stops the run.
TEST(SenzaTerminaleDiControllo, TheKeysStillActAndTheTerminalIsGivenBack)
{
    const std::filesystem::path setsid = "/usr/bin/setsid";
    if (!std::filesystem::exists(setsid))
        GTEST_SKIP() << "no " << setsid << " here";
    const prova::CartellaTemporanea cartella;
    auto come = avvio({"--wait", prova::programma().string()}, "\x1b");
    come.eseguibile = setsid;
    prova::ProgrammaInTerminale programma(cartella.percorso(), come);
    const auto fine = programma.attendi_fine();

    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    verifica_effetto(Effetto::smette, dal_banner(programma.uscita()), cartella.percorso());
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

// ---- A key whose bytes come apart ----------------------------------------------

// A terminal may pass on the bytes of one key in separate reads. The ESC typed
// ahead is read alone at the first check, right after the first dot; the rest
// of the arrow follows a moment later, while the program still waits to tell
// an arrow from Esc. (A lone ESC stops the run once that wait is over: the
// Esc typed ahead above.)
TEST(TastoInPiuLetture, AnArrowWhoseBytesComeApartIsNoEsc)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio({}, "\x1b"));
    ASSERT_TRUE(programma.attendi_testo(passata + ".")) << programma.uscita();
    std::this_thread::sleep_for(3ms);
    programma.digita("[A");
    const auto fine = programma.attendi_fine();

    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    verifica_effetto(Effetto::nessuno, dal_banner(programma.uscita()), cartella.percorso());
}

// ---- The waits of the explicit mode ------------------------------------------

class AttesaFinaleSulTerminale : public ::testing::TestWithParam<std::string> {};

TEST_P(AttesaFinaleSulTerminale, EndsWithAnyKeyInTheProgramsModeAndGivesTheTerminalBack)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio({"e"}, "", con_ogni_traduzione));
    ASSERT_TRUE(programma.attendi_testo(saluto)) << programma.uscita();
    EXPECT_TRUE(nel_modo_del_programma(programma));
    EXPECT_TRUE(programma.ancora_in_corsa(100ms));

    programma.digita(GetParam());
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    EXPECT_TRUE(programma.uscita().ends_with(saluto));
    EXPECT_EQ(dati(cartella.percorso()), una_coppia);
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(Tasti, AttesaFinaleSulTerminale, ::testing::Values("x", "\r", "\x1b", "\x1b[A"),
                         [](const auto& info) { return prova::nome_dei_tasti(info.param); });

TEST(AttesaDopoEsc, EndsWithAKeyAndWritesNoFile)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio({"e"}, "\x1b"));
    ASSERT_TRUE(programma.attendi_testo(finito)) << programma.uscita();
    EXPECT_TRUE(programma.ancora_in_corsa(100ms));

    programma.digita("y");
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    EXPECT_TRUE(programma.uscita().ends_with(finito));
    EXPECT_TRUE(dati(cartella.percorso()).empty());
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

// ---- Output into a pipe ------------------------------------------------------

struct AttesaInUnTubo {
    std::string nome;
    std::string digitati_prima;
    std::string ultimo_testo; // the last line before the wait
};

void PrintTo(const AttesaInUnTubo& caso, std::ostream* os) { *os << caso.nome; }

class UscitaInUnTubo : public ::testing::TestWithParam<AttesaInUnTubo> {};

// As `creasudoku e | tee log` runs: keys from the terminal, the output into a
// pipe, which keeps a buffer, and the user waits to read it.
TEST_P(UscitaInUnTubo, WhatTheWaitIsAboutReachesThePipeBeforeAnyKey)
{
    const auto& caso = GetParam();
    const prova::CartellaTemporanea cartella;
    auto come = avvio({"-c", "\"$0\" e | cat", prova::programma().string()}, caso.digitati_prima);
    come.eseguibile = "/bin/sh";
    prova::ProgrammaInTerminale programma(cartella.percorso(), come);
    ASSERT_TRUE(programma.attendi_testo(caso.ultimo_testo)) << programma.uscita();
    EXPECT_TRUE(programma.ancora_in_corsa(100ms));

    programma.digita("x");
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    EXPECT_TRUE(programma.uscita().ends_with(caso.ultimo_testo)) << programma.uscita();
}

INSTANTIATE_TEST_SUITE_P(Attese, UscitaInUnTubo,
                         ::testing::Values(AttesaInUnTubo{"FinalWait", "", saluto},
                                           AttesaInUnTubo{"WaitAfterEsc", "\x1b", finito}),
                         [](const auto& info) { return info.param.nome; });

// ---- Signals ----------------------------------------------------------------

struct Interruzione {
    std::string nome;
    std::string digitato; // a key that the terminal turns into a signal
    int inviato;          // or a signal sent to the program
    int atteso;
};

void PrintTo(const Interruzione& caso, std::ostream* os) { *os << caso.nome; }

class InterruzioneDellAttesaFinale : public ::testing::TestWithParam<Interruzione> {};

TEST_P(InterruzioneDellAttesaFinale, EndsByTheSameSignalWithTheTerminalGivenBack)
{
    const auto& caso = GetParam();
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio({"e"}));
    ASSERT_TRUE(programma.attendi_testo(saluto)) << programma.uscita();

    if (caso.digitato.empty())
        programma.invia(caso.inviato);
    else
        programma.digita(caso.digitato);
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.segnale, caso.atteso);
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(Segnali, InterruzioneDellAttesaFinale,
                         ::testing::Values(Interruzione{"CtrlC", "\x03", 0, SIGINT},
                                           Interruzione{"CtrlBackslash", "\x1c", 0, SIGQUIT},
                                           Interruzione{"Term", "", SIGTERM, SIGTERM},
                                           Interruzione{"Hup", "", SIGHUP, SIGHUP},
                                           Interruzione{"Pipe", "", SIGPIPE, SIGPIPE}),
                         [](const auto& info) { return info.param.nome; });

TEST(InterruzioneDellAttesaDopoEsc, EndsByTheSignalAndWritesNoFile)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio({"e"}, "\x1b"));
    ASSERT_TRUE(programma.attendi_testo(finito)) << programma.uscita();

    programma.digita("\x03");
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.segnale, SIGINT);
    EXPECT_TRUE(dati(cartella.percorso()).empty());
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

// Every time: the handler that gives the terminal back is put back after
// each stop.
TEST(Sospensione, CtrlZStopsWithTheTerminalGivenBackAndResumingTakesItAgain)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio({"e"}));
    ASSERT_TRUE(programma.attendi_testo(saluto)) << programma.uscita();

    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE("Ctrl-Z number " + std::to_string(volta));
        programma.digita("\x1a");
        ASSERT_TRUE(programma.attendi_arresto());
        EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));

        programma.invia(SIGCONT);
        ASSERT_TRUE(programma.attendi_ripresa());
        // The program takes the terminal again as it resumes, a moment later.
        for (int prove = 0; prove < 500 && !nel_modo_del_programma(programma); ++prove)
            programma.ancora_in_corsa(10ms);
        EXPECT_TRUE(nel_modo_del_programma(programma));
    }

    programma.digita("x");
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

// ---- The letter u-grave ------------------------------------------------------

// In the character set of the locale the environment names for it (LC_ALL,
// else LC_CTYPE, else LANG): locales of ISO-8859-15 and ISO-8859-9 are built
// for the test, where the system has what that takes, and set beside a UTF-8
// one.
TEST(LetteraUGrave, IsWrittenInTheCharacterSetOfTheLocale)
{
    const prova::CartellaTemporanea locali;
    for (const std::string locale : {"it_IT.ISO-8859-15", "tr_TR.ISO-8859-9"}) {
        const std::string comando = "localedef -i " + locale.substr(0, locale.find('.')) + " -f "
                                    + locale.substr(locale.find('.') + 1) + " '"
                                    + (locali.percorso() / locale).string() + "' >/dev/null 2>&1";
        if (std::system(comando.c_str()) != 0)
            GTEST_SKIP() << "localedef cannot build the locale " << locale << " here";
    }

    struct Caso {
        std::string lc_all;
        std::vector<std::string> altre;
        std::string lettera;
    };
    const std::string latin1 = "\xF9";
    const std::string utf8 = "\xC3\xB9";
    const std::vector<Caso> casi{
        {"it_IT.ISO-8859-15", {}, latin1},
        {"it_IT.ISO-8859-15", {"LC_CTYPE=C.UTF-8", "LANG=C.UTF-8"}, latin1},
        {"C.UTF-8", {"LC_CTYPE=it_IT.ISO-8859-15"}, utf8},
        {"", {"LC_CTYPE=it_IT.ISO-8859-15", "LANG=C.UTF-8"}, latin1},
        {"", {"LC_CTYPE=C.UTF-8", "LANG=it_IT.ISO-8859-15"}, utf8},
        {"", {"LANG=it_IT.ISO-8859-15"}, latin1},
        {"tr_TR.ISO-8859-9", {}, latin1},
    };
    for (const auto& caso : casi) {
        std::string dove = "LC_ALL=" + caso.lc_all;
        for (const auto& altra : caso.altre)
            dove += " " + altra;
        SCOPED_TRACE(dove);
        const prova::CartellaTemporanea cartella;
        auto come = avvio({});
        come.locale = caso.lc_all;
        come.ambiente = caso.altre;
        come.ambiente.push_back("LOCPATH=" + locali.percorso().string());
        prova::ProgrammaInTerminale programma(cartella.percorso(), come);
        const auto fine = programma.attendi_fine();
        ASSERT_FALSE(fine.scaduto);
        EXPECT_NE(programma.uscita().find("\nCerco di togliere pi" + caso.lettera
                                          + " numeri possibile - attendi\n"),
                  std::string::npos)
            << programma.uscita();
    }
}

} // namespace
