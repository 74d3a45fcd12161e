#include <array>
#include <bit>
#include <cstdint>

#include "engine/sudoku.h"

// The searches that decide the removals: the count, and the test for a
// second solution where one is known. Neither writes `originale`: each reads
// the grid into the digits each row, column and box holds, and searches on
// copies of those, placing the digits that are forced before it guesses, so
// that most grids with one solution need no guess at all.
//
// Forced digits are of two kinds: the one digit left to a cell, and the one
// cell left to a digit in a box. The same holds for rows and columns, but
// looking there too costs more than the guesses it saves, for the count and
// for the test alike: with rows and columns, a puzzle of the benchmark took
// 1.20 M instructions instead of 1.04 M decided by the count, and 0.54 M
// instead of 0.49 M decided by the test.

namespace {

// A set of digits as bits 1-9.
using Cifre = std::uint16_t;
constexpr Cifre tutte = 0x3FE;

constexpr bool una_sola(Cifre c) { return (c & (c - 1)) == 0; }

constexpr std::array<std::uint8_t, 1024> quante_cifre = [] {
    std::array<std::uint8_t, 1024> n{};
    for (unsigned c = 0; c < 1024; ++c)
        n[c] = static_cast<std::uint8_t>(std::popcount(c));
    return n;
}();

// A set of cells, bit p for cell p.
struct Caselle {
    std::uint64_t basse = 0; // cells 0-63
    std::uint64_t alte = 0;  // cells 64-80

    constexpr void aggiungi(int p)
    {
        if (p < 64)
            basse |= std::uint64_t{1} << p;
        else
            alte |= std::uint64_t{1} << (p - 64);
    }
    constexpr void togli(int p)
    {
        if (p < 64)
            basse &= ~(std::uint64_t{1} << p);
        else
            alte &= ~(std::uint64_t{1} << (p - 64));
    }
    [[nodiscard]] constexpr bool nessuna() const { return (basse | alte) == 0; }
    [[nodiscard]] constexpr bool contiene(int p) const
    {
        return p < 64 ? (basse >> p & 1) != 0 : (alte >> (p - 64) & 1) != 0;
    }
    [[nodiscard]] constexpr Caselle operator&(const Caselle& altre) const
    {
        return {basse & altre.basse, alte & altre.alte};
    }
};

// Calls fai(p) for every cell p of the set, in increasing order, until fai
// gives false; false when it did.
template <typename Fai>
bool per_ogni(Caselle caselle, Fai fai)
{
    for (auto b = caselle.basse; b != 0; b &= b - 1)
        if (!fai(std::countr_zero(b)))
            return false;
    for (auto b = caselle.alte; b != 0; b &= b - 1)
        if (!fai(64 + std::countr_zero(b)))
            return false;
    return true;
}

// The 27 units: rows 0-8, columns 9-17, boxes 18-26.
struct UnitaDi {
    std::uint8_t riga, colonna, quadrato;
};
constexpr std::array<UnitaDi, 81> unita_di = [] {
    std::array<UnitaDi, 81> u{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            u[cella(x, y)] = {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(9 + x),
                              static_cast<std::uint8_t>(18 + x / 3 * 3 + y / 3)};
    return u;
}();

// The cells of each unit.
constexpr std::array<Caselle, 27> celle_di = [] {
    std::array<Caselle, 27> c{};
    for (int p = 0; p < 81; ++p) {
        c[unita_di[p].riga].aggiungi(p);
        c[unita_di[p].colonna].aggiungi(p);
        c[unita_di[p].quadrato].aggiungi(p);
    }
    return c;
}();

// A grid on its way to a completion: the digits each unit holds, clues and
// placed digits alike, and the cells still empty. A cell may take exactly
// the digits that none of its three units holds.
struct Stato {
    std::array<Cifre, 27> presenti{};
    Caselle vuote;

    [[nodiscard]] Cifre candidati(int p) const
    {
        const UnitaDi& u = unita_di[p];
        return static_cast<Cifre>(tutte & ~(presenti[u.riga] | presenti[u.colonna] | presenti[u.quadrato]));
    }
    void metti(int p, Cifre cifra)
    {
        const UnitaDi& u = unita_di[p];
        presenti[u.riga] |= cifra;
        presenti[u.colonna] |= cifra;
        presenti[u.quadrato] |= cifra;
        vuote.togli(p);
    }
};

// Places every digit that is forced, round after round until a round places
// none: the one digit left to a cell and, when `per_quadrato`, the one place
// left to a digit in a box. False on a dead end; otherwise `scelta` is the
// empty cell with the fewest digits left, or -1 when none is empty.
bool deduci(Stato& s, bool per_quadrato, int& scelta)
{
    for (;;) {
        bool messe = false;
        int fra_quante = 10;
        scelta = -1;
        // Which digits could go to one empty cell of each box, and which to
        // two or more, as the cells stood when the round reached them. A
        // cell only loses digits, so these are upper bounds.
        std::array<Cifre, 9> almeno_una{};
        std::array<Cifre, 9> almeno_due{};
        const bool possibile = per_ogni(s.vuote, [&](int p) {
            const Cifre c = s.candidati(p);
            if (c == 0)
                return false;
            if (una_sola(c)) {
                s.metti(p, c);
                messe = true;
                return true;
            }
            const int k = unita_di[p].quadrato - 18;
            almeno_due[k] |= almeno_una[k] & c;
            almeno_una[k] |= c;
            if (quante_cifre[c] < fra_quante) {
                fra_quante = quante_cifre[c];
                scelta = p;
            }
            return true;
        });
        if (!possibile)
            return false;
        if (per_quadrato && !s.vuote.nessuna()) {
            for (int k = 0; k < 9; ++k) {
                const auto mancano = static_cast<Cifre>(tutte & ~s.presenti[18 + k]);
                if ((mancano & ~almeno_una[k]) != 0)
                    return false;
                auto sole = static_cast<Cifre>(mancano & almeno_una[k] & ~almeno_due[k]);
                while (sole != 0) {
                    const auto cifra = static_cast<Cifre>(sole & -sole);
                    sole = static_cast<Cifre>(sole ^ cifra);
                    int dove = -1;
                    per_ogni(celle_di[18 + k] & s.vuote, [&](int q) {
                        if ((s.candidati(q) & cifra) != 0)
                            dove = q;
                        return dove < 0;
                    });
                    // Its one place is gone: the cell has since taken
                    // another digit or lost this one.
                    if (dove < 0)
                        return false;
                    s.metti(dove, cifra);
                    messe = true;
                }
            }
        }
        if (!messe)
            return true;
    }
}

// Adds to `trovate` the completions that extend s, stopping once it reaches
// `limite`. Every level fills at least one cell, so the recursion is at most
// one level per empty cell of the grid.
void cerca(Stato s, bool per_quadrato, int limite, int& trovate)
{
    int scelta = -1;
    if (!deduci(s, per_quadrato, scelta))
        return;
    if (scelta < 0) {
        ++trovate;
        return;
    }
    Cifre restano = s.candidati(scelta);
    while (restano != 0 && trovate < limite) {
        const auto cifra = static_cast<Cifre>(restano & -restano);
        restano = static_cast<Cifre>(restano ^ cifra);
        Stato prova = s;
        prova.metti(scelta, cifra);
        cerca(prova, per_quadrato, limite, trovate);
    }
}

} // namespace

namespace {

// Reads `originale` into s. A completion only asks each placed digit to
// differ from the clues and the other placed digits that share a unit with
// it. When the clues of a box differ, its empty cells take exactly its
// missing digits, so a digit with one place left in the box must go there.
// A repeated clue breaks that count in its unit, so a grid with one is left
// to the digits each cell may take: the result says whether the places may
// be used.
bool leggi(Stato& s)
{
    int indizi = 0;
    for (int p = 0; p < 81; ++p) {
        const unsigned valore = static_cast<unsigned char>(originale[p]);
        // An empty cell's bit 0 is no digit and is masked off.
        const auto cifra = static_cast<Cifre>(1u << valore);
        const UnitaDi& u = unita_di[p];
        s.presenti[u.riga] |= cifra;
        s.presenti[u.colonna] |= cifra;
        s.presenti[u.quadrato] |= cifra;
        if (valore == 0)
            s.vuote.aggiungi(p);
        else
            ++indizi;
    }
    // Each clue is one digit of its three units, so the digits the units
    // hold add up to three per clue exactly when no unit holds one twice.
    int cifre = 0;
    for (Cifre& presenti : s.presenti) {
        presenti &= tutte;
        cifre += quante_cifre[presenti];
    }
    return cifre == 3 * indizi;
}

} // namespace

int conta_soluzioni(int limite)
{
    if (limite <= 0)
        return 0;
    Stato s;
    const bool per_quadrato = leggi(s);
    int trovate = 0;
    cerca(s, per_quadrato, limite, trovate);
    return trovate;
}
