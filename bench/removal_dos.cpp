// TOGLI.COM [SEED...]: the removal pass on DOS, timed by DOS's clock, for
// the record of what the fast count spares a DOS user. For each seed, the
// puzzle as the program makes it (bench/one_puzzle.h), its cells decided by
// the exhaustive count, by the fast count the program uses, and by no count
// at all, which leaves the cost of the complete grid alone: the difference
// is the pass's. bench/dos_run.sh runs it in DOSBox at a 386's speed.
#include <array>
#include <cstdint>
#include <cstdio>

#include "bench/one_puzzle.h"
#include "engine/sudoku.h"
#include "terminal/seed_inputs.h"

namespace {

// Seeds whose exhaustive pass costs about the median one's with the DOS
// generator (between the 40th and the 55th percentile of the first 40
// seeds): a typical puzzle, far from the long tail of passes that take ten
// times as long.
constexpr std::array<unsigned, 3> semi_di_norma = {14, 18, 1};
// DOS's clock moves in steps of 55 ms; the grid alone and the fast pass
// take a fraction of a second, and are made this many times over.
constexpr unsigned volte = 10;

int nessuna_prova(int /*x*/, int /*y*/) { return 0; }

// Hundredths of a second of `quante` puzzles of the seed; the cells emptied
// go to `tolti`.
std::uint32_t cronometra(unsigned seme, Togli togli, unsigned quante, int& tolti)
{
    // DOS's clock in hundredths of a second since midnight.
    const std::uint32_t inizio = terminale::orologio_fine();
    for (unsigned volta = 0; volta < quante; ++volta)
        tolti = puzzle(seme, togli);
    const std::uint32_t fine = terminale::orologio_fine();
    return fine >= inizio ? fine - inizio : fine + 8640000U - inizio;
}

void stampa_secondi(std::uint32_t centesimi)
{
    std::printf("%u.%c%c s", static_cast<unsigned>(centesimi / 100U),
                static_cast<char>('0' + centesimi / 10U % 10U), static_cast<char>('0' + centesimi % 10U));
}

bool numero(const char* testo, unsigned& valore)
{
    valore = 0;
    if (*testo == '\0')
        return false;
    for (; *testo != '\0'; ++testo) {
        if (*testo < '0' || *testo > '9' || valore > 400000000U)
            return false;
        valore = valore * 10U + static_cast<unsigned>(*testo - '0');
    }
    return true;
}

// One seed's line of figures; false when the two counts disagree.
bool misura(unsigned seme)
{
    int nessuno = 0;
    int tolti_veloce = 0;
    int tolti_esaustivo = 0;
    const std::uint32_t griglia = cronometra(seme, nessuna_prova, volte, nessuno) / volte;
    const std::uint32_t veloce = cronometra(seme, togli_elemento, volte, tolti_veloce) / volte;
    const std::uint32_t esaustivo = cronometra(seme, togli_elemento_esaustivo, 1, tolti_esaustivo);
    const std::uint32_t passata_veloce = veloce > griglia ? veloce - griglia : 0;
    const std::uint32_t passata_esaustiva = esaustivo > griglia ? esaustivo - griglia : 0;

    std::printf("seed %u: %d cells emptied; complete grid ", seme, tolti_veloce);
    stampa_secondi(griglia);
    std::printf(", fast pass ");
    stampa_secondi(passata_veloce);
    std::printf(", exhaustive pass ");
    stampa_secondi(passata_esaustiva);
    if (passata_veloce != 0)
        std::printf(", %u times the fast", static_cast<unsigned>(passata_esaustiva / passata_veloce));
    std::printf("\n");
    if (tolti_esaustivo == tolti_veloce)
        return true;
    std::printf("seed %u: the exhaustive count emptied %d cells, not %d\n", seme, tolti_esaustivo,
                tolti_veloce);
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    bool uguali = true;
    if (argc < 2) {
        for (const unsigned seme : semi_di_norma)
            uguali = misura(seme) && uguali;
        return uguali ? 0 : 1;
    }
    for (int i = 1; i < argc; ++i) {
        unsigned seme = 0;
        if (!numero(argv[i], seme)) {
            std::printf("not a seed: %s\n", argv[i]);
            return 2;
        }
        uguali = misura(seme) && uguali;
    }
    return uguali ? 0 : 1;
}
