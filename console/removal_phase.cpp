#include "console/removal_phase.h"

#include <cstdio>

#include "console/display.h"
#include "console/driver.h"
#include "console/output.h"
#include "engine/sudoku.h"
#include "terminal/terminal.h"

namespace {

// The last key read. A key that is neither Enter nor Esc stays here, to no
// effect, until another key replaces it.
unsigned char tasto = 0;
// Cells emptied by the current pass.
int svuotate = 0;

enum class Esito { avanti, ricomincia, fine };

// Reads the keys that had come when the check began, so that only the last
// one counts, and acts on it. Keys that come while it reads are left for the
// next check: on an input that never ends (a pipe from yes, /dev/zero)
// reading until none is waiting would hold the phase up for ever.
Esito controlla_tastiera()
{
    if (terminale::kbhit() != 0) {
        do {
            tasto = static_cast<unsigned char>(terminale::getch());
        } while (terminale::tasto_gia_arrivato() != 0);
    }
    switch (tasto) {
    case terminale::tasto_invio:
        originale = completo;
        svuotate = 0;
        tasto = 0;
        std::printf("\n\nSta bene. Provo un'altra strada\n");
        return Esito::ricomincia;
    case terminale::tasto_esc:
        std::printf("\n\nDiciamo che ho finito...\n");
        if (esplicito != 0)
            attendi_tasto();
        return Esito::fine;
    default:
        return Esito::avanti;
    }
}

// Tries every cell once, column by column from a random start, with a dot
// and a look at the keyboard after each.
Esito passata()
{
    std::printf("\nCerco di togliere pi");
    terminale::scrivi_u_grave();
    std::printf(" numeri possibile - attendi\n");
    svuotate = 0;
    const int x0 = estrazione();
    const int y0 = estrazione();
    for (int i = x0; i < x0 + 9; ++i)
        for (int j = y0; j < y0 + 9; ++j) {
            svuotate += togli_elemento(i % 9, j % 9);
            std::printf(".");
            const Esito esito = controlla_tastiera();
            if (esito != Esito::avanti)
                return esito;
        }
    return Esito::avanti;
}

} // namespace

int togli_numeri()
{
    tasto = 0;
    for (;;) {
        if (passata() == Esito::fine)
            return 0;
        if (esplicito != 0 || svuotate != 0)
            stampa_sudoku();
        // Only a pass cut short by Enter empties nothing: every complete pass
        // empties at least its first cell.
        if (svuotate != 0)
            return 1;
    }
}
