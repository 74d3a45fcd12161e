#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/sudoku.h"
#include "tests/support/grids.h"

namespace {

using Togli = int (*)(int, int);

struct Decisione {
    const char* nome;
    Togli togli;
};

// Every test holds for both ways of deciding: the fast count the program
// uses and the exhaustive one it is measured against.
class TogliElemento : public ::testing::TestWithParam<Decisione> {};

INSTANTIATE_TEST_SUITE_P(Decisioni, TogliElemento,
                         ::testing::Values(Decisione{"veloce", togli_elemento},
                                           Decisione{"esaustivo", togli_elemento_esaustivo}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_P(TogliElemento, EmptyCellIsLeftAlone)
{
    originale = prova::schema_esempio;
    for (int p = 0; p < 81; ++p)
        if (prova::schema_esempio[p] == 0) {
            EXPECT_EQ(GetParam().togli(p / 9, p % 9), 0) << "cell " << p;
        }
    EXPECT_EQ(originale, prova::schema_esempio);
}

TEST_P(TogliElemento, FirstRemovalFromACompleteGridSucceeds)
{
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            originale = prova::soluzione_esempio;
            EXPECT_EQ(GetParam().togli(x, y), 1) << "cell " << x << "," << y;
            Griglia atteso = prova::soluzione_esempio;
            atteso[cella(x, y)] = 0;
            EXPECT_EQ(originale, atteso);
        }
}

TEST_P(TogliElemento, LastCornerOfASwappableRectangleIsPutBack)
{
    // 5 1 / 1 5 at columns 4 and 8 of rows 7 and 8: two boxes of the bottom
    // band.
    originale = prova::soluzione_esempio;
    ASSERT_EQ(GetParam().togli(4, 7), 1);
    ASSERT_EQ(GetParam().togli(8, 7), 1);
    ASSERT_EQ(GetParam().togli(4, 8), 1);
    const Griglia tre_vuote = originale;
    EXPECT_EQ(GetParam().togli(8, 8), 0);
    EXPECT_EQ(originale, tre_vuote);
}

struct Puzzle {
    Griglia griglia;
    int tolti;
};

// One removal pass as the program makes it, on the complete grid of a seed:
// two drawn start coordinates, column first, then the columns from the
// start column and in each the rows from the start row.
Puzzle puzzle(unsigned seme, Togli togli)
{
    std::mt19937 caso(seme);
    originale = prova::mescolata(caso);
    completo = originale;
    const int x0 = static_cast<int>(caso() % 9);
    const int y0 = static_cast<int>(caso() % 9);
    int tolti = 0;
    for (int i = x0; i < x0 + 9; ++i)
        for (int j = y0; j < y0 + 9; ++j)
            tolti += togli(i % 9, j % 9);
    return {originale, tolti};
}

// Seeds whose passes decided by the exhaustive count are among the cheapest
// of the first 1500, so that the comparison takes well under a second.
constexpr unsigned semi_economici[] = {565, 736,  1357, 1072, 888,  988, 537, 538, 825, 879,  1455, 86,
                                       947, 1437, 131,  817,  1315, 740, 4,   871, 964, 1048, 553,  1291};

TEST(Passata, FastAndExhaustiveDecisionsMakeTheSamePuzzle)
{
    for (const unsigned seme : semi_economici) {
        const Puzzle esaustivo = puzzle(seme, togli_elemento_esaustivo);
        const Puzzle veloce = puzzle(seme, togli_elemento);
        EXPECT_EQ(veloce.griglia, esaustivo.griglia) << "seed " << seme;
        EXPECT_EQ(veloce.tolti, esaustivo.tolti) << "seed " << seme;

        // The puzzle is the solution with cells emptied, has that one
        // solution, and needs every clue it kept.
        ASSERT_TRUE(prova::completa_e_valida(completo));
        int vuote = 0;
        for (int p = 0; p < 81; ++p) {
            vuote += veloce.griglia[p] == 0 ? 1 : 0;
            if (veloce.griglia[p] != 0) {
                EXPECT_EQ(veloce.griglia[p], completo[p]) << "seed " << seme << ", cell " << p;
            }
        }
        EXPECT_EQ(vuote, veloce.tolti) << "seed " << seme;
        originale = veloce.griglia;
        EXPECT_EQ(risolvi_sudoku(), 1) << "seed " << seme;
        for (int p = 0; p < 81; ++p) {
            if (veloce.griglia[p] == 0)
                continue;
            originale = veloce.griglia;
            originale[p] = 0;
            EXPECT_EQ(conta_soluzioni(2), 2) << "seed " << seme << ", clue " << p;
        }
    }
}

} // namespace
