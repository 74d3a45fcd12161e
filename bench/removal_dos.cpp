// The removal on DOS, timed by DOS's clock: for each seed given (1, 2 and 3
// when none is), one complete grid, then one pass over every cell as the
// program makes it, first decided by the exhaustive count, then by the fast
// one, each on the same grid. For the record of what the fast count spares
// a DOS user; bench/dos_run.sh runs it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/sudoku.h"
#include "terminal/terminal.h"

namespace {

// Hundredths of a second of one pass, from its start cell, deciding each
// cell with `togli`; the cells emptied go to `tolti`.
std::uint32_t passata(int (*togli)(int, int), int x0, int y0, int& tolti)
{
    originale = completo;
    tolti = 0;
    const std::uint32_t inizio = terminale::orologio_fine();
    for (int i = x0; i < x0 + 9; ++i)
        for (int j = y0; j < y0 + 9; ++j)
            tolti += togli(i % 9, j % 9);
    // Past midnight the clock starts again from 0.
    const std::uint32_t fine = terminale::orologio_fine();
    return fine >= inizio ? fine - inizio : fine + 8640000U - inizio;
}

} // namespace

int main(int argc, char* argv[])
{
    constexpr const char* predefiniti[] = {"", "1", "2", "3"};
    if (argc < 2) {
        argc = 4;
        argv = const_cast<char**>(predefiniti);
    }
    for (int n = 1; n < argc; ++n) {
        unsigned seme = 0;
        for (const char* c = argv[n]; *c >= '0' && *c <= '9'; ++c)
            seme = seme * 10 + static_cast<unsigned>(*c - '0');
        std::srand(seme);
        inizializza();
        primariga();
        crea_sudoku(0, 1);
        completo = originale;
        const int x0 = estrazione();
        const int y0 = estrazione();
        int tolti_esaustivo = 0;
        int tolti_veloce = 0;
        const std::uint32_t esaustivo = passata(togli_elemento_esaustivo, x0, y0, tolti_esaustivo);
        const std::uint32_t veloce = passata(togli_elemento, x0, y0, tolti_veloce);
        std::printf("seed %u: exhaustive %u.%u%u s (%d removed), fast %u.%u%u s (%d removed)\n", seme,
                    static_cast<unsigned>(esaustivo / 100), static_cast<unsigned>(esaustivo / 10 % 10),
                    static_cast<unsigned>(esaustivo % 10), tolti_esaustivo,
                    static_cast<unsigned>(veloce / 100), static_cast<unsigned>(veloce / 10 % 10),
                    static_cast<unsigned>(veloce % 10), tolti_veloce);
    }
    return 0;
}
