#include "engine/rating.h"

#include <array>
#include <bit>
#include <cstdint>

#include "engine/search.h"

// The rating solves the puzzle as a person would, by deduction alone, and
// keeps the hardest family it had to use. Each family is tried only when
// every simpler one is stuck, and any progress sends it back to the
// simplest.
//
// Every deduction only ever takes candidates away, and one that holds stays
// true with fewer candidates (or is then made by a simpler family), so what
// a set of families achieves does not depend on the order of its steps:
// whether the singles alone solve the grid, say, is one answer however the
// singles are taken. That is why each family may apply everything it finds
// in one sweep, why a deduction may be read off candidates that have since
// lost digits, and why the level is a property of the grid alone.
//
// A placement only adds its digit to the three units it lies in and marks
// the twenty other cells of those units to be looked at again; a cell's
// candidates are worked out from its units when a round reaches it, which
// costs less than taking the digit from twenty cells at every placement.

namespace {

using ricerca::Cifre;
using ricerca::tutte;

constexpr bool una_sola(Cifre c) { return (c & (c - 1)) == 0; }
constexpr bool due_sole(Cifre c)
{
    const auto resto = static_cast<Cifre>(c & (c - 1));
    return (resto != 0) & una_sola(resto);
}

// The 27 units and their cells: rows 0-8, columns 9-17, boxes 18-26,
// numbered as ricerca::unita_di numbers them.
constexpr std::array<std::array<std::uint8_t, 9>, 27> celle_di = [] {
    std::array<std::array<std::uint8_t, 9>, 27> u{};
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            u[i][j] = static_cast<std::uint8_t>(cella(j, i));
            u[9 + i][j] = static_cast<std::uint8_t>(cella(i, j));
            u[18 + i][j] = static_cast<std::uint8_t>(cella(i / 3 * 3 + j % 3, i % 3 * 3 + j / 3));
        }
    return u;
}();

// The row, the column and the box of each cell, as units.
using ricerca::unita_di;
using ricerca::UnitaDi;

// A set of cells, bit p for cell p.
struct Caselle {
    std::array<std::uint64_t, 2> parole{};

    constexpr void aggiungi(int p) { parole[p / 64] |= std::uint64_t{1} << (p % 64); }
    constexpr void togli(int p) { parole[p / 64] &= ~(std::uint64_t{1} << (p % 64)); }
    constexpr Caselle& operator|=(const Caselle& altre)
    {
        parole[0] |= altre.parole[0];
        parole[1] |= altre.parole[1];
        return *this;
    }
};

// The 20 other cells of each cell's row, column and box.
constexpr std::array<Caselle, 81> vicine_di = [] {
    std::array<Caselle, 81> v{};
    for (int p = 0; p < 81; ++p)
        for (int q = 0; q < 81; ++q) {
            const UnitaDi& a = unita_di[p];
            const UnitaDi& b = unita_di[q];
            if (q != p && (a.riga == b.riga || a.colonna == b.colonna || a.quadrato == b.quadrato))
                v[p].aggiungi(q);
        }
    return v;
}();

// The grid on its way: the digits each unit holds, the digits taken from
// each cell by the pairs and intersections (all nine from a filled cell),
// and the cells still empty. A cell may take the digits that none of its
// units holds and that were not taken from it; `candidati` keeps them as a
// round last found them (none for a filled cell), so that they are exact
// after a round that filled nothing, and may hold more digits than the cell
// can take after one that did.
struct Deduzione {
    std::array<Cifre, 27> presenti{};
    std::array<Cifre, 81> tolte{};
    std::array<Cifre, 81> candidati{};
    Caselle vuote;
    // The empty cells whose candidates may have changed since the last round.
    Caselle da_rivedere;

    [[nodiscard]] Cifre possibili(int p) const
    {
        const UnitaDi& u = unita_di[p];
        return static_cast<Cifre>(
            tutte & ~(presenti[u.riga] | presenti[u.colonna] | presenti[u.quadrato] | tolte[p]));
    }
    void metti(int p, Cifre cifra)
    {
        const UnitaDi& u = unita_di[p];
        presenti[u.riga] = static_cast<Cifre>(presenti[u.riga] | cifra);
        presenti[u.colonna] = static_cast<Cifre>(presenti[u.colonna] | cifra);
        presenti[u.quadrato] = static_cast<Cifre>(presenti[u.quadrato] | cifra);
        tolte[p] = tutte;
        candidati[p] = 0;
        vuote.togli(p);
        da_rivedere |= vicine_di[p];
    }
    // Takes the digits `via` from cell p; true when it had any.
    bool togli(int p, Cifre via)
    {
        const auto tolte_ora = static_cast<Cifre>(candidati[p] & via);
        candidati[p] = static_cast<Cifre>(candidati[p] & ~via);
        tolte[p] = static_cast<Cifre>(tolte[p] | tolte_ora);
        if (tolte_ora == 0)
            return false;
        da_rivedere.aggiungi(p);
        return true;
    }
};

// The clues' grid; false when a clue is out of range or repeats a digit in
// its unit. Clues and empty cells are told apart by no branch, since no
// guess at the pattern of the clues comes out right.
bool inizia(Deduzione& d, const Griglia& schema)
{
    Cifre ripetute = 0;
    for (int p = 0; p < 81; ++p) {
        const auto c = static_cast<unsigned char>(schema[p]);
        if (c > 9)
            return false;
        // Bit 0, no digit, for an empty cell.
        const auto cifra = static_cast<Cifre>(1u << c & tutte);
        const UnitaDi& u = unita_di[p];
        ripetute = static_cast<Cifre>(
            ripetute | ((d.presenti[u.riga] | d.presenti[u.colonna] | d.presenti[u.quadrato]) & cifra));
        d.presenti[u.riga] = static_cast<Cifre>(d.presenti[u.riga] | cifra);
        d.presenti[u.colonna] = static_cast<Cifre>(d.presenti[u.colonna] | cifra);
        d.presenti[u.quadrato] = static_cast<Cifre>(d.presenti[u.quadrato] | cifra);
        const bool vuota = c == 0;
        d.tolte[p] = static_cast<Cifre>(-static_cast<unsigned>(!vuota) & tutte);
        d.vuote.parole[p / 64] |= std::uint64_t{vuota} << (p % 64);
    }
    d.da_rivedere = d.vuote;
    return ripetute == 0;
}

// Naked singles, one round over the empty cells that may have changed: each
// left one digit takes it. -1 when a cell is left no digit, else how many
// cells took one.
int singoli_nudi(Deduzione& d)
{
    int messe = 0;
    for (int w = 0; w < 2; ++w) {
        std::uint64_t da_vedere = d.da_rivedere.parole[w] & d.vuote.parole[w];
        d.da_rivedere.parole[w] = 0;
        for (; da_vedere != 0; da_vedere &= da_vedere - 1) {
            const int p = w * 64 + std::countr_zero(da_vedere);
            const Cifre c = d.possibili(p);
            if (una_sola(c)) {
                if (c == 0)
                    return -1;
                d.metti(p, c);
                ++messe;
                continue;
            }
            d.candidati[p] = c;
        }
    }
    return messe;
}

// Hidden singles, after a round that filled nothing: a digit with one place
// left in a unit goes there. True when any did.
bool singoli_nascosti(Deduzione& d)
{
    bool messi = false;
    for (const auto& unita : celle_di) {
        Cifre almeno_una = 0;
        Cifre almeno_due = 0;
        for (const std::uint8_t p : unita) {
            almeno_due = static_cast<Cifre>(almeno_due | (almeno_una & d.candidati[p]));
            almeno_una = static_cast<Cifre>(almeno_una | d.candidati[p]);
        }
        const auto sole = static_cast<Cifre>(almeno_una & ~almeno_due);
        if (sole == 0)
            continue;
        // The digit may have gone to another cell of the unit since, as the
        // one place of its row, say. Two of them left the same one cell mean
        // no solution: one goes there, and the other is left no place.
        for (const std::uint8_t p : unita) {
            const auto qui = static_cast<Cifre>(d.possibili(p) & sole);
            if (qui != 0) {
                d.metti(p, static_cast<Cifre>(qui & -qui));
                messi = true;
            }
        }
    }
    return messi;
}

// Pointing and box/line reduction, on the 54 three-cell segments where a
// row or a column crosses a box. A digit that a box has only in one of its
// segments leaves the rest of that segment's line; a digit that a line has
// only in one of its segments leaves the rest of that segment's box. True
// when any candidate went.
bool linee_e_quadrati(Deduzione& d)
{
    bool tolti = false;
    // Segment [l][s]: line l (rows 0-8, columns 9-17), its cells 3s to 3s + 2.
    std::array<std::array<Cifre, 3>, 18> segmento{};
    for (int l = 0; l < 18; ++l)
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 3; ++k)
                segmento[l][s] = static_cast<Cifre>(segmento[l][s] | d.candidati[celle_di[l][3 * s + k]]);
    for (int l = 0; l < 18; ++l) {
        const int prima_linea = l / 3 * 3;
        for (int s = 0; s < 3; ++s) {
            // In the box, the parallel segments of lines prima_linea to + 2.
            Cifre altri_del_quadrato = 0;
            for (int k = prima_linea; k < prima_linea + 3; ++k)
                if (k != l)
                    altri_del_quadrato = static_cast<Cifre>(altri_del_quadrato | segmento[k][s]);
            const Cifre altri_della_linea = segmento[l][(s + 1) % 3] | segmento[l][(s + 2) % 3];
            const auto puntate = static_cast<Cifre>(segmento[l][s] & ~altri_del_quadrato);
            const auto ridotte = static_cast<Cifre>(segmento[l][s] & ~altri_della_linea);
            if (puntate != 0)
                for (int j = 0; j < 9; ++j)
                    if (j / 3 != s)
                        tolti |= d.togli(celle_di[l][j], puntate);
            if (ridotte != 0)
                for (int k = prima_linea; k < prima_linea + 3; ++k)
                    if (k != l)
                        for (int j = 3 * s; j < 3 * s + 3; ++j)
                            tolti |= d.togli(celle_di[k][j], ridotte);
        }
    }
    return tolti;
}

// Naked pairs: two cells of a unit left the same two digits take both, so
// the rest of the unit loses them. True when any candidate went.
bool coppie_nude(Deduzione& d)
{
    bool tolti = false;
    for (const auto& unita : celle_di) {
        // The unit's candidates, and its cells left two digits as bits 0-8:
        // a test on each cell would be as likely to go one way as the other.
        std::array<Cifre, 9> c{};
        unsigned di_due = 0;
        for (int j = 0; j < 9; ++j) {
            c[j] = d.candidati[unita[j]];
            di_due |= static_cast<unsigned>(due_sole(c[j])) << j;
        }
        for (unsigned i = di_due; i != 0; i &= i - 1) {
            const int prima = std::countr_zero(i);
            for (unsigned j = i & (i - 1); j != 0; j &= j - 1) {
                const int seconda = std::countr_zero(j);
                if (c[seconda] == c[prima])
                    for (int k = 0; k < 9; ++k)
                        if (k != prima && k != seconda)
                            tolti |= d.togli(unita[k], c[prima]);
            }
        }
    }
    return tolti;
}

// Hidden pairs: two digits of a unit left the same two cells fill them, so
// those cells lose every other digit. True when any candidate went.
bool coppie_nascoste(Deduzione& d)
{
    bool tolti = false;
    for (const auto& unita : celle_di) {
        // The digits with at least one, two and three places in the unit.
        Cifre una = 0;
        Cifre due = 0;
        Cifre tre = 0;
        for (const std::uint8_t p : unita) {
            const Cifre c = d.candidati[p];
            tre = static_cast<Cifre>(tre | (due & c));
            due = static_cast<Cifre>(due | (una & c));
            una = static_cast<Cifre>(una | c);
        }
        // A pair needs two digits with exactly two places.
        const auto in_due = static_cast<Cifre>(due & ~tre);
        if (una_sola(in_due))
            continue;
        // The places of each of them, as bits 0-8.
        std::array<Cifre, 10> posti{};
        for (int j = 0; j < 9; ++j) {
            const auto qui = static_cast<Cifre>(d.candidati[unita[j]] & in_due);
            for (Cifre c = qui; c != 0; c &= c - 1)
                posti[std::countr_zero(c)] |= static_cast<Cifre>(1u << j);
        }
        for (unsigned i = in_due; i != 0; i &= i - 1) {
            const int a = std::countr_zero(i);
            for (unsigned k = i & (i - 1); k != 0; k &= k - 1) {
                const int b = std::countr_zero(k);
                if (posti[b] == posti[a]) {
                    const auto coppia = static_cast<Cifre>(1u << a | 1u << b);
                    for (int j = 0; j < 9; ++j)
                        if ((posti[a] >> j & 1) != 0)
                            tolti |= d.togli(unita[j], static_cast<Cifre>(tutte & ~coppia));
                }
            }
        }
    }
    return tolti;
}

} // namespace

Livello livello(const Griglia& schema)
{
    Deduzione d;
    if (!inizia(d, schema))
        return Livello::esperto;
    Livello raggiunto = Livello::semplice;
    for (;;) {
        const int messe = singoli_nudi(d);
        if (messe < 0)
            return Livello::esperto;
        if ((d.vuote.parole[0] | d.vuote.parole[1]) == 0)
            return raggiunto;
        if (messe > 0)
            continue;
        if (singoli_nascosti(d)) {
            if (raggiunto < Livello::facile)
                raggiunto = Livello::facile;
            continue;
        }
        if (linee_e_quadrati(d) || coppie_nude(d) || coppie_nascoste(d)) {
            raggiunto = Livello::intermedio;
            continue;
        }
        return Livello::esperto;
    }
}

std::string_view nome_livello(Livello livello)
{
    switch (livello) {
    case Livello::semplice:
        return "semplice";
    case Livello::facile:
        return "facile";
    case Livello::intermedio:
        return "intermedio";
    case Livello::esperto:
        break;
    }
    return "esperto";
}
