/*
 * Feeds argument lists, with no program name in front, to leggi_riga_di_comando and checks the
 * request it settles on, along with the options where the line is accepted. A wrong line comes
 * back as a value of richiesta.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "leggisudoku/options.h"

namespace {

RigaDiComando letta(const std::vector<std::string_view>& argomenti)
{
    return leggi_riga_di_comando(argomenti);
}

TEST(RigaDiComando, NoArgumentListsEveryPairInData)
{
    const auto riga = letta({});
    EXPECT_EQ(riga.richiesta, Richiesta::coppie);
    EXPECT_EQ(riga.opzioni.cartella, "data");
    EXPECT_FALSE(riga.opzioni.livello);
    EXPECT_FALSE(riga.opzioni.html);
    EXPECT_TRUE(riga.opzioni.numeri.empty());
}

TEST(RigaDiComando, TakesEveryOptionAndKeepsTheNumbersInTheOrderGiven)
{
    const auto riga =
        letta({"12", "--cartella", "altrove", "0007", "--livello", "esperto", "--html", "9999", "0", "7"});
    EXPECT_EQ(riga.richiesta, Richiesta::coppie);
    EXPECT_EQ(riga.opzioni.cartella, "altrove");
    EXPECT_EQ(riga.opzioni.livello, Livello::esperto);
    EXPECT_TRUE(riga.opzioni.html);
    // 0007 and 7 are the same number, and both stay: nothing is sorted or merged.
    EXPECT_EQ(riga.opzioni.numeri, (std::vector<int>{12, 7, 9999, 0, 7}));
}

TEST(RigaDiComando, EachLevelByItsName)
{
    // nome_livello supplies the spelling, so a level whose name the parser doesn't know fails
    // here.
    for (const Livello voluto : {Livello::semplice, Livello::facile, Livello::intermedio, Livello::esperto})
        EXPECT_EQ(letta({"--livello", nome_livello(voluto)}).opzioni.livello, voluto);
}

TEST(RigaDiComando, HelpAndVersionWinWhereverTheyStand)
{
    EXPECT_EQ(letta({"--help"}).richiesta, Richiesta::aiuto);
    EXPECT_EQ(letta({"--version"}).richiesta, Richiesta::versione);
    // The unknown option comes first and still doesn't make the line an error, so parsing can't
    // simply stop at the first bad argument.
    EXPECT_EQ(letta({"--bogus", "--help"}).richiesta, Richiesta::aiuto);
    EXPECT_EQ(letta({"7", "--version"}).richiesta, Richiesta::versione);
}

TEST(RigaDiComando, RefusesWhatItDoesNotTake)
{
    // A numeric value isn't enough: 00007 has five digits and +7 a sign. Options that take a value
    // are refused when they come last.
    const std::vector<std::vector<std::string_view>> sbagliate{
        {"--bogus"},
        {"-h"},
        {"--cartella"},
        {"--livello"},
        {"--livello", "Esperto"},
        {"--livello", "difficile"},
        {"--cartella", ""},
        {"7", "--cartella"},
        {"00007"},
        {"-1"},
        {"+7"},
        {"7a"},
        {""},
        {"--html=1"},
        {"--livello", "--html"},
    };
    for (const auto& argomenti : sbagliate) {
        std::string testo;
        // Brackets make an empty argument visible in the failure message, as [].
        for (const auto a : argomenti)
            testo += "[" + std::string(a) + "] ";
        EXPECT_EQ(letta(argomenti).richiesta, Richiesta::uso_sbagliato) << testo;
    }
}

} // namespace
