/*
 * Checks how InCifre writes a number into a TestoFisso: the least width adds zeros but does not
 * shorten a longer number, while the capacity of the text does.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>

#include "files/fixed_text.h"

namespace {

TEST(InCifre, ANumberIsItsDigitsWithZerosInFrontUpToTheLeastAsked)
{
    struct Caso {
        int valore;
        int almeno;
        std::string_view atteso;
    };
    for (const Caso& caso : {Caso{0, 1, "0"}, Caso{7, 1, "7"}, Caso{81, 1, "81"}, Caso{0, 4, "0000"},
                             Caso{7, 4, "0007"}, Caso{1234, 4, "1234"}, Caso{9999, 4, "9999"},
                             Caso{12345, 4, "12345"}, Caso{INT_MAX, 1, "2147483647"}}) {
        // The longest row, "n=2147483647.", takes 13 characters, so nothing is cut here.
        TestoFisso<16> testo;
        testo << "n=" << InCifre{caso.valore, caso.almeno} << '.';
        EXPECT_EQ(testo.testo(), "n=" + std::string(caso.atteso) + ".") << caso.valore << ", " << caso.almeno;
    }
}

TEST(InCifre, DigitsThatDoNotFitAreCutShortAndSaidSo)
{
    // After "n=" there is room for four of the six digits.
    TestoFisso<6> testo;
    testo << "n=" << InCifre{123456};
    EXPECT_EQ(testo.testo(), "n=1234");
    EXPECT_TRUE(testo.troncato());
}

} // namespace
