#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <random>

#include "engine/sudoku.h"
#include "tests/engine/thinned_grids.h"
#include "tests/support/grids.h"

// Every allocation of the test program is counted, so that a test can show
// that the counters never reach for the heap.
namespace {
int allocazioni = 0;
} // namespace

void* operator new(std::size_t dimensione)
{
    ++allocazioni;
    if (void* p = std::malloc(dimensione == 0 ? 1 : dimensione))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*dimensione*/) noexcept { std::free(p); }

namespace {

// Both counters, each checked to leave the grid as it found it.
int esatto()
{
    const Griglia prima = originale;
    const int conteggio = risolvi_sudoku();
    EXPECT_EQ(originale, prima) << "risolvi_sudoku changed the grid";
    return conteggio;
}

int veloce(int limite)
{
    const Griglia prima = originale;
    const int conteggio = conta_soluzioni(limite);
    EXPECT_EQ(originale, prima) << "conta_soluzioni(" << limite << ") changed the grid";
    return conteggio;
}

// Two rows and two columns of soluzione_esempio whose corners hold p q in one
// row and q p in the other, in exactly two boxes: with all four corners
// empty the digits can swap, so the puzzle has two solutions.
struct Rettangolo {
    int x1, x2, y1, y2;
};
constexpr Rettangolo rettangoli[] = {
    {4, 8, 7, 8}, // 5 1 / 1 5, side by side in the bottom band
    {1, 2, 2, 3}, // 3 6 / 6 3, one above the other in the left stack
};

TEST(ForzaBruta, RowNineIsOneCompletionWhateverTheGrid)
{
    Griglia tutte_cinque{};
    tutte_cinque.fill(5);
    for (const Griglia& g : {Griglia{}, prova::schema_esempio, tutte_cinque}) {
        originale = g;
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(forza_bruta(x, 9), 1) << "x " << x;
        EXPECT_EQ(originale, g);
    }
}

TEST(Conteggi, FullGridIsOneCompletionEvenWithRepeatedClues)
{
    Griglia tutte_cinque{};
    tutte_cinque.fill(5);
    Griglia due_cinque_in_riga = prova::soluzione_esempio;
    due_cinque_in_riga[cella(0, 0)] = 5; // row 0 already holds a 5 at (3, 0)
    for (const Griglia& g : {prova::soluzione_esempio, tutte_cinque, due_cinque_in_riga}) {
        originale = g;
        EXPECT_EQ(forza_bruta(0, 0), 1);
        EXPECT_EQ(esatto(), 1);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(veloce(k), 1) << "limit " << k;
    }
}

TEST(Conteggi, OneEmptyCellOfAValidGridHasOneCompletion)
{
    for (int p = 0; p < 81; ++p) {
        originale = prova::soluzione_esempio;
        originale[p] = 0;
        EXPECT_EQ(esatto(), 1) << "cell " << p;
        EXPECT_EQ(veloce(2), 1) << "cell " << p;
    }
}

TEST(Conteggi, ExamplePuzzleHasOneSolution)
{
    originale = prova::schema_esempio;
    EXPECT_EQ(esatto(), 1);
    EXPECT_EQ(veloce(2), 1);
}

TEST(Conteggi, RectangleOfFourEmptyCellsHasTwoCompletionsThreeHaveOne)
{
    for (const auto& [x1, x2, y1, y2] : rettangoli) {
        originale = prova::soluzione_esempio;
        originale[cella(x1, y1)] = 0;
        originale[cella(x2, y1)] = 0;
        originale[cella(x1, y2)] = 0;
        EXPECT_EQ(esatto(), 1);
        EXPECT_EQ(veloce(2), 1);
        originale[cella(x2, y2)] = 0;
        EXPECT_EQ(esatto(), 2);
        EXPECT_EQ(veloce(1), 1);
        EXPECT_EQ(veloce(2), 2);
        EXPECT_EQ(veloce(3), 2);
    }
}

TEST(ContaSoluzioni, StopsAtTheLimit)
{
    // The top band of the example emptied: 192 completions.
    originale = prova::soluzione_esempio;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            originale[cella(x, y)] = 0;
    ASSERT_EQ(esatto(), 192);
    for (const int k : {0, 1, 2, 3, 191, 192, 193, 1000})
        EXPECT_EQ(veloce(k), std::min(192, k)) << "limit " << k;
}

TEST(Conteggi, AnEmptyGridStopsAtTheLimit)
{
    inizializza();
    for (const int k : {1, 2, 1000})
        EXPECT_EQ(conta_soluzioni(k), k);
    EXPECT_EQ(originale, Griglia{});
}

TEST(Conteggi, NoCountUsesTheHeap)
{
    originale = prova::schema_esempio;
    originale[cella(0, 0)] = 0;
    const int prima = allocazioni;
    risolvi_sudoku();
    conta_soluzioni(2);
    togli_elemento(5, 0);
    togli_elemento_esaustivo(4, 4);
    EXPECT_EQ(allocazioni, prima);
}

TEST(ContaSoluzioni, AgreesWithTheExhaustiveCountUpToEachLimit)
{
    int senza = 0, una = 0, piu = 0;
    for (unsigned seme = 1; seme <= 300; ++seme) {
        const Griglia g = prova::diradata(seme);
        originale = g;
        const int tutte = esatto();
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(veloce(k), std::min(tutte, k)) << "seed " << seme << ", limit " << k;
        ++(tutte == 0 ? senza : tutte == 1 ? una : piu);
    }
    // The grids cover every kind of count.
    EXPECT_GT(senza, 0);
    EXPECT_GT(una, 0);
    EXPECT_GT(piu, 0);
}

} // namespace
