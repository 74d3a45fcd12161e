/*
 * Runs the removal phase on a known complete grid with scripted draws and keys, and checks its
 * result, its printed text and the puzzle left in the global grid. The fixture resets the globals
 * before each test, and esegui loads the scripts, runs the phase and returns its result with the
 * captured text. Expected puzzles are made by calling togli_elemento by hand in the order of
 * visit. The later tests interrupt a pass with Enter or Esc at a chosen key check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/display.h"
#include "console/driver.h"
#include "console/removal_phase.h"
#include "engine/sudoku.h"
#include "tests/support/captured_output.h"
#include "tests/support/grids.h"
#include "tests/support/program_texts.h"
#include "tests/support/scripted_draws.h"
#include "tests/support/scripted_keyboard.h"

namespace {

constexpr int invio = 13;
constexpr int esc = 27;

using prova::quante;
using prova::testo::finito;
using prova::testo::passata;
using prova::testo::ricomincio;

// A pass prints one dot for each cell it visits, whether or not that cell could be emptied.
std::string punti(int quanti) { return std::string(static_cast<std::size_t>(quanti), '.'); }

// The 81 cells of a pass from (x0, y0), as (column, row): column by column,
// each column from row y0 on, wrapping at the edges.
std::vector<std::pair<int, int>> ordine_di_visita(int x0, int y0)
{
    std::vector<std::pair<int, int>> celle;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            celle.emplace_back((x0 + i) % 9, (y0 + j) % 9);
    return celle;
}

class FaseDiRimozione : public ::testing::Test {
protected:
    void SetUp() override
    {
        esplicito = 0;
        originale = prova::soluzione_esempio;
        completo = prova::soluzione_esempio;
    }

    // Runs the phase with these draws and keys; its result and what it printed.
    static std::pair<int, std::string> esegui(std::initializer_list<int> estrazioni,
                                              std::vector<std::pair<int, int>> tasti)
    {
        estrazioni_di_prova::prepara(estrazioni);
        tastiera_di_prova::prepara(std::move(tasti));
        prova::UscitaCatturata uscita;
        const int risultato = togli_numeri();
        return {risultato, uscita.testo()};
    }

    // What one uninterrupted pass prints, given the puzzle it leaves.
    static std::string passata_completa(const Griglia& schema)
    {
        return passata + punti(81) + std::string(disegno_sudoku(schema).testo());
    }
};

TEST_F(FaseDiRimozione, WithoutKeysOnePassLeavesAPuzzleWhoseEveryClueIsNeeded)
{
    const auto [risultato, testo] = esegui({2, 5}, {});

    EXPECT_EQ(risultato, 1);
    EXPECT_EQ(testo, passata_completa(originale));
    EXPECT_EQ(estrazioni_di_prova::fatte(), 2);
    EXPECT_EQ(conta_soluzioni(3), 1);
    // One pass is enough for this: a clue that had to stay when visited is still needed later,
    // since emptying more cells can only add solutions. Each clue is taken out alone and put back
    // before the next.
    for (int i = 0; i < 81; ++i) {
        if (originale[i] == 0)
            continue;
        EXPECT_EQ(originale[i], completo[i]);
        const Cella indizio = originale[i];
        originale[i] = 0;
        EXPECT_EQ(conta_soluzioni(2), 2) << "clue " << i << " is not needed";
        originale[i] = indizio;
    }
}

TEST_F(FaseDiRimozione, PassVisitsColumnByColumnFromTheDrawnCell)
{
    // The same attempts made by hand in that order give the same puzzle.
    for (const auto& [x, y] : ordine_di_visita(7, 3))
        togli_elemento(x, y);
    const Griglia atteso = originale;
    // The attempts by hand emptied cells of the same global grid, so it is filled again before the
    // phase runs.
    originale = completo;
    EXPECT_EQ(esegui({7, 3}, {}).first, 1);
    EXPECT_EQ(originale, atteso);

    // Three cells can always be emptied, so Esc after the third shows which
    // cells came first.
    originale = completo;
    EXPECT_EQ(esegui({7, 3}, {{3, esc}}).first, 0);
    Griglia tre_tolte = completo;
    for (const auto& [x, y] : {std::make_pair(7, 3), std::make_pair(7, 4), std::make_pair(7, 5)})
        tre_tolte[cella(x, y)] = 0;
    EXPECT_EQ(originale, tre_tolte);
}

class InvioAllaCella : public FaseDiRimozione, public ::testing::WithParamInterface<int> {};

TEST_P(InvioAllaCella, RestartsFromTheCompleteGridWithNewDraws)
{
    const int k = GetParam();
    // The first pass starts at (0, 0) and the second at (4, 6), two draws each. With k at 81,
    // Enter comes after the last cell and still restarts instead of ending the phase.
    const auto [risultato, testo] = esegui({0, 0, 4, 6}, {{k, invio}});

    EXPECT_EQ(risultato, 1);
    EXPECT_EQ(estrazioni_di_prova::fatte(), 4);
    // Normal mode draws nothing after the cut pass.
    EXPECT_EQ(testo, passata + punti(k) + ricomincio + passata_completa(originale));

    Griglia atteso = completo;
    // togli_elemento works on the global grid only, so the complete grid is swapped in and the
    // phase's puzzle is kept in atteso meanwhile. The second swap puts each back under its own
    // name.
    std::swap(originale, atteso);
    for (const auto& [x, y] : ordine_di_visita(4, 6))
        togli_elemento(x, y);
    std::swap(originale, atteso);
    EXPECT_EQ(originale, atteso) << "the second pass starts again from the complete grid";
}

INSTANTIATE_TEST_SUITE_P(Celle, InvioAllaCella, ::testing::Values(1, 2, 40, 80, 81),
                         [](const auto& info) { return "AfterCell" + std::to_string(info.param); });

TEST_F(FaseDiRimozione, ExplicitModeDrawsTheCompleteGridAfterACutPass)
{
    esplicito = 1;
    const auto [risultato, testo] = esegui({0, 0, 0, 0}, {{10, invio}});

    EXPECT_EQ(risultato, 1);
    EXPECT_EQ(testo, passata + punti(10) + ricomincio + std::string(disegno_sudoku(completo).testo())
                         + passata_completa(originale));
}

TEST_F(FaseDiRimozione, EscStopsWithoutDrawingAndWaitsForAKeyOnlyInExplicitMode)
{
    const std::string atteso = passata + punti(5) + finito;
    for (const int modo : {0, 1}) {
        // The first round leaves five cells empty, so the grids are set again for the second.
        // SetUp also clears esplicito, and must therefore come before the mode is chosen.
        SetUp();
        esplicito = static_cast<char>(modo);
        SCOPED_TRACE(modo != 0 ? "explicit" : "normal");
        // The 'q' is typed only later: only the explicit mode's wait takes it.
        const auto [risultato, testo] = esegui({0, 0}, {{5, esc}, {9, 'q'}});
        EXPECT_EQ(risultato, 0);
        EXPECT_EQ(testo, atteso);
        EXPECT_EQ(tastiera_di_prova::attese(), modo);
        // The first five cells visited can all be emptied, and stopping keeps them so: Esc does
        // not bring back the complete grid.
        EXPECT_EQ(std::count(originale.begin(), originale.end(), 0), 5);
    }
}

// Keys by the check at which they are waiting; what the phase makes of them.
struct Tasti {
    const char* nome;
    std::vector<std::pair<int, int>> tasti;
    int ripartenze; // passes cut short by Enter
    bool fermata;   // stopped by Esc
};

class SequenzaDiTasti : public FaseDiRimozione, public ::testing::WithParamInterface<Tasti> {};

TEST_P(SequenzaDiTasti, OnlyTheLastKeyReadAtACheckCounts)
{
    const auto& caso = GetParam();
    // No draws are scripted, as nothing checked below depends on where a pass starts; they are
    // still counted, two a pass.
    const auto [risultato, testo] = esegui({}, caso.tasti);

    EXPECT_EQ(quante(testo, ricomincio), static_cast<std::size_t>(caso.ripartenze));
    EXPECT_EQ(quante(testo, passata), static_cast<std::size_t>(caso.ripartenze + 1));
    EXPECT_EQ(risultato, caso.fermata ? 0 : 1);
    EXPECT_EQ(quante(testo, finito), caso.fermata ? 1u : 0u);
    EXPECT_EQ(estrazioni_di_prova::fatte(), 2 * (caso.ripartenze + 1));
}

// Check numbers run on across a restart: after Enter at check 7, check 8 follows the second pass's
// first cell and check 30 its 23rd. Two keys with the same number are both waiting at that check,
// and the later one replaces the earlier, even when it has no effect of its own.
INSTANTIATE_TEST_SUITE_P(
    Casi, SequenzaDiTasti,
    ::testing::Values(Tasti{"EnterBeforeThePhase", {{1, invio}}, 1, false},
                      Tasti{"OtherKeyHasNoEffect", {{3, 'x'}}, 0, false},
                      Tasti{"OtherKeyStaysAndLaterEnterStillActs", {{3, 'x'}, {20, invio}}, 1, false},
                      Tasti{"ZeroCodeHasNoEffect", {{3, 0}}, 0, false},
                      Tasti{"EnterThenOtherKeyDoesNotRestart", {{7, invio}, {7, 'x'}}, 0, false},
                      Tasti{"OtherKeyThenEscStops", {{7, 'x'}, {7, esc}}, 0, true},
                      Tasti{"EscThenOtherKeyDoesNotStop", {{7, esc}, {7, 'x'}}, 0, false},
                      Tasti{"TwoEntersAtOneCheckRestartOnce", {{7, invio}, {7, invio}}, 1, false},
                      Tasti{"TwoEntersAcrossACheckRestartTwice", {{7, invio}, {8, invio}}, 2, false},
                      Tasti{"EnterAfterARestartThenEsc", {{7, invio}, {30, esc}}, 1, true}),
    [](const ::testing::TestParamInfo<Tasti>& info) { return std::string(info.param.nome); });

} // namespace
