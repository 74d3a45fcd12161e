/*
 * Runs the built program as a separate process and compares its exit status, standard output and
 * standard error with exact text. Each test makes its own temporary directory, fills a folder in
 * it with numbered pairs of game and solu files, and runs the program from there, so that the
 * default folder, data, is found by relative path. The plain tests cover listing, selection by
 * number and level, the HTML page, the command line and a bad folder. The parameterized test at
 * the end plants one bad pair between two good ones, and the table after it supplies the faults
 * and the message due for each. Across them the status is 0 for a run without faults, 1 when data
 * was missing or bad and 2 for a command line that is refused.
 */
#include <gtest/gtest.h>

#include "leggisudoku/page.h"
#include "tests/leggisudoku/stored_pairs_fixture.h"

namespace fs = std::filesystem;

namespace {

using prova::CoppiaGuasta;
using prova::CoppiaScartata;
using prova::leggisudoku;
using prova::livello_esempio;
using prova::nome_in_data;
using prova::riga_esempio;
using prova::schema_esempio;
using prova::scrivi;
using prova::scrivi_coppia;
using prova::sdk;
using prova::soluzione_esempio;

TEST(Leggisudoku, ListsEveryPairInAscendingNumberAndStaysSilent)
{
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "data";
    fs::create_directory(data);
    // Written as 12, 3, 0, so the ascending listing expected below cannot come from the order of
    // creation.
    scrivi_coppia(data, 12, schema_esempio, soluzione_esempio);
    // The solution doubles as its own puzzle: all 81 cells are filled, hence the 81 and the lowest
    // level in its line, against 25 for the example puzzle.
    scrivi_coppia(data, 3, soluzione_esempio, soluzione_esempio);
    scrivi_coppia(data, 0, schema_esempio, soluzione_esempio);
    // Not pairs' names: passed over without a word.
    for (const char* altro :
         {"game0001.SDK", "game001.sdk", "game0001.sdk.bak", "solu0002.sdk~", "LEGGIMI.txt"})
        scrivi(data / altro, "x");
    // A directory is passed over here because its name lacks .sdk; one that bears a pair's full
    // file name is a fault, as DirectoryForTheSolution shows below.
    fs::create_directory(data / "game0005");

    const auto esito = leggisudoku({}, cartella.percorso());
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    EXPECT_EQ(esito.uscita,
              riga_esempio("0000", livello_esempio)
                  + "0003 "
                    "197542863524368197836971254463185729719426538285739416351894672678253941942617385 "
                    "197542863524368197836971254463185729719426538285739416351894672678253941942617385 "
                    "81 semplice\n"
                  + riga_esempio("0012", livello_esempio));
}

TEST(Leggisudoku, NumbersKeepTheirOrderAndANumberWithoutAPairIsAnError)
{
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "altrove";
    fs::create_directory(data);
    scrivi_coppia(data, 7, schema_esempio, soluzione_esempio);
    scrivi_coppia(data, 2, schema_esempio, soluzione_esempio);

    // The numbers are given out of order and with or without leading zeros: 0007 and 2 both find
    // their pairs, and the missing 5 is reported as 0005. The output follows the arguments, 7
    // before 2, and the missing number between them does not stop the one after it.
    const auto esito = leggisudoku({"--cartella", "altrove", "0007", "5", "2"}, cartella.percorso());
    EXPECT_EQ(esito.stato, 1);
    EXPECT_EQ(esito.uscita, riga_esempio("0007", livello_esempio) + riga_esempio("0002", livello_esempio));
    EXPECT_EQ(esito.errori, "leggisudoku: altrove: nessuna coppia con il numero 0005\n");
}

TEST(Leggisudoku, EachLevelKeepsItsOwnPairsAndNoOther)
{
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "data";
    fs::create_directory(data);
    scrivi_coppia(data, 0, schema_esempio, soluzione_esempio);
    scrivi_coppia(data, 1, soluzione_esempio, soluzione_esempio);
    // The unfiltered listing is the reference that the four filtered ones are measured against.
    const std::string tutte = leggisudoku({}, cartella.percorso()).uscita;

    std::string ricomposte;
    // No stored pair is facile or intermedio, so those two runs must print nothing and still end
    // with status 0; the loop over lines then has no turns.
    for (const char* voluto : {"semplice", "facile", "intermedio", "esperto"}) {
        const auto esito = leggisudoku({"--livello", voluto}, cartella.percorso());
        EXPECT_EQ(esito.stato, 0);
        std::size_t inizio = 0;
        for (std::size_t fine; (fine = esito.uscita.find('\n', inizio)) != std::string::npos;
             inizio = fine + 1) {
            const std::string riga = esito.uscita.substr(inizio, fine - inizio);
            // The leading space makes the level match as a whole last word, not as the tail of a
            // longer one.
            EXPECT_TRUE(riga.ends_with(std::string(" ") + voluto)) << riga;
            // Each in its place among all: the same lines, in the same order.
            EXPECT_NE(tutte.find(riga + "\n"), std::string::npos) << riga;
        }
        ricomposte += esito.uscita;
    }
    // The lines found above all belong to the full listing, and a line ends in one level only, so
    // equal total sizes mean that no pair was dropped or given twice.
    EXPECT_EQ(ricomposte.size(), tutte.size());
    EXPECT_EQ(leggisudoku({"--livello", "semplice"}, cartella.percorso()).uscita.substr(0, 5), "0001 ");
}

TEST(Leggisudoku, HtmlPrintsThePageOfThePairsAskedForInTheirOrder)
{
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "data";
    fs::create_directory(data);
    scrivi_coppia(data, 4, schema_esempio, soluzione_esempio);
    scrivi_coppia(data, 9, soluzione_esempio, soluzione_esempio);
    // The expected pages are built by calling pagina_html directly, so this test pins which pairs
    // reach the page, their order and their levels, not the markup. The levels written here must
    // agree with the ones the program works out itself.
    const SchemaDaStampare quattro{4, schema_esempio, soluzione_esempio, Livello::esperto};
    const SchemaDaStampare nove{9, soluzione_esempio, soluzione_esempio, Livello::semplice};

    const auto due = leggisudoku({"--html", "9", "4"}, cartella.percorso());
    EXPECT_EQ(due.stato, 0);
    EXPECT_EQ(due.errori, "");
    EXPECT_EQ(due.uscita, pagina_html(std::vector{nove, quattro}));

    const auto esperti = leggisudoku({"--livello", "esperto", "--html"}, cartella.percorso());
    EXPECT_EQ(esperti.stato, 0);
    EXPECT_EQ(esperti.uscita, pagina_html(std::vector{quattro}));
}

TEST(Leggisudoku, HelpVersionAndACommandItDoesNotTake)
{
    // No data folder is made: help and version must succeed without one, and a bad command line
    // must be refused with the usage line alone.
    const prova::CartellaTemporanea cartella;
    const auto aiuto = leggisudoku({"--help"}, cartella.percorso());
    EXPECT_EQ(aiuto.stato, 0);
    EXPECT_TRUE(aiuto.uscita.starts_with("uso: leggisudoku [--cartella DIR] [--livello LIVELLO] [--html] "
                                         "[NUMERO...]\n"))
        << aiuto.uscita;
    EXPECT_EQ(aiuto.errori, "");

    const auto versione = leggisudoku({"--version"}, cartella.percorso());
    EXPECT_EQ(versione.stato, 0);
    EXPECT_EQ(versione.uscita, "leggisudoku 1.0\n");

    // An unknown option, an option without its value, a level that does not exist and a number of
    // five digits. The first element spells out its type because the loop takes the type of the
    // whole list from it.
    for (const std::vector<std::string>& sbagliata :
         {std::vector<std::string>{"--bogus"}, {"--cartella"}, {"--livello", "difficile"}, {"12345"}}) {
        const auto esito = leggisudoku(sbagliata, cartella.percorso());
        EXPECT_EQ(esito.stato, 2) << sbagliata[0];
        EXPECT_EQ(esito.uscita, "");
        EXPECT_EQ(esito.errori,
                  "uso: leggisudoku [--cartella DIR] [--livello LIVELLO] [--html] [NUMERO...]\n");
    }
}

TEST(Leggisudoku, ADataDirectoryMissingOrAFileIsOneLine)
{
    const prova::CartellaTemporanea cartella;
    const auto mancante = leggisudoku({}, cartella.percorso());
    EXPECT_EQ(mancante.stato, 1);
    EXPECT_EQ(mancante.uscita, "");
    EXPECT_EQ(mancante.errori, "leggisudoku: data: file o cartella inesistente\n");
    // This must come before data is written below: it shows that the failed run did not create the
    // folder it was looking for.
    EXPECT_TRUE(fs::is_empty(cartella.percorso()));

    scrivi(cartella.percorso() / "data", sdk(schema_esempio));
    const auto file = leggisudoku({}, cartella.percorso());
    EXPECT_EQ(file.stato, 1);
    EXPECT_EQ(file.uscita, "");
    EXPECT_EQ(file.errori, "leggisudoku: data: un file sta al posto di una cartella\n");
}

// Takes out every CR, which also makes the file shorter than 215 bytes; the LineFeedsAlone case
// thus requires the line endings to be named as the fault, not the length.
std::string senza_cr(const std::string& byte)
{
    std::string risultato;
    for (const char c : byte)
        if (c != '\r')
            risultato += c;
    return risultato;
}

// Works on a copy, so the shared example grids stay intact for the other cases. Coordinates count
// from 0 while messages count from 1: 8, 8 is reported as riga 9, colonna 9. A value of 0 empties
// the cell.
Griglia con_cella(Griglia griglia, int x, int y, Cella valore)
{
    griglia[cella(x, y)] = valore;
    return griglia;
}

// Runs once for each case instantiated on CoppiaScartata, including those of
// program_posix_test.cpp when both are linked into one program.
TEST_P(CoppiaScartata, GetsOneLineAndIsLeftOutWhileTheOthersAreListed)
{
    const auto& caso = GetParam();
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "data";
    fs::create_directory(data);
    scrivi_coppia(data, 0, schema_esempio, soluzione_esempio);
    scrivi_coppia(data, 2, schema_esempio, soluzione_esempio);
    // An absent value leaves the file out, whereas an empty string creates a file of 0 bytes; the
    // two get different messages.
    if (caso.schema)
        scrivi(data / "game0001.sdk", *caso.schema);
    if (caso.soluzione)
        scrivi(data / "solu0001.sdk", *caso.soluzione);
    // Runs after the files are written, because a case may alter one of them, as the sparse
    // solution does by resizing it.
    if (caso.prepara != nullptr)
        caso.prepara(data);
    // Taken once the bad pair is complete and compared after the run, so that any change the
    // program made to the folder would show.
    const auto prima = prova::fotografia(data);

    const auto esito = leggisudoku({}, cartella.percorso());
    EXPECT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 1);
    EXPECT_EQ(esito.uscita, riga_esempio("0000", livello_esempio) + riga_esempio("0002", livello_esempio));
    // Equality with the whole of standard error also proves that a pair with two faults, such as
    // BothEmpty, gets a single line.
    EXPECT_EQ(esito.errori, "leggisudoku: " + nome_in_data(caso.file) + ": " + caso.difetto + "\n");
    EXPECT_EQ(prova::fotografia(data), prima);
}

// Each case spoils one thing and keeps the rest good where it can, so the message has one cause.
// For instance, ClueUnlikeTheSolution puts a 4 in the last cell, empty in the puzzle and 5 in the
// solution. DirectoryForTheSolution gives no solution text, since a file already there would keep
// the directory from being made. The last function turns nome into the test's name, so it must be
// unique in the suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casi, CoppiaScartata,
    ::testing::Values(
        CoppiaGuasta{"PuzzleWithoutItsSolution", sdk(schema_esempio), std::nullopt, nullptr, "game0001.sdk",
                     "manca la soluzione " + nome_in_data("solu0001.sdk")},
        CoppiaGuasta{"SolutionWithoutItsPuzzle", std::nullopt, sdk(soluzione_esempio), nullptr,
                     "solu0001.sdk", "manca lo schema " + nome_in_data("game0001.sdk")},
        CoppiaGuasta{"EmptyPuzzle", "", sdk(soluzione_esempio), nullptr, "game0001.sdk",
                     "ha 0 byte invece di 215"},
        // Still one line for the pair: the first of its faults.
        CoppiaGuasta{"BothEmpty", "", "", nullptr, "game0001.sdk", "ha 0 byte invece di 215"},
        CoppiaGuasta{"ShortSolution", sdk(schema_esempio), sdk(soluzione_esempio).substr(0, 214), nullptr,
                     "solu0001.sdk", "ha 214 byte invece di 215"},
        CoppiaGuasta{"LongPuzzle", sdk(schema_esempio) + "\n", sdk(soluzione_esempio), nullptr,
                     "game0001.sdk", "ha piu' di 215 byte"},
        CoppiaGuasta{"LineFeedsAlone", senza_cr(sdk(schema_esempio)), sdk(soluzione_esempio), nullptr,
                     "game0001.sdk", "ha le righe chiuse da LF invece che da CR LF"},
        CoppiaGuasta{"DirectoryForTheSolution", sdk(schema_esempio), std::nullopt,
                     [](const fs::path& data) { fs::create_directory(data / "solu0001.sdk"); },
                     "solu0001.sdk", "e' una cartella, non un file"},
        CoppiaGuasta{"TwoSolutions", sdk(con_cella(schema_esempio, 0, 0, 0)), sdk(soluzione_esempio), nullptr,
                     "game0001.sdk", "non ha una soluzione sola"},
        CoppiaGuasta{"ClueUnlikeTheSolution", sdk(con_cella(schema_esempio, 8, 8, 4)), sdk(soluzione_esempio),
                     nullptr, "game0001.sdk", "ha 4 in riga 9, colonna 9 dove la soluzione ha 5"},
        CoppiaGuasta{"SolutionThatBreaksTheRules", sdk(schema_esempio),
                     sdk(con_cella(soluzione_esempio, 1, 6, 3)), nullptr, "solu0001.sdk",
                     "non e' una soluzione valida: ogni riga, colonna e riquadro deve avere le cifre da 1 a "
                     "9 una volta sola"},
        CoppiaGuasta{"DotInTheSolution", sdk(schema_esempio), sdk(schema_esempio), nullptr, "solu0001.sdk",
                     "ha una cella vuota in riga 1, colonna 2"}),
    [](const ::testing::TestParamInfo<CoppiaGuasta>& info) { return info.param.nome; });

} // namespace
