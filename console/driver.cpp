#include "console/driver.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "console/display.h"
#include "console/output.h"
#include "console/removal_phase.h"
#include "console/seed.h"
#include "engine/sudoku.h"
#include "files/error_reasons.h"
#include "files/puzzle_files.h"
#include "terminal/seed_inputs.h"

char esplicito = 0;

namespace {

int genera(int argc, const char* const argv[])
{
    // Not the time alone: runs started within one second would all make the
    // same puzzle.
    std::srand(seme_casuale(static_cast<std::uint32_t>(std::time(nullptr)), terminale::orologio_fine(),
                            terminale::numero_processo()));
    inizializza();

    std::printf("\nGeneratore di nuovi schemi di SUDOKU a soluzione unica\n");
    // Only a lone argument counts, and only its first letter.
    if (argc == 2 && argv[1][0] == 'e') {
        esplicito = 1;
        std::printf("\nOpzione ESPLICITO attivata\n");
    }

    std::printf("\nSto creando un nuovo SUDOKU\n");
    primariga();
    crea_sudoku(0, 1);
    std::printf("\nHo trovato uno schema valido\n");
    if (esplicito)
        stampa_sudoku();
    completo = originale;

    if (togli_numeri() == 0)
        return 0;

    const auto tolti = static_cast<int>(std::count(originale.begin(), originale.end(), 0));
    std::printf("\nElementi tolti: %d\nRimanenti: %d\n", tolti, 81 - tolti);

    // The puzzle is on the screen already; a pair that could not be stored
    // is still a failure of the run, and the wait gives time to read why.
    const int salvato = salva_sudoku();

    if (esplicito) {
        std::printf("\npremere un tasto qualunque per uscire\n");
        attendi_tasto();
    }
    return salvato != 0 ? 0 : 1;
}

} // namespace

int esegui(int argc, const char* const argv[])
{
    const int stato = genera(argc, argv);
    // A puzzle the user never saw is a failed run, even with its pair
    // stored: the pair stays, and the exit status says so. Redirected
    // output is still in its buffer here, so the flush is where it fails.
    if (svuota_uscita() && std::ferror(stdout) == 0)
        return stato;
    // The reason, when a flush gave one (the one before a wait for a key may
    // have met the failure first): a write that failed earlier left only the
    // stream's error flag.
    const int errore = primo_errore_di_uscita();
    std::fprintf(stderr, "Uscita non scritta per intero: %s\n",
                 errore != 0 ? motivo_di_errno(errore) : "errore di scrittura");
    return 1;
}
