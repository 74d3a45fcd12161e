/*
 * Tests how a complete grid is built and how many draws that takes. Each test calls prepara to set
 * the scripted draws, which also restarts the count that fatte reports, and puts originale in a
 * known state. The grid functions then work directly on originale, which is read back whole or by
 * row. A full build runs inizializza, then primariga for row 0, then crea_sudoku from (0, 1).
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/sudoku.h"
#include "tests/support/draw_script.h"
#include "tests/support/grids.h"
#include "tests/support/scripted_draws.h"

namespace {

// Returns a copy, so a row taken before crea_sudoku runs can be compared with the same row
// afterwards.
std::array<int, 9> riga(int y)
{
    std::array<int, 9> valori{};
    for (int x = 0; x < 9; ++x)
        valori[x] = originale[cella(x, y)];
    return valori;
}

// The draws or the seed must be set beforehand. A failed ASSERT_EQ returns from this function
// only, so the calling test still goes on to its own checks.
void genera()
{
    inizializza();
    primariga();
    ASSERT_EQ(crea_sudoku(0, 1), 1);
}

TEST(Primariga, DiscardsDrawsThatHitAFilledColumn)
{
    inizializza();
    completo = prova::soluzione_esempio;
    // Each draw is the column for the next digit: 4 takes 1, the second 4 hits that filled column
    // and is dropped, 0 takes 2, 8 takes 3, and so on until 5 takes 9. Nine digits thus cost ten
    // draws.
    estrazioni_di_prova::prepara({4, 4, 0, 8, 2, 6, 1, 3, 7, 5});
    primariga();

    EXPECT_EQ(riga(0), (std::array<int, 9>{2, 6, 4, 7, 1, 9, 5, 8, 3}));
    EXPECT_EQ(estrazioni_di_prova::fatte(), 10);
    for (int y = 1; y < 9; ++y)
        EXPECT_EQ(riga(y), (std::array<int, 9>{})) << "row " << y;
    EXPECT_EQ(completo, prova::soluzione_esempio);
}

TEST(CreaSudoku, RowNineEndsTheSearchWithoutDrawingOrWriting)
{
    originale = prova::schema_esempio;
    for (int x = 0; x < 9; ++x) {
        estrazioni_di_prova::prepara({});
        EXPECT_EQ(crea_sudoku(x, 9), 1);
        EXPECT_EQ(estrazioni_di_prova::fatte(), 0);
    }
    EXPECT_EQ(originale, prova::schema_esempio);
}

// The draw s makes the candidates s+1, ..., 9, 1, ..., s. With the last cell
// alone to fill and some digits taken in its row, the digit it keeps is the
// first candidate in that order that is not taken.
struct Rotazione {
    int estratto;
    std::set<int> presi;
    int atteso;
};

class OrdineCandidati : public ::testing::TestWithParam<Rotazione> {};

TEST_P(OrdineCandidati, FirstFreeCandidateInTheDrawsRotationIsKept)
{
    const auto& caso = GetParam();
    inizializza();
    int x = 0;
    // The taken digits fill row 8 from column 0; there can be at most eight, since (8, 8) has to
    // stay empty.
    for (const int preso : caso.presi)
        originale[cella(x++, 8)] = static_cast<Cella>(preso);
    estrazioni_di_prova::prepara({caso.estratto});
    EXPECT_EQ(crea_sudoku(8, 8), 1);
    EXPECT_EQ(originale[cella(8, 8)], caso.atteso);
    EXPECT_EQ(estrazioni_di_prova::fatte(), 1);
}

// Draw 8 with 9 taken wraps round to 1. Draw 3 with all but 3 taken passes over 4 to 9, 1 and 2
// before it keeps 3, the last candidate.
INSTANTIATE_TEST_SUITE_P(Estrazioni, OrdineCandidati,
                         ::testing::Values(Rotazione{0, {}, 1}, Rotazione{6, {}, 7}, Rotazione{8, {}, 9},
                                           Rotazione{6, {7, 8, 9}, 1}, Rotazione{8, {9}, 1},
                                           Rotazione{0, {1, 2}, 3}, Rotazione{6, {7, 9}, 8},
                                           Rotazione{3, {4, 5, 6, 7, 8, 9, 1, 2}, 3}),
                         [](const auto& info) {
                             // Such as Draw6_Taken79_Keeps8.
                             std::string nome = "Draw" + std::to_string(info.param.estratto);
                             if (!info.param.presi.empty()) {
                                 nome += "_Taken";
                                 for (const int preso : info.param.presi)
                                     nome += std::to_string(preso);
                             }
                             return nome + "_Keeps" + std::to_string(info.param.atteso);
                         });

// Row 0 holds 1-9; row 1 holds 7 8 4 1 2 3 5 6 from column 0, which leaves
// (8, 1) no digit: 1-8 stand in its row, 9 in its column and box.
void vicolo_cieco()
{
    inizializza();
    for (int x = 0; x < 9; ++x)
        originale[cella(x, 0)] = static_cast<Cella>(x + 1);
    const int riga1[] = {7, 8, 4, 1, 2, 3, 5, 6};
    for (int x = 0; x < 8; ++x)
        originale[cella(x, 1)] = static_cast<Cella>(riga1[x]);
}

TEST(CreaSudoku, CellWithNoDigitLeftGivesZeroAfterOneDraw)
{
    for (int s = 0; s < 9; ++s) {
        vicolo_cieco();
        const Griglia prima = originale;
        estrazioni_di_prova::prepara({s});
        EXPECT_EQ(crea_sudoku(8, 1), 0);
        EXPECT_EQ(estrazioni_di_prova::fatte(), 1);
        EXPECT_EQ(originale, prima) << "draw " << s;
    }
}

TEST(CreaSudoku, DeadEndOneCellLaterIsUndoneWhateverTheDraw)
{
    for (int s = 0; s < 9; ++s) {
        vicolo_cieco();
        // Row 1 now lacks 6 and 9, but 9 stands in the same box at (8, 0), so only 6 fits here.
        originale[cella(7, 1)] = 0;
        const Griglia prima = originale;
        estrazioni_di_prova::prepara({s, 0});
        EXPECT_EQ(crea_sudoku(7, 1), 0);
        // Its own draw, and the one of the activation for (8, 1) that only
        // the candidate 6 gets to start.
        EXPECT_EQ(estrazioni_di_prova::fatte(), 2) << "draw " << s;
        EXPECT_EQ(originale, prima) << "draw " << s;
    }
}

TEST(Generazione, BuildsAValidCompleteGridAroundTheFirstRow)
{
    for (unsigned seme = 1; seme <= 30; ++seme) {
        std::srand(seme);
        estrazioni_di_prova::prepara({});
        inizializza();
        primariga();
        const auto prima_riga = riga(0);
        ASSERT_EQ(crea_sudoku(0, 1), 1);
        EXPECT_TRUE(prova::completa_e_valida(originale)) << "seed " << seme;
        EXPECT_EQ(riga(0), prima_riga) << "seed " << seme;
        // Nine digits in row 0 and 72 cells below need at least one draw each; dropped draws and
        // retried cells add more.
        EXPECT_GE(estrazioni_di_prova::fatte(), 9 + 72);
    }
}

TEST(Generazione, SameSeedBuildsTheSameGrid)
{
    estrazioni_di_prova::prepara({});
    std::srand(12345);
    genera();
    const Griglia prima = originale;
    std::srand(12345);
    genera();
    EXPECT_EQ(originale, prima);
    std::srand(54321);
    genera();
    EXPECT_NE(originale, prima);
}

// The DOS build checks the same draws against the same grids
// (tests/dos/engine_checks.cpp).
TEST(Generazione, ScriptedDrawsMakeTheScriptedGridAndPuzzle)
{
    estrazioni_di_prova::prepara(prova::estrazioni_fisse);
    genera();
    EXPECT_EQ(originale, prova::completa_delle_estrazioni);
    EXPECT_EQ(estrazioni_di_prova::rimaste(), 0);
    completo = originale;
    // Whether a clue can go depends on those already gone, so this order is part of the expected
    // result.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            togli_elemento(x, y);
    EXPECT_EQ(originale, prova::schema_delle_estrazioni);
}

} // namespace
