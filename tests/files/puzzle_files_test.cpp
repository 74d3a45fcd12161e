/*
 * Checks the names and bytes of a stored pair, then whole saves into directories arranged
 * beforehand. The naming and content tests call their functions directly and need no directory.
 * The rest use the Salvataggio fixture: they arrange what stands at data(), run the save, then
 * compare the number or error it returns with what is left on the disk. The arrangement must be
 * finished before the save starts, since the number chosen depends on which puzzle names are
 * taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "files/puzzle_files.h"
#include "tests/files/puzzle_files_fixture.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/grids.h"

namespace fs = std::filesystem;

namespace {

using prova::elenco;
using prova::leggi;
using prova::nome;
using prova::salva_esempio;
using prova::Salvataggio;
using prova::schema_sdk;
using prova::scrivi;
using prova::soluzione_sdk;
using prova::verifica_errore;

TEST(NomiDeiFile, FourDigitsAfterTheKindInTheGivenDirectory)
{
    // One to four significant digits, with both ends of the range: 7 must be padded to 0007, while
    // 9999 fills the field without padding.
    const std::map<int, std::string> casi = {
        {0, "0000"}, {7, "0007"}, {42, "0042"}, {305, "0305"}, {9999, "9999"}};
    for (const auto& [numero, cifre] : casi) {
        EXPECT_EQ(nome_schema("data", numero).testo(),
                  (fs::path("data") / ("game" + cifre + ".sdk")).string());
        EXPECT_EQ(nome_soluzione("data", numero).testo(),
                  (fs::path("data") / ("solu" + cifre + ".sdk")).string());
    }
}

TEST(ContenutoSdk, WorkedExampleByteForByte)
{
    EXPECT_EQ(contenuto_sdk(prova::schema_esempio).testo(), schema_sdk);
    EXPECT_EQ(contenuto_sdk(prova::soluzione_esempio).testo(), soluzione_sdk);

    // Line 4, row 1: 5, empty, 4, empty, empty, 8, empty, 9, 7.
    const std::string riga_1 = std::string(contenuto_sdk(prova::schema_esempio).testo()).substr(27, 23);
    // A row is 23 bytes: a leading space, nine cells each followed by a space, one more space
    // after the third and sixth cells, then CR LF, so 1 + 18 + 2 + 2. Row 0 starts at byte 4,
    // hence row 1 at 4 + 23 = 27.
    const std::array<unsigned char, 23> attesa = {0x20, 0x35, 0x20, 0x2E, 0x20, 0x34, 0x20, 0x20,
                                                  0x2E, 0x20, 0x2E, 0x20, 0x38, 0x20, 0x20, 0x2E,
                                                  0x20, 0x39, 0x20, 0x37, 0x20, 0x0D, 0x0A};
    EXPECT_EQ(riga_1, std::string(attesa.begin(), attesa.end()));
}

TEST(ContenutoSdk, EveryCellAtItsOffsetInAny215ByteFile)
{
    // The empty grid is there so that a dot is expected at all 81 offsets, not just where the
    // example has gaps.
    for (const Griglia& griglia : {prova::schema_esempio, prova::soluzione_esempio, Griglia{}}) {
        const std::string testo(contenuto_sdk(griglia).testo());
        ASSERT_EQ(testo.size(), 215u);
        std::string solo_spazi = testo;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                // 5 is the first cell, after 4 bytes of line ends and the row's leading space.
                // Each row adds 23 bytes and each finished band of three rows a 2-byte blank line;
                // each cell adds 2 and each finished box one more space. Cell (4, 4) is at 5 + 92
                // + 2 + 8 + 1 = 108, and the last cell, (8, 8), at 5 + 184 + 4 + 16 + 2 = 211.
                const int offset = 5 + 23 * y + 2 * (y / 3) + 2 * x + x / 3;
                const auto posto = static_cast<std::size_t>(offset);
                const Cella valore = griglia[cella(x, y)];
                EXPECT_EQ(testo[posto], valore == 0 ? '.' : '0' + valore) << x << "," << y;
                // Blanking each cell in the copy leaves just the layout, so a stray character
                // between cells shows up in the count below.
                solo_spazi[posto] = ' ';
            }
        // What is left is spaces and the 13 line ends, the last two bytes among them.
        EXPECT_EQ(std::count(solo_spazi.begin(), solo_spazi.end(), ' '), 215 - 26);
        EXPECT_EQ(testo.substr(212), " \r\n");
    }
}

// One starting state of the directory and the number the save must then choose.
struct Numerazione {
    // Also the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* caso;
    std::vector<int> schemi;         // puzzle files already there
    std::vector<int> soluzioni_sole; // solution files without their puzzle
    int atteso;
    // Names that look like a puzzle's but for a character where a digit goes.
    // Read as digits, each would stand for the number expected, or for none
    // that four digits can write.
    std::vector<std::string> quasi_schemi = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Numerazione; without it a failure would print the raw bytes of the parameter.
void PrintTo(const Numerazione& n, std::ostream* os) { *os << n.caso; }

// Gives 0 to quanti - 1, so the first free number after these is quanti itself: da_zero(9999) ends
// at 9998 and leaves only 9999.
std::vector<int> da_zero(int quanti)
{
    std::vector<int> numeri(static_cast<std::size_t>(quanti));
    std::iota(numeri.begin(), numeri.end(), 0);
    return numeri;
}

// TEST_P needs the parameter interface, which the plain fixture shared by the TEST_F tests does
// not have.
class NumeroLibero : public Salvataggio, public ::testing::WithParamInterface<Numerazione> {};

TEST_P(NumeroLibero, ThePairTakesTheFirstNumberWithoutAPuzzleFileAndTouchesNoOther)
{
    for (const int numero : GetParam().schemi)
        metti(nome("game", numero), "schema vecchio " + std::to_string(numero));
    for (const int numero : GetParam().soluzioni_sole)
        metti(nome("solu", numero), "soluzione sola " + std::to_string(numero));
    for (const std::string& quasi : GetParam().quasi_schemi)
        metti(quasi, "non uno schema");
    verifica_coppia(salva_esempio(data()), GetParam().atteso);
}

// The carry cases make one more digit change: 0 to 9 taken must give 0010, not a name with a wrong
// digit. In "lettere", z read as a digit would be 74 and zzzz 82214, past 9999. A lone solution
// holds no number: with puzzle 0 and solution 1 present, the pair takes 1 and replaces that
// solution.
INSTANTIATE_TEST_SUITE_P(
    Casi, NumeroLibero,
    ::testing::Values(Numerazione{"nessuno", {}, {}, 0}, Numerazione{"da_0000_a_0003", da_zero(4), {}, 4},
                      Numerazione{"buco_in_0002", {0, 1, 3}, {}, 2},
                      Numerazione{"riporto_0010", da_zero(10), {}, 10},
                      Numerazione{"riporto_0100", da_zero(100), {}, 100},
                      Numerazione{"riporto_1000", da_zero(1000), {}, 1000},
                      Numerazione{"solo_9999_libero", da_zero(9999), {}, 9999},
                      // ':' comes right after '9'.
                      Numerazione{"due_punti", da_zero(10), {}, 10, {"game000:.sdk"}},
                      // '+' is '0' - 5: 001+ would be 5.
                      Numerazione{"segno", da_zero(5), {}, 5, {"game001+.sdk"}},
                      Numerazione{"lettere", {}, {}, 0, {"gamezzzz.sdk", "gameZZZZ.sdk"}},
                      Numerazione{"soluzione_sola_rimpiazzata", {0}, {1}, 1},
                      Numerazione{"soluzione_sola_piu_avanti", {0, 1}, {5}, 2}),
    [](const auto& info) { return std::string(info.param.caso); });

// What a stopped run left, and a file that happens to have the name a run
// would give its provisional directory: passed over, and kept.
TEST_F(Salvataggio, StrayProvisionalFilesOfAStoppedRunAreIgnoredAndKept)
{
    // The first two provisional names are taken in different ways, one by a directory with a file
    // in it and one by a plain file.
    fs::create_directory(data() / ".creasudoku-0");
    scrivi(data() / ".creasudoku-0" / "schema.tmp", "met");
    metti(".creasudoku-1", "un file");

    ASSERT_EQ(salva_esempio(data()).numero, 0);
    EXPECT_EQ(leggi(data() / ".creasudoku-0" / "schema.tmp"), "met");
    // Lists what was not put there through metti: the directory made directly above and the pair
    // just saved.
    verifica_il_resto({".creasudoku-0", "game0000.sdk", "solu0000.sdk"});
}

// Names that only look like a puzzle's take no number.
TEST_F(Salvataggio, OnlyAPuzzleNameTakesItsNumber)
{
    // Each name is wrong in one respect, such as extension, length, prefix or a character among
    // the digits. Any of them taken for game0000.sdk would push the pair to number 1.
    for (const char* simile :
         {"game0000.bak", "game0000.sdk.tmp", "game0000", "game00000.sdk", "agame0000.sdk", "game000.sdk",
          "game+000.sdk", "game000x.sdk", "solu0000.bak"})
        metti(simile, "non uno schema");
    verifica_coppia(salva_esempio(data()), 0);
}

TEST_F(Salvataggio, AMissingDirectoryIsCreated)
{
    // fs::remove deletes a directory only when it is empty, so nothing may be put in data() before
    // this.
    fs::remove(data());
    verifica_coppia(salva_esempio(data()), 0);
}

TEST_F(Salvataggio, ARegularFileInPlaceOfTheDirectoryIsReportedAndKept)
{
    fs::remove(data());
    scrivi(data(), "un file");

    const auto esito = salva_esempio(data());
    verifica_errore(esito, data().string() + ": un file sta al posto di una cartella");
    EXPECT_EQ(leggi(data()), "un file");
    // The parent is listed too, so a provisional directory left beside the file would fail the
    // test.
    EXPECT_EQ(elenco(radice()), std::set<std::string>{"data"});
}

TEST_F(Salvataggio, ADirectoryAtTheSolutionNameGivesThePairTheNextNumber)
{
    fs::create_directory(data() / nome("solu", 0));
    // With something inside, the directory cannot simply be replaced by a file moved onto its
    // name.
    scrivi(data() / nome("solu", 0) / "dentro", "x");

    const auto esito = salva_esempio(data());
    ASSERT_EQ(esito.numero, 1) << prova::errore_di(esito);
    // game0000.sdk must be absent: number 0 has no puzzle at the start, and a save that gave it up
    // must not leave one behind.
    EXPECT_EQ(elenco(data()), (std::set<std::string>{nome("solu", 0), nome("game", 1), nome("solu", 1)}));
    EXPECT_EQ(leggi(data() / nome("solu", 0) / "dentro"), "x");
    EXPECT_EQ(leggi(data() / nome("game", 1)), schema_sdk);
    EXPECT_EQ(leggi(data() / nome("solu", 1)), soluzione_sdk);
}

TEST_F(Salvataggio, WithEveryNumberTakenNothingIsWrittenAndNothingTouched)
{
    for (int numero = 0; numero < 10000; ++numero)
        metti(nome("game", numero), numero % 1000 == 0 ? "schema " + std::to_string(numero) : "");
    metti(nome("solu", 0), "soluzione 0");
    metti(nome("solu", 9999), "soluzione 9999");

    const auto esito = salva_esempio(data());
    verifica_errore(esito, (data() / nome("game", 9999)).string());
    // The error has to name both ends of the range, 0000 as well as 9999.
    EXPECT_NE(prova::errore_di(esito).find((data() / nome("game", 0)).string()), std::string::npos);
    verifica_il_resto({});
}

TEST_F(Salvataggio, WithEveryProvisionalNameTakenTheLineSaysSoAndNothingIsTouched)
{
    // No puzzle name is taken here, so number 0 is free and the save fails only for want of a
    // provisional name.
    for (int numero = 0; numero < 10000; ++numero)
        metti(".creasudoku-" + std::to_string(numero), "");

    const auto esito = salva_esempio(data());
    EXPECT_EQ(esito.numero, -1);
    EXPECT_EQ(prova::errore_di(esito), "Schema non salvato: i nomi provvisori da "
                                           + (data() / ".creasudoku-0").string() + " a "
                                           + (data() / ".creasudoku-9999").string() + " sono tutti occupati");
    verifica_il_resto({});
}

// A name cut short would be another name: a directory whose paths would not
// fit is refused whole, before anything is made.
TEST_F(Salvataggio, ADirectoryWhosePathsWouldNotFitIsRefusedAndNothingIsMade)
{
    // The last name alone is as long as the whole limit, so the path is already too long before
    // any file name is added to it.
    const std::string troppo_lunga = (data() / std::string(lunghezza_massima_percorso, 'x')).string();
    const auto esito = salva_esempio(troppo_lunga);
    EXPECT_EQ(prova::errore_di(esito),
              "Schema non salvato: impossibile creare la cartella " + troppo_lunga + ": nome troppo lungo");
    verifica_il_resto({});
}

TEST_F(Salvataggio, RunsAtTheSameTimeEachTakeTheirOwnNumberForTheirOwnPair) { salva_insieme(32); }

} // namespace
