/*
 * Runs the program as a child process and judges from its output which mode its arguments chose,
 * and whether the explicit mode's closing wait ends when no input can come. Each run gets a
 * temporary directory of its own, and the time limit is checked before anything else, because the
 * output of a run cut short proves nothing.
 */
#include <gtest/gtest.h>

#include "tests/support/program_texts.h"
#include "tests/support/run_program.h"

namespace {

using prova::testo::banner;
using prova::testo::creando;
using prova::testo::opzione;
using prova::testo::saluto;
using prova::testo::trovato;

struct RigaDiComando {
    std::string nome;
    std::vector<std::string> argomenti;
    bool esplicito;
};

// Quotes each argument so that an empty one can be told from none at all.
void PrintTo(const RigaDiComando& caso, std::ostream* os)
{
    *os << "{";
    for (const auto& a : caso.argomenti)
        *os << '"' << a << "\" ";
    *os << "}";
}

class Opzione : public ::testing::TestWithParam<RigaDiComando> {};

TEST_P(Opzione, OnlyALoneArgumentStartingWithLowerCaseESwitchesTheExplicitModeOn)
{
    const auto& caso = GetParam();
    const prova::CartellaTemporanea cartella;
    const auto esito = prova::esegui(caso.argomenti, cartella.percorso());

    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    const std::string& testo = esito.uscita;
    if (caso.esplicito) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(testo.rfind(banner + opzione + creando, 0), 0u) << testo;
        // The complete grid is drawn right after it is found.
        const auto dopo = testo.find(trovato);
        // Has to stop the test here, because npos plus a length would wrap round to a wrong
        // position.
        ASSERT_NE(dopo, std::string::npos);
        EXPECT_EQ(testo.substr(dopo + trovato.size(), 3), "\n\n\n");
        // Guards the subtraction below, which is unsigned and would wrap if the output were
        // shorter than saluto.
        ASSERT_GE(testo.size(), saluto.size());
        EXPECT_EQ(testo.substr(testo.size() - saluto.size()), saluto);
    } else {
        EXPECT_EQ(testo.rfind(banner + creando + trovato, 0), 0u) << testo;
        EXPECT_EQ(testo.find(opzione), std::string::npos);
        EXPECT_EQ(testo.find(saluto), std::string::npos);
    }
}

// A first letter e is enough, as in esplicito, but a second argument keeps the mode off even when
// both are e.
INSTANTIATE_TEST_SUITE_P(Casi, Opzione,
                         ::testing::Values(RigaDiComando{"NoArgument", {}, false},
                                           RigaDiComando{"LowerCaseE", {"e"}, true},
                                           RigaDiComando{"WordStartingWithE", {"esplicito"}, true},
                                           RigaDiComando{"UpperCaseE", {"E"}, false},
                                           RigaDiComando{"HyphenE", {"-e"}, false},
                                           RigaDiComando{"EmptyArgument", {""}, false},
                                           RigaDiComando{"TwoArgumentsEAndE", {"e", "e"}, false},
                                           RigaDiComando{"TwoArgumentsXAndE", {"x", "e"}, false}),
                         [](const auto& info) { return info.param.nome; });

// The explicit mode's last wait must not hang when no key can ever come.
TEST(AttesaFinale, EndsAtOnceWhenTheInputHasEndedOrIsClosed)
{
    using Tipo = prova::Ingresso::Tipo;
    for (const auto tipo : {Tipo::dev_null, Tipo::chiuso, Tipo::tubo}) {
        const prova::CartellaTemporanea cartella;
        const auto esito = prova::esegui({"e"}, cartella.percorso(), {tipo, ""});
        // A wait that hangs shows up as a timeout.
        ASSERT_FALSE(esito.scaduto) << static_cast<int>(tipo);
        EXPECT_EQ(esito.stato, 0);
        // Shows that the run got as far as its closing text rather than stopping early.
        EXPECT_NE(esito.uscita.find(saluto), std::string::npos);
    }
}

} // namespace
