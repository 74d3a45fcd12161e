/*
 * Lays a grid out as text, row by row, a dot for each empty cell, a_capo ending each row.
 */
#include <cassert>

#include "engine/sudoku.h"

TestoGriglia impagina(const Griglia& griglia, std::string_view a_capo)
{
    // Bounds what scrivi appends unchecked: nine rows of 21 characters and 13 breaks make at most
    // 215.
    assert(a_capo.size() <= 2);
    TestoGriglia risultato;
    auto scrivi = [&risultato](std::string_view pezzo) {
        for (const char c : pezzo)
            risultato.caratteri[risultato.lunghezza++] = c;
    };
    scrivi(a_capo);
    for (int y = 0; y < 9; ++y) {
        if (y % 3 == 0)
            scrivi(a_capo);
        for (int x = 0; x < 9; ++x) {
            if (x % 3 == 0)
                scrivi(" ");
            const Cella valore = griglia[cella(x, y)];
            const char segno = valore == 0 ? '.' : static_cast<char>('0' + valore);
            scrivi({&segno, 1});
            scrivi(" ");
        }
        scrivi(a_capo);
    }
    return risultato;
}
