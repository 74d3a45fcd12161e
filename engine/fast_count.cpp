#include <bit>
#include <cstdint>

#include "engine/sudoku.h"

namespace {

// The digits a row, column or box already holds, as bits 1-9 of a mask.
using Cifre = std::uint16_t;
constexpr Cifre tutte = 0x3FE;

struct Vincoli {
    std::array<Cifre, 9> righe{};
    std::array<Cifre, 9> colonne{};
    std::array<Cifre, 9> quadrati{};
    std::array<std::uint8_t, 81> vuote{};
    int quante_vuote = 0;
};

constexpr int quadrato(int x, int y) { return x / 3 * 3 + y / 3; }

Cifre libere(const Vincoli& v, int posizione)
{
    const int x = posizione / 9;
    const int y = posizione % 9;
    return static_cast<Cifre>(tutte & ~(v.righe[y] | v.colonne[x] | v.quadrati[quadrato(x, y)]));
}

// Counts the completions of the empty cells from `da` on in v.vuote, adding
// them to `trovate` and stopping once it reaches `limite`. The cell with the
// fewest digits left goes first; the digits are placed in the masks only,
// so `originale` is never written.
void cerca(Vincoli& v, int da, int limite, int& trovate)
{
    if (da == v.quante_vuote) {
        ++trovate;
        return;
    }
    int migliore = da;
    Cifre candidati = libere(v, v.vuote[da]);
    int quanti = std::popcount(candidati);
    for (int k = da + 1; k < v.quante_vuote && quanti > 1; ++k) {
        const Cifre qui = libere(v, v.vuote[k]);
        const int n = std::popcount(qui);
        if (n < quanti) {
            migliore = k;
            candidati = qui;
            quanti = n;
        }
    }
    if (quanti == 0)
        return;
    std::swap(v.vuote[da], v.vuote[migliore]);
    const int x = v.vuote[da] / 9;
    const int y = v.vuote[da] % 9;
    const int q = quadrato(x, y);
    while (candidati != 0 && trovate < limite) {
        const auto cifra = static_cast<Cifre>(candidati & -candidati);
        candidati = static_cast<Cifre>(candidati ^ cifra);
        v.righe[y] |= cifra;
        v.colonne[x] |= cifra;
        v.quadrati[q] |= cifra;
        cerca(v, da + 1, limite, trovate);
        v.righe[y] ^= cifra;
        v.colonne[x] ^= cifra;
        v.quadrati[q] ^= cifra;
    }
    std::swap(v.vuote[da], v.vuote[migliore]);
}

} // namespace

int conta_soluzioni(int limite)
{
    if (limite <= 0)
        return 0;
    Vincoli v;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const Cella valore = originale[cella(x, y)];
            if (valore == 0) {
                v.vuote[v.quante_vuote++] = static_cast<std::uint8_t>(cella(x, y));
                continue;
            }
            // Clues are only ever compared with placed digits, never with
            // one another, so a repeated clue just sets its bit twice.
            const auto cifra = static_cast<Cifre>(1u << valore);
            v.righe[y] |= cifra;
            v.colonne[x] |= cifra;
            v.quadrati[quadrato(x, y)] |= cifra;
        }
    int trovate = 0;
    cerca(v, 0, limite, trovate);
    return trovate;
}
