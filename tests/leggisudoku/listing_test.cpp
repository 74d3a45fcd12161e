/*
 * Pins down the text of a listing line, its parts and the whole: a grid as 81 characters, the
 * number in four digits, and the line that joins them with the clue count and the level.
 */
#include <gtest/gtest.h>

#include "leggisudoku/listing.h"
#include "tests/support/grids.h"

namespace {

TEST(In81Caratteri, RowByRowFromTheTopWithDotsForEmptyCells)
{
    EXPECT_EQ(in_81_caratteri(prova::schema_esempio), "1....2..."
                                                      "5.4..8.97"
                                                      "8....1..4"
                                                      "..3....29"
                                                      "7...2...8"
                                                      "..5.394.."
                                                      "........."
                                                      "6......41"
                                                      "......38.");
    Griglia angoli{}; // one digit in each corner tells rows from columns
    // Here x = 8, y = 0 puts the 1 at index 0 * 9 + 8 = 8, and the 2 goes to 8 * 9 + 0 = 72;
    // reading by columns would swap them.
    angoli[cella(8, 0)] = 1;
    angoli[cella(0, 8)] = 2;
    EXPECT_EQ(in_81_caratteri(angoli), "........1" + std::string(63, '.') + "2........");
}

TEST(RigaDiElenco, NumberGridsCluesAndLevelOneSpaceApart)
{
    EXPECT_EQ(
        riga_di_elenco(7, prova::schema_esempio, prova::soluzione_esempio, Livello::intermedio),
        "0007 1....2...5.4..8.978....1..4..3....297...2...8..5.394...........6......41......38. "
        "197542863524368197836971254463185729719426538285739416351894672678253941942617385 25 intermedio");
    // A full grid will do as the puzzle, since only the first five characters are compared: the
    // largest four-digit number still has its space after it.
    EXPECT_EQ(riga_di_elenco(9999, prova::soluzione_esempio, prova::soluzione_esempio, Livello::semplice)
                  .substr(0, 5),
              "9999 ");
}

TEST(NumeroInQuattroCifre, PadsWithZerosAsTheFileNamesDo)
{
    EXPECT_EQ(numero_in_quattro_cifre(0), "0000");
    EXPECT_EQ(numero_in_quattro_cifre(42), "0042");
    EXPECT_EQ(numero_in_quattro_cifre(9999), "9999");
}

} // namespace
