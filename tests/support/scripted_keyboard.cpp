#include "tests/support/scripted_keyboard.h"

#include <cstdio>
#include <deque>

#include "terminal/seed_inputs.h"
#include "terminal/terminal.h"

namespace {

std::deque<std::pair<int, int>> copione;
int finiti = 0;
int attese_fatte = 0;

bool in_attesa() { return !copione.empty() && copione.front().first <= finiti + 1; }

} // namespace

namespace tastiera_di_prova {

void prepara(std::vector<std::pair<int, int>> tasti)
{
    copione.assign(tasti.begin(), tasti.end());
    finiti = 0;
    attese_fatte = 0;
}

int controlli() { return finiti; }

int attese() { return attese_fatte; }

} // namespace tastiera_di_prova

namespace terminale {

int kbhit()
{
    if (in_attesa())
        return 1;
    ++finiti;
    return 0;
}

int tasto_gia_arrivato() { return kbhit(); }

int getch()
{
    if (!in_attesa())
        ++attese_fatte;
    if (copione.empty())
        return 0;
    const int tasto = copione.front().second;
    copione.pop_front();
    return tasto;
}

void scrivi_u_grave() { std::fputs("\xC3\xB9", stdout); }

// The rest of the console that the program's driver asks for: no test of
// these substitutes runs the driver's seed.
std::uint32_t orologio_fine() { return 0; }
std::uint32_t numero_processo() { return 0; }

} // namespace terminale
