/*
 * Compares the drawing of a sudoku grid with a puzzle written out in full, then checks its size
 * and character counts on a full, a partly filled and an empty grid. The last test captures what
 * the printing function writes and expects that same drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/display.h"
#include "tests/support/captured_output.h"
#include "tests/support/grids.h"

namespace {

std::string disegno(const Griglia& griglia) { return std::string(disegno_sudoku(griglia).testo()); }

TEST(Disegno, PuzzleIsDrawnInBandsWithDotsForEmptyCells)
{
    const std::string atteso = "\n\n"
                               "\n"
                               " 1 . .  . . 2  . . . \n"
                               " 5 . 4  . . 8  . 9 7 \n"
                               " 8 . .  . . 1  . . 4 \n"
                               "\n"
                               " . . 3  . . .  . 2 9 \n"
                               " 7 . .  . 2 .  . . 8 \n"
                               " . . 5  . 3 9  4 . . \n"
                               "\n"
                               " . . .  . . .  . . . \n"
                               " 6 . .  . . .  . 4 1 \n"
                               " . . .  . . .  3 8 . \n";
    EXPECT_EQ(disegno(prova::schema_esempio), atteso);
}

TEST(Disegno, EveryGridTakes203CharactersAnd14LineFeeds)
{
    for (const Griglia& griglia : {prova::soluzione_esempio, prova::schema_esempio, Griglia{}}) {
        const std::string tratti = disegno(griglia);
        // A row is three groups of 7 characters and a line feed, 22 in all, so nine rows take 198.
        // Three line feeds at the top and one between bands bring that to 203, with 9 + 3 + 2 = 14
        // line feeds.
        EXPECT_EQ(tratti.size(), 203u);
        EXPECT_EQ(std::count(tratti.begin(), tratti.end(), '\n'), 14);
    }
    const std::string completo_disegnato = disegno(prova::soluzione_esempio);
    EXPECT_EQ(std::count(completo_disegnato.begin(), completo_disegnato.end(), '.'), 0);
    EXPECT_EQ(std::count_if(completo_disegnato.begin(), completo_disegnato.end(),
                            [](char c) { return c >= '1' && c <= '9'; }),
              81);
    EXPECT_NE(completo_disegnato.find("\n 1 9 7  5 4 2  8 6 3 \n"), std::string::npos);
    EXPECT_NE(disegno(Griglia{}).find("\n . . .  . . .  . . . \n"), std::string::npos);
}

TEST(Disegno, StampaSudokuPrintsTheWorkingGrid)
{
    originale = prova::schema_esempio;
    // The two global grids differ here, so printing the complete one by mistake would fail the
    // comparison.
    completo = prova::soluzione_esempio;
    prova::UscitaCatturata uscita;
    stampa_sudoku();
    EXPECT_EQ(uscita.testo(), disegno(prova::schema_esempio));
    EXPECT_EQ(originale, prova::schema_esempio);
}

} // namespace
