/*
 * estrazione() takes numbers from the front of a queue that prepara fills. Queue and count are
 * shared globals, so a test calls prepara first to drop what an earlier one left.
 */
#include "tests/support/scripted_draws.h"

#include <cstdlib>
#include <deque>

#include "engine/sudoku.h"

namespace {

std::deque<int> copione;
int contate = 0;

} // namespace

namespace estrazioni_di_prova {

void prepara(std::initializer_list<int> estrazioni)
{
    prepara(std::span<const int>(estrazioni.begin(), estrazioni.size()));
}

void prepara(std::span<const int> estrazioni)
{
    copione.assign(estrazioni.begin(), estrazioni.end());
    contate = 0;
}

int fatte() { return contate; }

int rimaste() { return static_cast<int>(copione.size()); }

} // namespace estrazioni_di_prova

int estrazione()
{
    // Counted before the script is looked at, so draws that fall back on std::rand count too.
    ++contate;
    if (copione.empty())
        return std::rand() % 9;
    const int prossima = copione.front();
    copione.pop_front();
    return prossima;
}
