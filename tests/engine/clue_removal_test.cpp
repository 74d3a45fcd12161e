#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/sudoku.h"
#include "tests/engine/thinned_grids.h"
#include "tests/support/grids.h"

namespace {

using Togli = int (*)(int, int);

struct Decisione {
    const char* nome;
    Togli togli;
};

// Every test holds for each way of deciding: the one the program uses and
// the two it is measured against, the count it replaced and the exhaustive
// count.
class TogliElemento : public ::testing::TestWithParam<Decisione> {};

INSTANTIATE_TEST_SUITE_P(Decisioni, TogliElemento,
                         ::testing::Values(Decisione{"veloce", togli_elemento},
                                           Decisione{"conteggio", togli_elemento_per_conteggio},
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
        // Asserted: a wrong puzzle may have so many solutions that the
        // exhaustive count below would not end.
        ASSERT_EQ(veloce.griglia, esaustivo.griglia) << "seed " << seme;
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

// Every grid that a removal pass meets, for ten seeds: at each, every clue
// is emptied in turn and the test for a second solution, given the complete
// grid as the one solution, must answer as the count does; then the pass
// takes its own step, decided as the program decides it, which must be the
// count's decision too.
TEST(AltraSoluzione, AgreesWithTheCountOnEveryClueOfEveryGridOfAPass)
{
    int griglie = 0, una = 0, due = 0;
    for (unsigned seme = 1; seme <= 10; ++seme) {
        std::mt19937 caso(seme);
        completo = prova::mescolata(caso);
        originale = completo;
        const int x0 = static_cast<int>(caso() % 9);
        const int y0 = static_cast<int>(caso() % 9);
        Griglia vista{};
        std::array<bool, 81> resta_unica{};
        for (int i = x0; i < x0 + 9; ++i)
            for (int j = y0; j < y0 + 9; ++j) {
                const Griglia stato = originale;
                if (stato != vista) {
                    vista = stato;
                    ++griglie;
                    for (int p = 0; p < 81; ++p) {
                        if (stato[p] == 0)
                            continue;
                        originale = stato;
                        originale[p] = 0;
                        const Griglia svuotata = originale;
                        resta_unica[p] = conta_soluzioni(2) == 1;
                        EXPECT_EQ(altra_soluzione(p / 9, p % 9, completo), resta_unica[p] ? 0 : 1)
                            << "seed " << seme << ", grid " << griglie << ", cell " << p;
                        EXPECT_EQ(originale, svuotata);
                        ++(resta_unica[p] ? una : due);
                    }
                    originale = stato;
                }
                const int p = cella(i % 9, j % 9);
                const int atteso = stato[p] != 0 && resta_unica[p] ? 1 : 0;
                ASSERT_EQ(togli_elemento(i % 9, j % 9), atteso) << "seed " << seme << ", cell " << p;
            }
    }
    // Hundreds of grids, and both answers many times.
    EXPECT_GT(griglie, 400);
    EXPECT_GT(una, 1000);
    EXPECT_GT(due, 1000);
}

// Grids that no removal pass meets: thinned at random (one solution, many,
// none, a repeated clue), complete but breaking a rule, and complete with
// `completo` not theirs. `completo` holds the complete grid each came from,
// so that a decision that trusted it would go wrong. Every cell is tried in
// turn on the same grid, as a pass would, and every decision must be the
// count's, and leave the grid as the count's leaves it.
TEST(Decisione, OnAnyOtherGridIsTheCounts)
{
    struct Caso {
        Griglia griglia;
        Griglia completa;
    };
    std::vector<Caso> casi;
    for (unsigned seme = 1; seme <= 300; ++seme) {
        Caso c{};
        c.griglia = prova::diradata(seme, &c.completa);
        casi.push_back(c);
    }
    Griglia tutte_cinque{};
    tutte_cinque.fill(5);
    Griglia due_cinque_in_riga = prova::soluzione_esempio;
    due_cinque_in_riga[cella(0, 0)] = 5; // row 0 already holds a 5 at (3, 0)
    casi.push_back({tutte_cinque, prova::soluzione_esempio});
    casi.push_back({due_cinque_in_riga, prova::soluzione_esempio});
    casi.push_back({due_cinque_in_riga, due_cinque_in_riga});
    casi.push_back({prova::schema_esempio, prova::soluzione_esempio});
    casi.push_back({prova::soluzione_esempio, tutte_cinque});

    int tolte = 0, rimesse = 0;
    for (std::size_t n = 0; n < casi.size(); ++n) {
        const Caso& c = casi[n];
        completo = c.completa;
        for (int p = 0; p < 81; ++p) {
            originale = c.griglia;
            const int atteso = togli_elemento_per_conteggio(p / 9, p % 9);
            const Griglia dopo = originale;
            originale = c.griglia;
            ASSERT_EQ(togli_elemento(p / 9, p % 9), atteso) << "grid " << n << ", cell " << p;
            ASSERT_EQ(originale, dopo) << "grid " << n << ", cell " << p;
            ++(atteso == 1 ? tolte : rimesse);
        }
    }
    EXPECT_GT(tolte, 1000);
    EXPECT_GT(rimesse, 1000);
}

} // namespace
