/*
 * Takes a stored puzzle through three stages: a file name yields a role and a number, the bytes
 * yield a grid or a reason for refusal, and a puzzle is then judged against its solution. Good
 * input comes from the two example grids as contenuto_sdk writes them, and bad files and pairs are
 * made by damaging those. Reasons are compared word for word; they count rows, columns and lines
 * from 1, while cella counts from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/puzzle_files.h"
#include "files/stored_pair.h"
#include "tests/support/grids.h"

namespace {

using prova::schema_esempio;
using prova::soluzione_esempio;

std::string file_di(const Griglia& griglia) { return std::string(contenuto_sdk(griglia).testo()); }

GrigliaLetta letta(const std::string& byte, Ruolo ruolo) { return griglia_da_sdk(byte, ruolo); }

TEST(NomeDiCoppia, OnlyTheExactLowerCaseNamesWithFourDigitsArePairs)
{
    const auto schema = nome_di_coppia("game0042.sdk");
    ASSERT_TRUE(schema);
    EXPECT_EQ(schema->ruolo, Ruolo::schema);
    EXPECT_EQ(schema->numero, 42);
    const auto soluzione = nome_di_coppia("solu9999.sdk");
    ASSERT_TRUE(soluzione);
    EXPECT_EQ(soluzione->ruolo, Ruolo::soluzione);
    EXPECT_EQ(soluzione->numero, 9999);
    // Several of these have the twelve characters of a good name, so length alone can't refuse
    // them: gam00001.sdk has the wrong prefix, game0001_sdk no dot, game-001.sdk a sign among its
    // digits.
    for (const char* altro :
         {"game0001.SDK", "GAME0001.sdk", "game001.sdk", "game00001.sdk", "game0001.sdk.bak", "game0001.sdkx",
          "gam00001.sdk", "game00a1.sdk", "game-001.sdk", "soluzione.sdk", "game0001_sdk", ""})
        EXPECT_FALSE(nome_di_coppia(altro)) << altro;
}

TEST(GrigliaDaSdk, GivesBackTheGridsTheSaveWrites)
{
    const GrigliaLetta schema = letta(file_di(schema_esempio), Ruolo::schema);
    EXPECT_EQ(schema.difetto, "");
    EXPECT_EQ(schema.griglia, schema_esempio);
    const GrigliaLetta soluzione = letta(file_di(soluzione_esempio), Ruolo::soluzione);
    EXPECT_EQ(soluzione.difetto, "");
    EXPECT_EQ(soluzione.griglia, soluzione_esempio);
}

struct FileGuasto {
    // Also ends the generated test's name, so it must be unique among the cases and hold only
    // letters and digits.
    const char* nome;
    std::string byte;
    Ruolo ruolo;
    const char* difetto;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FileGuasto's namespace.
void PrintTo(const FileGuasto& caso, std::ostream* os) { *os << caso.nome; }

// The puzzle file with one byte at `posizione` changed to `c`.
std::string con_byte(std::size_t posizione, char c, const Griglia& griglia = schema_esempio)
{
    std::string byte = file_di(griglia);
    byte[posizione] = c;
    return byte;
}

std::string con_righe_lf(const Griglia& griglia)
{
    // Thirteen CRs go, leaving 202 bytes, yet the reason expected is the line ends and not the
    // size.
    std::string byte;
    for (const char c : file_di(griglia))
        if (c != '\r')
            byte += c;
    return byte;
}

class GrigliaGuasta : public ::testing::TestWithParam<FileGuasto> {};

TEST_P(GrigliaGuasta, IsRefusedWithItsReason)
{
    const auto& caso = GetParam();
    EXPECT_EQ(letta(caso.byte, caso.ruolo).difetto, caso.difetto);
}

// Row 0 of the example puzzle is " 1 . .  . . 2  . . . " after the two empty
// lines: its first cell's byte is at 5, its first cell's empty one at 7.
INSTANTIATE_TEST_SUITE_P(
    Casi, GrigliaGuasta,
    ::testing::Values(
        FileGuasto{"Empty", "", Ruolo::schema, "ha 0 byte invece di 215"},
        FileGuasto{"OneByteShort", file_di(schema_esempio).substr(0, 214), Ruolo::schema,
                   "ha 214 byte invece di 215"},
        FileGuasto{"OneByteMore", file_di(schema_esempio) + " ", Ruolo::schema, "ha piu' di 215 byte"},
        FileGuasto{"LineFeedsAlone", con_righe_lf(schema_esempio), Ruolo::schema,
                   "ha le righe chiuse da LF invece che da CR LF"},
        FileGuasto{"ZeroForAnEmptyCell", con_byte(7, '0'), Ruolo::schema,
                   "ha un carattere inatteso in riga 1, colonna 2"},
        FileGuasto{"SpaceForAnEmptyCell", con_byte(7, ' '), Ruolo::schema,
                   "ha un carattere inatteso in riga 1, colonna 2"},
        FileGuasto{"DotInTheSolution", con_byte(5 + 23 * 8 + 2 * 2 + 2 * 8 + 2, '.', soluzione_esempio),
                   Ruolo::soluzione, "ha una cella vuota in riga 9, colonna 9"},
        FileGuasto{"DigitBetweenCells", con_byte(6, '1'), Ruolo::schema,
                   "non ha la forma di un file .sdk alla riga 3 del file"},
        FileGuasto{"SpaceInAnEmptyLine", con_byte(0, ' '), Ruolo::schema,
                   "non ha la forma di un file .sdk alla riga 1 del file"},
        FileGuasto{"CarriageReturnAndLineFeedSwapped", con_byte(214, '\r'), Ruolo::schema,
                   "non ha la forma di un file .sdk alla riga 13 del file"},
        FileGuasto{"NulAtTheEnd", con_byte(214, '\0'), Ruolo::schema,
                   "non ha la forma di un file .sdk alla riga 13 del file"}),
    [](const ::testing::TestParamInfo<FileGuasto>& info) { return info.param.nome; });

TEST(DifettoDellaCoppia, TheProgramsOwnPairAndACompletePuzzleAreSound)
{
    EXPECT_FALSE(difetto_della_coppia(schema_esempio, soluzione_esempio, livello(schema_esempio)));
    // A full grid can be its own puzzle: with no cell left to fill, it has exactly one solution.
    EXPECT_FALSE(difetto_della_coppia(soluzione_esempio, soluzione_esempio, livello(soluzione_esempio)));
}

TEST(DifettoDellaCoppia, NamesTheFileThatIsWrongAndHow)
{
    Griglia non_valida = soluzione_esempio; // two cells of row 0 swapped: columns 1 and 7 now repeat
    // The puzzle has no clue in either cell, so it still agrees with the solution, and the fault
    // lies in the solution alone. Row 0 keeps its nine digits; only columns and boxes reveal the
    // swap.
    std::swap(non_valida[cella(1, 0)], non_valida[cella(7, 0)]);
    const auto soluzione = difetto_della_coppia(schema_esempio, non_valida, livello(schema_esempio));
    ASSERT_TRUE(soluzione);
    EXPECT_EQ(soluzione->ruolo, Ruolo::soluzione);
    EXPECT_EQ(soluzione->testo, "non e' una soluzione valida: ogni riga, colonna e riquadro deve avere le "
                                "cifre da 1 a 9 una volta sola");

    Griglia diverso = schema_esempio; // row 2, column 3 holds 4 in the solution
    // Row 4 already has a 3 in this column, so the changed puzzle has no solution at all; the clue
    // at odds with the solution is still what gets reported.
    diverso[cella(2, 1)] = 3;
    const auto cifra = difetto_della_coppia(diverso, soluzione_esempio, livello(diverso));
    ASSERT_TRUE(cifra);
    EXPECT_EQ(cifra->ruolo, Ruolo::schema);
    EXPECT_EQ(cifra->testo, "ha 3 in riga 2, colonna 3 dove la soluzione ha 4");

    Griglia due_soluzioni = schema_esempio; // every clue of the puzzle is needed
    // The remaining clues still match the solution, so only a search for other solutions can find
    // this fault.
    due_soluzioni[cella(0, 0)] = 0;
    const auto molte = difetto_della_coppia(due_soluzioni, soluzione_esempio, livello(due_soluzioni));
    ASSERT_TRUE(molte);
    EXPECT_EQ(molte->ruolo, Ruolo::schema);
    EXPECT_EQ(molte->testo, "non ha una soluzione sola");
}

} // namespace
