#include <array>
#include <bit>
#include <cstdint>

#include "engine/sudoku.h"

// The counter that decides the removals. It never writes `originale`: it
// reads the grid once into candidate sets and searches on copies of those,
// placing forced digits before it guesses, so that a grid with one solution
// is usually settled without a single guess.

namespace {

// A set of digits as bits 1-9. A filled cell's set is bit 0 alone, which no
// digit uses, so that an empty set always means an empty cell with no digit
// left: a dead end.
using Cifre = std::uint16_t;
constexpr Cifre tutte = 0x3FE;
constexpr Cifre piena = 0x001;

constexpr Cifre bit_di(int cifra) { return static_cast<Cifre>(1u << cifra); }
constexpr bool una_sola(Cifre c) { return c != 0 && (c & (c - 1)) == 0; }

// The 27 units: rows 0-8, columns 9-17, boxes 18-26, each as its nine cells.
constexpr int unita_riga(int y) { return y; }
constexpr int unita_colonna(int x) { return 9 + x; }
constexpr int unita_quadrato(int x, int y) { return 18 + x / 3 * 3 + y / 3; }

using Unita = std::array<std::array<std::uint8_t, 9>, 27>;
constexpr Unita unita = [] {
    Unita u{};
    std::array<int, 27> riempite{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            for (const int k : {unita_riga(y), unita_colonna(x), unita_quadrato(x, y)})
                u[k][riempite[k]++] = static_cast<std::uint8_t>(cella(x, y));
    return u;
}();

// The three units of each cell.
using UnitaDi = std::array<std::array<std::uint8_t, 3>, 81>;
constexpr UnitaDi unita_di = [] {
    UnitaDi u{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            u[cella(x, y)] = {static_cast<std::uint8_t>(unita_riga(y)), static_cast<std::uint8_t>(unita_colonna(x)),
                              static_cast<std::uint8_t>(unita_quadrato(x, y))};
    return u;
}();

// The 20 other cells that share a row, column or box with each cell.
using Vicine = std::array<std::array<std::uint8_t, 20>, 81>;
constexpr Vicine vicine = [] {
    Vicine v{};
    for (int p = 0; p < 81; ++p) {
        int n = 0;
        for (int q = 0; q < 81; ++q)
            if (q != p && (q / 9 == p / 9 || q % 9 == p % 9 || unita_di[q][2] == unita_di[p][2]))
                v[p][n++] = static_cast<std::uint8_t>(q);
    }
    return v;
}();

struct Stato {
    std::array<Cifre, 81> candidati{};
    // The digits the filled cells of each unit hold.
    std::array<Cifre, 27> presenti{};
    // Empty cells left with one digit, not placed yet. A cell joins only as
    // its set shrinks to one digit, so at most 81 ever wait.
    std::array<std::uint8_t, 81> singole{};
    int quante_singole = 0;
    int vuote = 0;
};

// Fills cell p with the digit `cifra` and takes that digit from the cells
// that see it; false when one of them is left with no digit.
bool metti(Stato& s, int p, Cifre cifra)
{
    s.candidati[p] = piena;
    --s.vuote;
    for (const int k : unita_di[p])
        s.presenti[k] |= cifra;
    for (const int q : vicine[p]) {
        Cifre& c = s.candidati[q];
        if ((c & cifra) == 0)
            continue;
        c = static_cast<Cifre>(c ^ cifra);
        if (c == 0)
            return false;
        if (una_sola(c))
            s.singole[s.quante_singole++] = static_cast<std::uint8_t>(q);
    }
    return true;
}

// Places every digit that is forced: the one digit left to a cell and, when
// `per_unita`, the one place left to a digit in a unit. False on a dead end.
bool deduci(Stato& s, bool per_unita)
{
    for (;;) {
        while (s.quante_singole > 0) {
            const int q = s.singole[--s.quante_singole];
            const Cifre c = s.candidati[q];
            // A cell queued twice, or filled meanwhile from its unit.
            if (c == piena)
                continue;
            if (!metti(s, q, c))
                return false;
        }
        if (!per_unita || s.vuote == 0)
            return true;
        bool messe = false;
        for (int k = 0; k < 27; ++k) {
            if (s.presenti[k] == tutte)
                continue;
            Cifre almeno_una = 0;
            Cifre almeno_due = 0;
            for (const int q : unita[k]) {
                const auto c = static_cast<Cifre>(s.candidati[q] & tutte);
                almeno_due |= almeno_una & c;
                almeno_una |= c;
            }
            if ((almeno_una | s.presenti[k]) != tutte)
                return false;
            auto sole = static_cast<Cifre>(almeno_una & ~almeno_due);
            while (sole != 0) {
                const auto cifra = static_cast<Cifre>(sole & -sole);
                sole = static_cast<Cifre>(sole ^ cifra);
                int dove = -1;
                for (const int q : unita[k])
                    if ((s.candidati[q] & cifra) != 0)
                        dove = q;
                // The digit's one cell took another digit of this unit.
                if (dove < 0)
                    return false;
                if (!metti(s, dove, cifra))
                    return false;
                messe = true;
            }
        }
        if (!messe && s.quante_singole == 0)
            return true;
    }
}

// Adds to `trovate` the completions that extend s, stopping once it reaches
// `limite`. Every level fills at least one cell, so the recursion is at most
// one level per empty cell of the grid.
void cerca(const Stato& s, bool per_unita, int limite, int& trovate)
{
    if (s.vuote == 0) {
        ++trovate;
        return;
    }
    int scelta = -1;
    int quante = 10;
    for (int p = 0; p < 81 && quante > 2; ++p) {
        const Cifre c = s.candidati[p];
        if (c == piena)
            continue;
        const int n = std::popcount(c);
        if (n < quante) {
            scelta = p;
            quante = n;
        }
    }
    Cifre restano = s.candidati[scelta];
    while (restano != 0 && trovate < limite) {
        const auto cifra = static_cast<Cifre>(restano & -restano);
        restano = static_cast<Cifre>(restano ^ cifra);
        Stato prova = s;
        if (metti(prova, scelta, cifra) && deduci(prova, per_unita))
            cerca(prova, per_unita, limite, trovate);
    }
}

} // namespace

int conta_soluzioni(int limite)
{
    if (limite <= 0)
        return 0;
    Stato s;
    // A completion only asks each placed digit to differ from the clues and
    // the other placed digits that share a unit with it. When the clues of
    // every unit differ, the empty cells of a unit take exactly its missing
    // digits, so a digit with one place left in a unit must go there; a
    // repeated clue leaves a digit missing from its unit, and then only the
    // digits each cell may take decide.
    bool per_unita = true;
    for (int p = 0; p < 81; ++p) {
        const Cella valore = originale[p];
        if (valore == 0)
            continue;
        const Cifre cifra = bit_di(valore);
        s.candidati[p] = piena;
        for (const int k : unita_di[p]) {
            if ((s.presenti[k] & cifra) != 0)
                per_unita = false;
            s.presenti[k] |= cifra;
        }
    }
    for (int p = 0; p < 81; ++p) {
        if (s.candidati[p] == piena)
            continue;
        const auto& [riga, colonna, quadrato] = unita_di[p];
        const auto c = static_cast<Cifre>(tutte & ~(s.presenti[riga] | s.presenti[colonna] | s.presenti[quadrato]));
        if (c == 0)
            return 0;
        s.candidati[p] = c;
        ++s.vuote;
        if (una_sola(c))
            s.singole[s.quante_singole++] = static_cast<std::uint8_t>(p);
    }
    if (!deduci(s, per_unita))
        return 0;
    int trovate = 0;
    cerca(s, per_unita, limite, trovate);
    return trovate;
}
