#include "engine/rating.h"

#include <array>
#include <bit>
#include <cstdint>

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
// in one sweep, and why the level is a property of the grid alone.

namespace {

// A set of digits as bits 1-9.
using Cifre = std::uint16_t;
constexpr Cifre tutte = 0x3FE;

constexpr bool una_sola(Cifre c) { return (c & (c - 1)) == 0; }

// The 27 units and their cells: rows 0-8, columns 9-17, boxes 18-26.
constexpr std::array<std::array<std::uint8_t, 9>, 27> celle_di = [] {
    std::array<std::array<std::uint8_t, 9>, 27> u{};
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            u[i][j] = static_cast<std::uint8_t>(cella(j, i));
            u[9 + i][j] = static_cast<std::uint8_t>(cella(i, j));
            u[18 + i][j] = static_cast<std::uint8_t>(cella(i % 3 * 3 + j % 3, i / 3 * 3 + j / 3));
        }
    return u;
}();

// The 20 other cells of each cell's row, column and box.
constexpr std::array<std::array<std::uint8_t, 20>, 81> vicine_di = [] {
    std::array<std::array<std::uint8_t, 20>, 81> v{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            int n = 0;
            for (int q = 0; q < 81; ++q) {
                const int qx = q / 9;
                const int qy = q % 9;
                const bool vicina = qx == x || qy == y || (qx / 3 == x / 3 && qy / 3 == y / 3);
                if (vicina && q != cella(x, y))
                    v[cella(x, y)][n++] = static_cast<std::uint8_t>(q);
            }
        }
    return v;
}();

// The grid on its way: the digits each empty cell may still take (none for
// a filled cell), the cells left a single digit that have yet to take it,
// and whether the grid has been found to have no solution.
struct Deduzione {
    std::array<Cifre, 81> candidati{};
    std::array<std::uint8_t, 81> da_mettere{};
    int quante_da_mettere = 0;
    int vuote = 0;
    bool assurdo = false;

    // Takes the digits `via` from the empty cell p; true when it had any.
    // A cell is queued when it is left one digit, which happens to it at
    // most once, so the queue of 81 never overflows.
    bool togli(int p, Cifre via)
    {
        const Cifre prima = candidati[p];
        if ((prima & via) == 0)
            return false;
        const auto dopo = static_cast<Cifre>(prima & ~via);
        candidati[p] = dopo;
        if (dopo == 0)
            assurdo = true;
        else if (una_sola(dopo))
            da_mettere[quante_da_mettere++] = static_cast<std::uint8_t>(p);
        return true;
    }

    void metti(int p, Cifre cifra)
    {
        candidati[p] = 0;
        --vuote;
        for (const std::uint8_t q : vicine_di[p])
            togli(q, cifra);
    }
};

// The candidates of the clues' grid; false when a clue is out of range or
// repeats a digit in its unit.
bool inizia(Deduzione& d, const Griglia& schema)
{
    std::array<Cifre, 27> presenti{};
    for (int u = 0; u < 27; ++u)
        for (const std::uint8_t p : celle_di[u]) {
            const Cella c = schema[p];
            if (c < 0 || c > 9)
                return false;
            if (c == 0)
                continue;
            const auto cifra = static_cast<Cifre>(1u << c);
            if ((presenti[u] & cifra) != 0)
                return false;
            presenti[u] = static_cast<Cifre>(presenti[u] | cifra);
        }
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const int p = cella(x, y);
            if (schema[p] != 0)
                continue;
            ++d.vuote;
            const auto c = static_cast<Cifre>(
                tutte & ~(presenti[y] | presenti[9 + x] | presenti[18 + y / 3 * 3 + x / 3]));
            d.candidati[p] = c;
            if (c == 0)
                d.assurdo = true;
            else if (una_sola(c))
                d.da_mettere[d.quante_da_mettere++] = static_cast<std::uint8_t>(p);
        }
    return true;
}

// Naked singles: every cell left one digit takes it, and so on until none
// is left.
void singoli_nudi(Deduzione& d)
{
    while (d.quante_da_mettere > 0 && !d.assurdo) {
        const int p = d.da_mettere[--d.quante_da_mettere];
        // Already filled, as the one place of its digit in a unit.
        if (d.candidati[p] != 0)
            d.metti(p, d.candidati[p]);
    }
}

// Hidden singles: a digit with one place left in a unit goes there. True
// when any did.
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
        for (Cifre sole = almeno_una & ~almeno_due; sole != 0; sole &= sole - 1) {
            const auto cifra = static_cast<Cifre>(sole & -sole);
            for (const std::uint8_t p : unita)
                // The cell may have lost it to a digit placed since.
                if ((d.candidati[p] & cifra) != 0) {
                    d.metti(p, cifra);
                    messi = true;
                    break;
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
    // Segments taken out of the same set stay sound as candidates go: a
    // digit confined to a segment stays confined.
    for (int l = 0; l < 18; ++l) {
        const int prima_linea = l / 3 * 3;
        for (int s = 0; s < 3; ++s) {
            // In the box, the three parallel segments of lines prima_linea to +2.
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
    for (const auto& unita : celle_di)
        for (int i = 0; i < 9; ++i) {
            const Cifre coppia = d.candidati[unita[i]];
            if (std::popcount(coppia) != 2)
                continue;
            for (int j = i + 1; j < 9; ++j)
                if (d.candidati[unita[j]] == coppia)
                    for (int k = 0; k < 9; ++k)
                        if (k != i && k != j)
                            tolti |= d.togli(unita[k], coppia);
        }
    return tolti;
}

// Hidden pairs: two digits of a unit left the same two cells fill them, so
// those cells lose every other digit. True when any candidate went.
bool coppie_nascoste(Deduzione& d)
{
    bool tolti = false;
    for (const auto& unita : celle_di) {
        // The places of each digit in the unit, as bits 0-8.
        std::array<std::uint16_t, 10> posti{};
        for (int j = 0; j < 9; ++j)
            for (Cifre c = d.candidati[unita[j]]; c != 0; c &= c - 1)
                posti[std::countr_zero(c)] |= static_cast<std::uint16_t>(1u << j);
        for (int a = 1; a <= 9; ++a) {
            if (std::popcount(posti[a]) != 2)
                continue;
            for (int b = a + 1; b <= 9; ++b)
                if (posti[b] == posti[a]) {
                    const auto coppia = static_cast<Cifre>(1u << a | 1u << b);
                    for (int j = 0; j < 9; ++j)
                        if ((posti[a] >> j & 1) != 0)
                            tolti |= d.togli(unita[j], static_cast<Cifre>(tutte & ~coppia));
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
        singoli_nudi(d);
        if (d.assurdo)
            return Livello::esperto;
        if (d.vuote == 0)
            return raggiunto;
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
