#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "engine/sudoku.h"
#include "tests/support/grids.h"

namespace {

class ControlliTest : public ::testing::Test {
protected:
    void SetUp() override { inizializza(); }
    static void metti(int x, int y, int v) { originale[cella(x, y)] = static_cast<Cella>(v); }
};

TEST_F(ControlliTest, RepeatedDigitFailsOnlyTheUnitsItRepeatsIn)
{
    metti(0, 0, 5);
    metti(7, 0, 5);
    EXPECT_EQ(controlla_riga(0, 0), 0);
    EXPECT_EQ(controlla_riga(7, 0), 0);
    EXPECT_EQ(controlla_colonna(0, 0), 1);
    EXPECT_EQ(controlla_quadrato(0, 0), 1);

    metti(2, 2, 5);
    EXPECT_EQ(controlla_quadrato(0, 0), 0);
    EXPECT_EQ(controlla_colonna(0, 0), 1);
}

TEST_F(ControlliTest, DigitJustOutsideTheBoxDoesNotCount)
{
    metti(2, 0, 6);
    metti(3, 0, 6);
    EXPECT_EQ(controlla_quadrato(2, 0), 1);
    EXPECT_EQ(controlla_riga(2, 0), 0);
}

TEST_F(ControlliTest, EmptyCellPassesOnlyAsTheLoneEmptyCellOfItsUnit)
{
    EXPECT_EQ(controlla_riga(4, 4), 0);
    EXPECT_EQ(controlla_colonna(4, 4), 0);
    EXPECT_EQ(controlla_quadrato(4, 4), 0);

    originale = prova::soluzione_esempio;
    metti(4, 4, 0);
    EXPECT_EQ(controlla_riga(4, 4), 1);
    EXPECT_EQ(controlla_colonna(4, 4), 1);
    EXPECT_EQ(controlla_quadrato(4, 4), 1);
}

TEST_F(ControlliTest, EveryCellOfAValidGridPasses)
{
    originale = prova::soluzione_esempio;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            EXPECT_EQ(controlla_riga(x, y), 1);
            EXPECT_EQ(controlla_colonna(x, y), 1);
            EXPECT_EQ(controlla_quadrato(x, y), 1);
        }
}

// One unit filled, the rest of the grid empty, and the unit's check asked at
// each of its nine cells: the cells a check may take in at once, a word at a
// time, are where a wrong count hides (a digit in the ninth cell, a digit
// beside the one above it in value, empty cells among digits).
enum class Unita { riga, colonna, quadrato };

struct CasoUnita {
    const char* nome;
    Unita unita;
    int quale;          // 0-8: the row, the column, or the box in reading order
    const char* valori; // its nine cells in reading order, '.' empty
    const char* attesi; // the check at each of them
};

void PrintTo(const CasoUnita& caso, std::ostream* uscita) { *uscita << caso.nome; }

class UnitaRiempita : public ::testing::TestWithParam<CasoUnita> {};

TEST_P(UnitaRiempita, EachCellPassesOnlyWhereItsValueIsAlone)
{
    const auto& caso = GetParam();
    inizializza();
    std::array<std::pair<int, int>, 9> celle{};
    for (int i = 0; i < 9; ++i) {
        switch (caso.unita) {
        case Unita::riga:
            celle[i] = {i, caso.quale};
            break;
        case Unita::colonna:
            celle[i] = {caso.quale, i};
            break;
        case Unita::quadrato:
            celle[i] = {caso.quale % 3 * 3 + i % 3, caso.quale / 3 * 3 + i / 3};
            break;
        }
        const char c = caso.valori[i];
        originale[cella(celle[i].first, celle[i].second)] = static_cast<Cella>(c == '.' ? 0 : c - '0');
    }
    std::string esiti;
    for (const auto& [x, y] : celle) {
        const int esito = caso.unita == Unita::riga      ? controlla_riga(x, y)
                          : caso.unita == Unita::colonna ? controlla_colonna(x, y)
                                                         : controlla_quadrato(x, y);
        esiti += static_cast<char>('0' + esito);
    }
    EXPECT_EQ(esiti, caso.attesi);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, UnitaRiempita,
    ::testing::Values(CasoUnita{"ColumnOfDigitsRising", Unita::colonna, 0, "123456789", "111111111"},
                      CasoUnita{"ColumnOfDigitsFalling", Unita::colonna, 8, "987654321", "111111111"},
                      CasoUnita{"LoneEmptyCellNextToA1", Unita::colonna, 4, ".12345678", "111111111"},
                      CasoUnita{"LoneEmptyNinthCell", Unita::colonna, 8, "12345678.", "111111111"},
                      CasoUnita{"TwoEmptyCells", Unita::colonna, 3, "1234.678.", "111101110"},
                      CasoUnita{"RepeatInTheFirstAndNinthCells", Unita::colonna, 8, "712345687", "011111110"},
                      CasoUnita{"RepeatAcrossTheMiddle", Unita::colonna, 5, "412345689", "011101111"},
                      CasoUnita{"RepeatSideBySide", Unita::colonna, 2, "123345678", "110011111"},
                      CasoUnita{"RepeatInTheFirstAndLastColumns", Unita::riga, 3, "812345678", "011111110"},
                      CasoUnita{"RowWithTheNinthDigitRepeated", Unita::riga, 8, "123456788", "111111100"},
                      CasoUnita{"BoxOfDigits", Unita::quadrato, 8, "123456789", "111111111"},
                      CasoUnita{"RepeatInTheFirstAndLastCellsOfABox", Unita::quadrato, 4, "912345679",
                                "011111110"},
                      CasoUnita{"LoneEmptyCellOfABox", Unita::quadrato, 0, "1234.6789", "111111111"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The digits an empty cell may take, as the checks tell them one digit at a
// time: over grids with cells emptied at random and digits written over
// others, so that units hold repeats, gaps and empty cells in every mix.
TEST(CifrePossibili, AreTheDigitsThatPassAllThreeChecks)
{
    std::mt19937 caso(7);
    for (int prova_n = 0; prova_n < 300; ++prova_n) {
        originale = prova::mescolata(caso);
        const auto vuote = static_cast<int>(caso() % 81);
        for (int i = 0; i < vuote; ++i)
            originale[caso() % 81] = 0;
        for (unsigned i = caso() % 4; i > 0; --i)
            originale[caso() % 81] = static_cast<Cella>(1 + caso() % 9);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                Cella& qui = originale[cella(x, y)];
                if (qui != 0)
                    continue;
                unsigned attese = 0;
                for (int cifra = 1; cifra <= 9; ++cifra) {
                    qui = static_cast<Cella>(cifra);
                    if (controlla_riga(x, y) != 0 && controlla_colonna(x, y) != 0
                        && controlla_quadrato(x, y) != 0)
                        attese |= 1u << cifra;
                }
                qui = 0;
                ASSERT_EQ(cifre_possibili(x, y), attese)
                    << "grid " << prova_n << ", cell (" << x << ", " << y << ")";
            }
    }
}

// Complete grids that break one kind of unit only, and where each is taken
// for a valid one: a check of the grid that skipped that kind would let it
// through. The engine's check and the tests' own must both refuse them.
struct CasoValidita {
    const char* nome;
    Griglia griglia;
    bool valida;
};

void PrintTo(const CasoValidita& caso, std::ostream* uscita) { *uscita << caso.nome; }

Griglia con_scambio(int x1, int y1, int x2, int y2)
{
    Griglia g = prova::soluzione_esempio;
    std::swap(g[cella(x1, y1)], g[cella(x2, y2)]);
    return g;
}

Griglia quadrato_latino()
{
    // Each row and each column holds 1-9 once; the first box holds 1 to 5.
    Griglia g{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            g[cella(x, y)] = static_cast<Cella>((x + y) % 9 + 1);
    return g;
}

Griglia con_una_vuota()
{
    Griglia g = prova::soluzione_esempio;
    g[cella(4, 4)] = 0;
    return g;
}

class Validita : public ::testing::TestWithParam<CasoValidita> {};

TEST_P(Validita, OnlyAGridWhoseEveryUnitHoldsOneToNineIsValid)
{
    const auto& caso = GetParam();
    originale = caso.griglia;
    EXPECT_EQ(completa_e_valida(), caso.valida ? 1 : 0);
    EXPECT_EQ(originale, caso.griglia);
    EXPECT_EQ(prova::completa_e_valida(caso.griglia), caso.valida);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Validita,
    ::testing::Values(CasoValidita{"ValidGrid", prova::soluzione_esempio, true},
                      CasoValidita{"LatinSquareBreaksOnlyBoxes", quadrato_latino(), false},
                      // Two cells of a row and a box swapped: their columns
                      // break, and nothing else.
                      CasoValidita{"SwapInARowInsideABoxBreaksOnlyColumns", con_scambio(0, 0, 1, 0), false},
                      CasoValidita{"SwapInAColumnInsideABoxBreaksOnlyRows", con_scambio(0, 0, 0, 1), false},
                      CasoValidita{"OneEmptyCell", con_una_vuota(), false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Inizializza, EmptiesBothGrids)
{
    originale = prova::soluzione_esempio;
    completo = prova::soluzione_esempio;
    inizializza();
    EXPECT_EQ(originale, Griglia{});
    EXPECT_EQ(completo, Griglia{});
}

} // namespace
