#include <array>
#include <bit>
#include <cstdint>

#include "engine/sudoku.h"

// The test for a second solution, where one solution is known. It searches
// digit by digit: for each digit, the cells where it stands or may still
// go, one bit a cell, in one word for each band of three rows.

namespace {

// A set of cells, one word per band of three rows: bit 9r + x of word b is
// the cell of column x in row 3b + r.
using Insieme = std::array<std::uint32_t, 3>;

constexpr std::uint32_t riga_prima = 0x1FF;        // row 0 of a band
constexpr std::uint32_t quadrato_primo = 0x1C0E07; // columns 0-2 of a band

// The columns of a set of nine bits, in each row of a band.
constexpr std::uint32_t colonne(std::uint32_t nove) { return nove * 0x40201; }

// A cell's place in the sets: band and bit, from its index in a grid.
constexpr int banda_di(int p) { return p % 9 / 3; }
constexpr std::uint32_t bit_di(int p) { return 1u << (p % 9 % 3 * 9 + p / 9); }

// The cells that share a unit with each cell, by its band and bit as
// 27 * band + bit.
constexpr std::array<Insieme, 81> vicini = [] {
    std::array<Insieme, 81> v{};
    for (int i = 0; i < 81; ++i)
        for (int j = 0; j < 81; ++j) {
            const int xi = i % 9, yi = i / 27 * 3 + i % 27 / 9;
            const int xj = j % 9, yj = j / 27 * 3 + j % 27 / 9;
            if (i != j && (xi == xj || yi == yj || (xi / 3 == xj / 3 && yi / 3 == yj / 3)))
                v[i][j / 27] |= 1u << (j % 27);
        }
    return v;
}();

// In one band, a digit stands once in each of its three rows and once in
// each of its three boxes: its three cells lie in three of the nine thirds
// of a row, one in each row and one in each box. A band's thirds are bits
// 3r + k, row r and box k.
//
// The thirds of a row (bits 0-2) that hold a place, from its nine cells.
constexpr std::array<std::uint8_t, 512> terzi_pieni = [] {
    std::array<std::uint8_t, 512> t{};
    for (unsigned riga = 0; riga < 512; ++riga)
        t[riga] = static_cast<std::uint8_t>(((riga & 7) != 0 ? 1 : 0) | ((riga & 0x38) != 0 ? 2 : 0)
                                            | ((riga & 0x1C0) != 0 ? 4 : 0));
    return t;
}();

// Of the thirds of a band that hold a place, those that some choice of one
// in each row and each box uses: the others can hold the digit in no
// completion. None when there is no such choice.
constexpr std::array<std::uint16_t, 512> terzi_possibili = [] {
    std::array<std::uint16_t, 512> t{};
    constexpr int scelte[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (unsigned terzi = 0; terzi < 512; ++terzi)
        for (const auto& scelta : scelte) {
            const unsigned usati = 1u << scelta[0] | 1u << (3 + scelta[1]) | 1u << (6 + scelta[2]);
            if ((terzi & usati) == usati)
                t[terzi] = static_cast<std::uint16_t>(t[terzi] | usati);
        }
    return t;
}();

// The cells of the thirds of a row, bits 0-2.
constexpr std::array<std::uint32_t, 8> celle_dei_terzi = {0, 0x7, 0x38, 0x3F, 0x1C0, 0x1C7, 0x1F8, 0x1FF};

// A grid on its way to a completion: for digit d + 1, posti[d] holds the
// cells where it stands and those where it may still go; a filled cell is
// in its own digit's set alone, and no other cell of its units is there.
struct Posti {
    std::array<Insieme, 9> posti{};
    // Each set as restringi last left it: a set that differs has lost
    // cells since, and is worth narrowing again.
    std::array<Insieme, 9> visti{};
    Insieme vuote{};
};

// Fills the empty cell at bit `bit` of band b with digit d + 1: the cell
// leaves the other digits' sets, the cells of its units the digit's.
void metti(Posti& s, int d, int b, std::uint32_t bit)
{
    for (Insieme& posti : s.posti)
        posti[b] &= ~bit;
    const Insieme& v = vicini[27 * b + std::countr_zero(bit)];
    for (int k = 0; k < 3; ++k)
        s.posti[d][k] &= ~v[k];
    s.posti[d][b] |= bit;
    s.vuote[b] &= ~bit;
}

// m when it holds one cell, else none.
constexpr std::uint32_t se_sola(std::uint32_t m) { return (m & (m - 1)) == 0 ? m : 0; }

// Narrows digit d + 1 in band b to the thirds that a completion can use,
// and fills the cells that are the one place left in their row: in a box
// with one place left, that is the one place left in its row too once the
// thirds are narrowed, and the other cells of their boxes are out already.
// False when no completion can place the digit in the band.
bool restringi(Posti& s, int d, int b)
{
    const std::uint32_t prima = s.posti[d][b];
    const unsigned terzi = terzi_pieni[prima & riga_prima] | terzi_pieni[prima >> 9 & riga_prima] << 3
                           | terzi_pieni[prima >> 18] << 6;
    const unsigned possibili = terzi_possibili[terzi];
    if (possibili == 0)
        return false;
    const std::uint32_t posti = prima
                                & (celle_dei_terzi[possibili & 7] | celle_dei_terzi[possibili >> 3 & 7] << 9
                                   | celle_dei_terzi[possibili >> 6] << 18);
    const std::uint32_t nuove =
        (se_sola(posti & riga_prima) | se_sola(posti & riga_prima << 9) | se_sola(posti & riga_prima << 18))
        & s.vuote[b];
    // Without a jump: whether a cell is filled is as good as random.
    for (Insieme& altri : s.posti)
        altri[b] &= ~nuove;
    const std::uint32_t colonna = colonne((nuove | nuove >> 9 | nuove >> 18) & riga_prima);
    for (int k = 0; k < 3; ++k)
        s.posti[d][k] &= ~colonna;
    s.vuote[b] &= ~nuove;
    s.posti[d][b] = posti;
    s.visti[d][b] = posti;
    return true;
}

// Fills every cell that is forced, until nothing more is: the digits of
// each band narrowed as restringi does, then the cells left with one digit.
// False on a dead end: a cell with no digit, or a digit with no place in a
// band.
bool deduci(Posti& s)
{
    for (;;) {
        for (;;) {
            // The sets that differ, bit 3d + b, found without a jump.
            std::uint32_t diversi = 0;
            for (int d = 0; d < 9; ++d)
                for (int b = 0; b < 3; ++b)
                    diversi |= (s.posti[d][b] != s.visti[d][b] ? 1u : 0u) << (3 * d + b);
            if (diversi == 0)
                break;
            for (; diversi != 0; diversi &= diversi - 1) {
                const int i = std::countr_zero(diversi);
                if (!restringi(s, i / 3, i % 3))
                    return false;
            }
        }
        // Which empty cells are in the sets of one digit or more, and which
        // of two or more.
        Insieme uno{}, due{};
        for (const Insieme& posti : s.posti)
            for (int b = 0; b < 3; ++b) {
                const std::uint32_t qui = posti[b] & s.vuote[b];
                due[b] |= uno[b] & qui;
                uno[b] |= qui;
            }
        bool messe = false;
        for (int b = 0; b < 3; ++b) {
            if ((s.vuote[b] & ~uno[b]) != 0)
                return false;
            for (std::uint32_t sole = uno[b] & ~due[b] & s.vuote[b]; sole != 0; sole &= sole - 1) {
                const std::uint32_t bit = sole & -sole;
                int d = 0;
                while (d < 9 && (s.posti[d][b] & bit) == 0)
                    ++d;
                // Its one digit has gone to a cell of its units since.
                if (d == 9)
                    return false;
                metti(s, d, b, bit);
                messe = true;
            }
        }
        if (!messe)
            return true;
    }
}

// Whether s has a completion: fills what is forced, then tries in turn the
// digits of an empty cell with the fewest, two when there is one. Every
// level fills at least one cell, so the recursion is at most one level per
// empty cell.
bool completabile(Posti s)
{
    if (!deduci(s))
        return false;
    if ((s.vuote[0] | s.vuote[1] | s.vuote[2]) == 0)
        return true;
    // The empty cells with two digits or more, and with three or more.
    Insieme uno{}, due{}, tre{};
    for (const Insieme& posti : s.posti)
        for (int b = 0; b < 3; ++b) {
            const std::uint32_t qui = posti[b] & s.vuote[b];
            tre[b] |= due[b] & qui;
            due[b] |= uno[b] & qui;
            uno[b] |= qui;
        }
    int b = 0;
    while (b < 2 && (due[b] & ~tre[b]) == 0)
        ++b;
    std::uint32_t scelta = due[b] & ~tre[b];
    if (scelta == 0) {
        b = 0;
        while (s.vuote[b] == 0)
            ++b;
        scelta = s.vuote[b];
    }
    const std::uint32_t bit = scelta & -scelta;
    for (int d = 0; d < 9; ++d)
        if ((s.posti[d][b] & bit) != 0) {
            Posti prova = s;
            metti(prova, d, b, bit);
            if (completabile(prova))
                return true;
        }
    return false;
}

// The grid read last, its clues digit by digit, the cells their units
// forbid to each digit, and the sets they leave. A removal pass asks about
// grids that differ from the one before in a cell or two, and bringing the
// sets up to date costs a fraction of reading the grid.
Griglia letta{};
std::array<Insieme, 9> indizi{};
std::array<Insieme, 9> vietate{};
// Made at compile time: no code runs before main.
constinit Posti di_letta = [] {
    Posti s;
    for (Insieme& posti : s.posti)
        posti = {0x7FFFFFF, 0x7FFFFFF, 0x7FFFFFF};
    s.vuote = {0x7FFFFFF, 0x7FFFFFF, 0x7FFFFFF};
    return s;
}();

void aggiorna()
{
    unsigned cambiate = 0;
    for (unsigned diversi = gruppi_diversi(letta, originale); diversi != 0; diversi &= diversi - 1) {
        const int da = 8 * std::countr_zero(diversi);
        for (int p = da; p < da + 8 && p < 81; ++p) {
            const Cella prima = letta[p];
            const Cella ora = originale[p];
            if (prima == ora)
                continue;
            const int b = banda_di(p);
            const std::uint32_t bit = bit_di(p);
            if (prima != 0) {
                indizi[prima - 1][b] &= ~bit;
                di_letta.vuote[b] |= bit;
                cambiate |= 1u << (prima - 1);
            }
            if (ora != 0) {
                indizi[ora - 1][b] |= bit;
                di_letta.vuote[b] &= ~bit;
                cambiate |= 1u << (ora - 1);
            }
            letta[p] = ora;
        }
    }
    if (cambiate == 0)
        return;
    for (int d = 0; d < 9; ++d) {
        if ((cambiate >> d & 1) != 0) {
            vietate[d] = {};
            for (int b = 0; b < 3; ++b)
                for (std::uint32_t c = indizi[d][b]; c != 0; c &= c - 1) {
                    const Insieme& v = vicini[27 * b + std::countr_zero(c)];
                    for (int k = 0; k < 3; ++k)
                        vietate[d][k] |= v[k];
                }
        }
        for (int b = 0; b < 3; ++b)
            di_letta.posti[d][b] = (di_letta.vuote[b] & ~vietate[d][b]) | indizi[d][b];
    }
    // Narrowed only where a search needs it.
    di_letta.visti = di_letta.posti;
}

// 1 when every completion of s puts digit d + 1 in its empty cell (b, bit):
// no other digit is left to the cell, or a unit of the cell has no other
// place for the digit.
bool costretta(const Posti& s, int d, int b, std::uint32_t bit)
{
    std::uint32_t altre = 0;
    for (int e = 0; e < 9; ++e)
        if (e != d)
            altre |= s.posti[e][b];
    if ((altre & bit) == 0)
        return true;
    const int i = std::countr_zero(bit);
    const Insieme& posti = s.posti[d];
    if ((posti[b] & ~bit & riga_prima << i / 9 * 9) == 0)
        return true;
    if ((posti[b] & ~bit & quadrato_primo << i % 9 / 3 * 3) == 0)
        return true;
    Insieme altrove = posti;
    altrove[b] &= ~bit;
    return ((altrove[0] | altrove[1] | altrove[2]) & colonne(1u << i % 9)) == 0;
}

// The solution scambio was last given, and where it holds each digit in
// each unit: the solution stays the same for a whole run.
Griglia di_soluzione{};
std::array<std::array<std::uint8_t, 10>, 27> posizioni{};

// The 27 units of each cell: rows 0-8, columns 9-17, boxes 18-26.
struct UnitaDi {
    std::uint8_t riga, colonna, quadrato;
};
constexpr UnitaDi unita_di(int p)
{
    const int x = p / 9, y = p % 9;
    return {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(9 + x),
            static_cast<std::uint8_t>(18 + x / 3 * 3 + y / 3)};
}

void trova_posizioni(const Griglia& soluzione)
{
    if (gruppi_diversi(soluzione, di_soluzione) == 0)
        return;
    di_soluzione = soluzione;
    for (int p = 0; p < 81; ++p) {
        const int cifra = soluzione[p];
        const UnitaDi u = unita_di(p);
        posizioni[u.riga][cifra] = static_cast<std::uint8_t>(p);
        posizioni[u.colonna][cifra] = static_cast<std::uint8_t>(p);
        posizioni[u.quadrato][cifra] = static_cast<std::uint8_t>(p);
    }
}

// 1 when a second solution of the cheapest kind turns up: the one solution
// `soluzione` of the grid before p was emptied, with its digit a at p and
// another digit b swapped on a set of cells. Giving p the digit b makes the
// cell that holds b in each unit of p take a, and so on: each cell taken in
// brings in, from each of its units, the cell that holds the other digit,
// so that every unit still holds a and b once each. When every cell brought
// in is empty, the swap agrees with every clue and is a second solution.
// That settles about a third of the cells that have to be put back, for a
// fraction of the search.
bool scambio(int p, const Griglia& soluzione)
{
    trova_posizioni(soluzione);
    const Cella a = soluzione[p];
    for (Cella b = 1; b <= 9; ++b) {
        if (b == a)
            continue;
        std::array<bool, 81> prese{};
        prese[p] = true;
        std::array<std::uint8_t, 18> da_vedere{};
        int quante = 0;
        da_vedere[quante++] = static_cast<std::uint8_t>(p);
        bool libere = true;
        while (quante > 0 && libere) {
            const int q = da_vedere[--quante];
            const Cella altra = soluzione[q] == a ? b : a;
            const UnitaDi u = unita_di(q);
            for (const int k : {u.riga, u.colonna, u.quadrato}) {
                const int r = posizioni[k][altra];
                if (originale[r] != 0) {
                    libere = false;
                    break;
                }
                if (!prese[r]) {
                    prese[r] = true;
                    da_vedere[quante++] = static_cast<std::uint8_t>(r);
                }
            }
        }
        if (libere)
            return true;
    }
    return false;
}

} // namespace

int altra_soluzione(int x, int y, const Griglia& soluzione)
{
    const int p = cella(x, y);
    aggiorna();
    const int d = soluzione[p] - 1;
    const int b = banda_di(p);
    const std::uint32_t bit = bit_di(p);
    if (costretta(di_letta, d, b, bit))
        return 0;
    if (scambio(p, soluzione))
        return 1;
    // Every completion that puts the solution's digit in p is the solution.
    Posti s = di_letta;
    s.posti[d][b] &= ~bit;
    return completabile(s) ? 1 : 0;
}
