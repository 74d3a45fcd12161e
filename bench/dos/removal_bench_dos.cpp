// TOGLI.COM [SEED...]: one puzzle of each seed made on DOS both ways, its
// cells decided by the fast count the program uses and by the exhaustive
// count, each timed by DOS's clock (bench/dos_run.sh runs it in DOSBox at a
// 386's speed). The DOS clock moves in steps of 55 ms, so the fast puzzle,
// which takes a fraction of a second, is made several times over.
#include <array>
#include <cstdio>

#include "bench/one_puzzle.h"
#include "dos/dos.h"
#include "engine/sudoku.h"

namespace {

// Seeds whose exhaustive pass costs about the median one's with the DOS
// generator (between the 40th and the 55th percentile of the first 40
// seeds): a typical puzzle, far from the long tail of passes that take ten
// times as long.
constexpr std::array<unsigned, 3> semi_di_norma = {14, 18, 1};
constexpr unsigned volte_veloce = 10;

// Hundredths of a second since midnight, as DOS's clock tells them.
unsigned centesimi()
{
    dos::Registri r;
    r.ax = 0x2C00;
    r = dos::int21(r);
    return ((static_cast<unsigned>(r.cx >> 8) * 60U + (r.cx & 0xFFU)) * 60U + (r.dx >> 8)) * 100U
           + (r.dx & 0xFFU);
}

// The hundredths gone since `inizio`, across midnight too.
unsigned trascorsi(unsigned inizio)
{
    constexpr unsigned giorno = 24U * 60U * 60U * 100U;
    return (centesimi() + giorno - inizio) % giorno;
}

void stampa_secondi(unsigned centesimi_di_secondo)
{
    std::printf("%u.%c%c s", centesimi_di_secondo / 100U,
                static_cast<char>('0' + centesimi_di_secondo / 10U % 10U),
                static_cast<char>('0' + centesimi_di_secondo % 10U));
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

// One seed: its line of figures; false when the two ways disagree.
bool misura(unsigned seme)
{
    unsigned inizio = centesimi();
    int tolti_veloce = 0;
    for (unsigned volta = 0; volta < volte_veloce; ++volta)
        tolti_veloce = puzzle(seme, togli_elemento);
    const unsigned veloce = trascorsi(inizio);
    inizio = centesimi();
    const int tolti_esaustivo = puzzle(seme, togli_elemento_esaustivo);
    const unsigned esaustivo = trascorsi(inizio);

    std::printf("seed %u: %d cells emptied; fast ", seme, tolti_veloce);
    stampa_secondi(veloce / volte_veloce);
    std::printf(" a puzzle (%u in ", volte_veloce);
    stampa_secondi(veloce);
    std::printf("), exhaustive ");
    stampa_secondi(esaustivo);
    if (veloce != 0)
        std::printf(", %u times the fast", esaustivo * volte_veloce / veloce);
    std::printf("\n");
    if (tolti_esaustivo == tolti_veloce)
        return true;
    std::printf("seed %u: the exhaustive way emptied %d cells, not %d\n", seme, tolti_esaustivo,
                tolti_veloce);
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    bool tutti_uguali = true;
    if (argc < 2) {
        for (const unsigned seme : semi_di_norma)
            tutti_uguali = misura(seme) && tutti_uguali;
    } else {
        for (int i = 1; i < argc; ++i) {
            unsigned seme = 0;
            if (!numero(argv[i], seme)) {
                std::printf("not a seed: %s\n", argv[i]);
                return 2;
            }
            tutti_uguali = misura(seme) && tutti_uguali;
        }
    }
    return tutti_uguali ? 0 : 1;
}
