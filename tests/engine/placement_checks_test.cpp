#include <gtest/gtest.h>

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

TEST(Inizializza, EmptiesBothGrids)
{
    originale = prova::soluzione_esempio;
    completo = prova::soluzione_esempio;
    inizializza();
    EXPECT_EQ(originale, Griglia{});
    EXPECT_EQ(completo, Griglia{});
}

} // namespace
