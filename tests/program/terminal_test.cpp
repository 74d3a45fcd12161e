// The program on a POSIX terminal, as a user runs it: keys typed ahead, the
// waits of the explicit mode, signals and Ctrl-Z, and the terminal given back
// as it was.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/run_effects.h"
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

bool nel_modo_del_programma(const termios& modo)
{
    return (modo.c_lflag & (ICANON | ECHO)) == 0 && (modo.c_lflag & ISIG) != 0;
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

// ---- The waits of the explicit mode ------------------------------------------

class AttesaFinaleSulTerminale : public ::testing::TestWithParam<std::string> {};

TEST_P(AttesaFinaleSulTerminale, EndsWithAnyKeyInTheProgramsModeAndGivesTheTerminalBack)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio({"e"}));
    ASSERT_TRUE(programma.attendi_testo(saluto)) << programma.uscita();
    EXPECT_TRUE(nel_modo_del_programma(programma.impostazioni()));
    EXPECT_TRUE(programma.ancora_in_corsa(100ms));

    programma.digita(GetParam());
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    EXPECT_TRUE(programma.uscita().ends_with(saluto));
    EXPECT_EQ(dati(cartella.percorso()), una_coppia);
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(Tasti, AttesaFinaleSulTerminale, ::testing::Values("x", "\r", "\x1b", "\x1b[A"));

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

TEST(Sospensione, CtrlZStopsWithTheTerminalGivenBackAndResumingTakesItAgain)
{
    const prova::CartellaTemporanea cartella;
    prova::ProgrammaInTerminale programma(cartella.percorso(), avvio({"e"}));
    ASSERT_TRUE(programma.attendi_testo(saluto)) << programma.uscita();

    programma.digita("\x1a");
    ASSERT_TRUE(programma.attendi_arresto());
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));

    programma.invia(SIGCONT);
    ASSERT_TRUE(programma.attendi_ripresa());
    // The program takes the terminal again as it resumes, a moment later.
    for (int prove = 0; prove < 500 && !nel_modo_del_programma(programma.impostazioni()); ++prove)
        programma.ancora_in_corsa(10ms);
    EXPECT_TRUE(nel_modo_del_programma(programma.impostazioni()));

    programma.digita("x");
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_EQ(fine.stato, 0);
    EXPECT_TRUE(prova::stesse_impostazioni(programma.impostazioni(), programma.impostazioni_iniziali()));
}

// ---- The letter u-grave ------------------------------------------------------

// In the character set of the locale: a locale of ISO-8859-15 is built for
// the test, where the system has what that takes.
TEST(LetteraUGrave, IsWrittenInTheCharacterSetOfTheLocale)
{
    const prova::CartellaTemporanea locali;
    const std::string comando = "localedef -i it_IT -f ISO-8859-15 '"
                                + (locali.percorso() / "it_IT.ISO-8859-15").string() + "' >/dev/null 2>&1";
    if (std::system(comando.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build an ISO-8859-15 locale here";

    const prova::CartellaTemporanea cartella;
    auto come = avvio({});
    come.locale = "it_IT.ISO-8859-15";
    come.ambiente = {"LOCPATH=" + locali.percorso().string()};
    prova::ProgrammaInTerminale programma(cartella.percorso(), come);
    const auto fine = programma.attendi_fine();
    ASSERT_FALSE(fine.scaduto);
    EXPECT_NE(programma.uscita().find("\nCerco di togliere pi\xF9 numeri possibile - attendi\n"),
              std::string::npos);
}

} // namespace
