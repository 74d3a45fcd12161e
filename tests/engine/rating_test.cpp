#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "engine/rating.h"
#include "tests/support/counting_allocation.h"
#include "tests/support/grids.h"

// Levels printed by name in the failures.
void PrintTo(Livello livello, std::ostream* os) { *os << nome_livello(livello); }

namespace {

using prova::griglia;

struct Caso {
    std::string_view cosa;
    Griglia schema;
    Livello atteso;
};

// One puzzle for each family, rated so by qqwing. Each intermediate one is
// solved by the singles and its own technique alone, and by nothing short
// of a guess without that technique: a rater that lacks it, or applies it
// where it does not hold, rates it otherwise. The simple one meets hidden
// singles on its way, and the easy one pairs and line/box intersections, so
// that a rater trying a harder family before a simpler one rates them
// higher. The easy one needs hidden singles in rows or columns, not only in
// boxes; the hidden pair needs its technique in a box and in a line alike.
// Each is rated transposed too, which keeps the level and turns what a row
// needs into what a column needs.
const std::array tecniche = {
    Caso{"naked singles",
         griglia("..28.6.1.1......8...7..1.6574....82.........32.5...6.1..6...537.38..4............"),
         Livello::semplice},
    Caso{"hidden singles",
         griglia("......2.....35....1758.9...9...6.....3.7.....5.7.91..6.631....2...27..8...8......"),
         Livello::facile},
    Caso{"pointing",
         griglia("........35...2.....4.....7.6.....78..5.3...4..2.45..6.....1......1...8...8.5.74.."),
         Livello::intermedio},
    Caso{"box/line reduction",
         griglia("...28.13.3.....45....7....8.7.....8.2....7...........51...362....35...6.....4...."),
         Livello::intermedio},
    Caso{"naked pairs in a box",
         griglia("...............192..9.41.5...2.3..4.....62..3.5.7.9....74.9..38................17"),
         Livello::intermedio},
    Caso{"naked pairs in a line",
         griglia(".78....4.42......31...42.8....3.7.......1......96....2..6..1......73.9..2...68..."),
         Livello::intermedio},
    Caso{"hidden pairs",
         griglia("..496..57.........2..41......3.8...41..7......8..9.....6.1...9..9.27......5.3..8."),
         Livello::intermedio},
    Caso{"a guess",
         griglia(".............9..2....52.98196......2...2..71.......53...37.....7...8.35.82.65...."),
         Livello::esperto},
};

Griglia trasposta(const Griglia& g)
{
    Griglia t{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            t[cella(y, x)] = g[cella(x, y)];
    return t;
}

TEST(Livello, EachFamilyIsNeededWhereItIsTheHardest)
{
    for (const Caso& caso : tecniche) {
        EXPECT_EQ(livello(caso.schema), caso.atteso) << caso.cosa;
        EXPECT_EQ(livello(trasposta(caso.schema)), caso.atteso) << caso.cosa << ", transposed";
    }
}

// soluzione_esempio with the changes given as (x, y, digit).
struct Modifica {
    int x, y;
    Cella cifra;
};
template <std::size_t n>
Griglia esempio_con(const std::array<Modifica, n>& modifiche)
{
    Griglia g = prova::soluzione_esempio;
    for (const Modifica& m : modifiche)
        g[cella(m.x, m.y)] = m.cifra;
    return g;
}

// Grids that no deduction completes, or that need none.
const std::array limiti = {
    Caso{"a complete grid", prova::soluzione_esempio, Livello::semplice},
    Caso{"one empty cell", esempio_con(std::array{Modifica{4, 4, 0}}), Livello::semplice},
    Caso{"the empty grid", Griglia{}, Livello::esperto},
    // 5 1 / 1 5 on two rows and two columns of the bottom band: the corners
    // can swap, so there are two solutions.
    Caso{"two solutions",
         esempio_con(std::array{Modifica{4, 7, 0}, Modifica{8, 7, 0}, Modifica{4, 8, 0}, Modifica{8, 8, 0}}),
         Livello::esperto},
    // Otherwise complete, with the 1 of row 0 a second 9.
    Caso{"a repeated clue", esempio_con(std::array{Modifica{0, 0, 9}}), Livello::esperto},
    // Row 0 holds 1-8 and column 0 a 9 below its one empty cell.
    Caso{"an empty cell left no digit", griglia(". 1 2 3 4 5 6 7 8   9 . . . . . . . ."), Livello::esperto},
    Caso{"a cell above 9", esempio_con(std::array{Modifica{2, 3, 10}}), Livello::esperto},
    Caso{"a negative cell", esempio_con(std::array{Modifica{2, 3, -1}}), Livello::esperto},
};

TEST(Livello, CompleteGridsNeedNothingAndGridsWithoutOneSolutionAGuess)
{
    for (const Caso& caso : limiti)
        EXPECT_EQ(livello(caso.schema), caso.atteso) << caso.cosa;
}

TEST(Livello, TakesNothingFromTheHeap)
{
    const long prima = prova::allocazioni();
    for (const Caso& caso : tecniche)
        livello(caso.schema);
    EXPECT_EQ(prova::allocazioni(), prima);
}

TEST(NomeLivello, TheFourNames)
{
    EXPECT_EQ(nome_livello(Livello::semplice), "semplice");
    EXPECT_EQ(nome_livello(Livello::facile), "facile");
    EXPECT_EQ(nome_livello(Livello::intermedio), "intermedio");
    EXPECT_EQ(nome_livello(Livello::esperto), "esperto");
}

// The corpus: this program's puzzles and qqwing's, each with the level
// qqwing gives it (make_levels_fixture.sh makes the file).
TEST(Livello, AgreesWithQqwingOnTheCorpus)
{
    const std::map<std::string, Livello, std::less<>> di_qqwing = {
        {"Simple", Livello::semplice},
        {"Easy", Livello::facile},
        {"Intermediate", Livello::intermedio},
        {"Expert", Livello::esperto},
    };
    std::ifstream corpus(CREASUDOKU_LIVELLI);
    ASSERT_TRUE(corpus.is_open()) << CREASUDOKU_LIVELLI;
    std::map<Livello, int> per_livello;
    std::string riga;
    while (std::getline(corpus, riga)) {
        if (riga.empty() || riga[0] == '#')
            continue;
        const std::string_view schema = std::string_view(riga).substr(0, 81);
        const auto atteso = di_qqwing.find(riga.substr(std::min<std::size_t>(riga.size(), 82)));
        ASSERT_TRUE(riga.size() > 82 && riga[81] == ' ' && atteso != di_qqwing.end()) << riga;
        EXPECT_EQ(livello(griglia(schema)), atteso->second) << riga;
        ++per_livello[atteso->second];
    }
    // Every level is in the corpus, so the file was read whole.
    EXPECT_EQ(per_livello.size(), di_qqwing.size());
}

} // namespace
