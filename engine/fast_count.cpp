#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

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

// A set of cells, bit p for cell p, in words the processor handles whole:
// two of 64 bits on a 64-bit machine, three of 32 on DOS's 386, where a
// 64-bit word is two halves and finding its lowest bit a call.
struct Caselle {
    using Parola = std::uintptr_t;
    static constexpr int bit = std::numeric_limits<Parola>::digits;
    static constexpr std::size_t quante = (81 + bit - 1) / bit;
    std::array<Parola, quante> parole{};

    // Each word looked at in turn, not picked by index: the compiler then
    // keeps the words in registers.
    constexpr void aggiungi(int p)
    {
        for (std::size_t i = 0; i < parole.size(); ++i)
            if (p / bit == static_cast<int>(i))
                parole[i] |= Parola{1} << (p % bit);
    }
    constexpr void togli(int p)
    {
        for (std::size_t i = 0; i < parole.size(); ++i)
            if (p / bit == static_cast<int>(i))
                parole[i] &= ~(Parola{1} << (p % bit));
    }
    [[nodiscard]] constexpr bool nessuna() const
    {
        Parola tutte_insieme = 0;
        for (const Parola parola : parole)
            tutte_insieme |= parola;
        return tutte_insieme == 0;
    }
    [[nodiscard]] constexpr bool contiene(int p) const
    {
        bool dentro = false;
        for (std::size_t i = 0; i < parole.size(); ++i)
            if (p / bit == static_cast<int>(i))
                dentro = (parole[i] >> (p % bit) & 1) != 0;
        return dentro;
    }
    [[nodiscard]] constexpr Caselle operator&(const Caselle& altre) const
    {
        Caselle insieme;
        for (std::size_t i = 0; i < parole.size(); ++i)
            insieme.parole[i] = parole[i] & altre.parole[i];
        return insieme;
    }
};

// Calls fai(p) for every cell p of the set, in increasing order, until fai
// gives false; false when it did. A loop for each word, written out.
template <typename Fai, std::size_t... i>
bool per_ogni_parola(const Caselle& caselle, Fai& fai, std::index_sequence<i...> /*parole*/)
{
    const auto per_la_parola = [&fai](Caselle::Parola b, int prima) {
        for (; b != 0; b &= b - 1)
            if (!fai(prima + std::countr_zero(b)))
                return false;
        return true;
    };
    return (per_la_parola(caselle.parole[i], static_cast<int>(i) * Caselle::bit) && ...);
}

template <typename Fai>
bool per_ogni(Caselle caselle, Fai fai)
{
    return per_ogni_parola(caselle, fai, std::make_index_sequence<Caselle::quante>{});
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
        // The cell to guess at is looked for once, when nothing more is
        // forced: most rounds place a digit, and looking in each of them
        // cost a tenth of the search. No cell is left with one digit now, so
        // the first with two is as few as any.
        if (!messe) {
            int fra_quante = 10;
            per_ogni(s.vuote, [&](int p) {
                const int n = quante_cifre[s.candidati(p)];
                if (n < fra_quante) {
                    fra_quante = n;
                    scelta = p;
                }
                return n > 2;
            });
            return true;
        }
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

namespace {

// The grid altra_soluzione read last and what its units hold. A removal pass
// asks about grids that differ from the one before in a cell or two, and
// bringing the digits up to date costs a fraction of reading the grid.
Griglia letta{};
// Made at compile time: no code runs before main.
constinit Stato di_letta = [] {
    Stato s;
    for (int p = 0; p < 81; ++p)
        s.vuote.aggiungi(p);
    return s;
}();
bool letta_senza_ripetute = true;

// s as leggi would make it, from the grid read last with the cells that
// changed since then changed in it too. That needs clues that never repeat:
// taking a digit out of a unit is then just clearing its bit.
bool aggiorna(Stato& s)
{
    for (unsigned diversi = gruppi_diversi(letta, originale); diversi != 0 && letta_senza_ripetute;
         diversi &= diversi - 1) {
        const int da = 8 * std::countr_zero(diversi);
        for (int p = da; p < da + 8 && p < 81; ++p) {
            const Cella prima = letta[p];
            const Cella ora = originale[p];
            if (prima == ora)
                continue;
            const UnitaDi& u = unita_di[p];
            if (prima != 0) {
                const auto via = static_cast<Cifre>(~(1u << prima));
                di_letta.presenti[u.riga] &= via;
                di_letta.presenti[u.colonna] &= via;
                di_letta.presenti[u.quadrato] &= via;
                di_letta.vuote.aggiungi(p);
            }
            if (ora != 0) {
                const auto cifra = static_cast<Cifre>(1u << ora);
                letta_senza_ripetute = letta_senza_ripetute && (cifra & di_letta.candidati(p)) != 0;
                di_letta.metti(p, cifra);
            }
            letta[p] = ora;
        }
    }
    if (!letta_senza_ripetute) {
        di_letta = Stato{};
        letta_senza_ripetute = leggi(di_letta);
        letta = originale;
    }
    s = di_letta;
    return letta_senza_ripetute;
}

// 1 when every completion of s puts `cifra` in its empty cell p, as the one
// digit left to p or the one place left to `cifra` in a unit of p; 0 when
// that is not seen at a glance. The places count only where no clue repeats.
bool costretta(const Stato& s, bool per_quadrato, int p, Cifre cifra)
{
    const Cifre candidati = s.candidati(p);
    if (candidati == cifra)
        return true;
    if (!per_quadrato || (candidati & cifra) == 0)
        return false;
    const UnitaDi& u = unita_di[p];
    for (const int k : {u.riga, u.colonna, u.quadrato}) {
        Caselle altrove = celle_di[k] & s.vuote;
        altrove.togli(p);
        if (per_ogni(altrove, [&](int q) { return (s.candidati(q) & cifra) == 0; }))
            return true;
    }
    return false;
}

// The solution scambio was last given, and where it holds each digit in
// each unit: the solution stays the same for a whole run.
Griglia di_soluzione{};
std::array<std::array<std::uint8_t, 10>, 27> posizioni{};

void trova_posizioni(const Griglia& soluzione)
{
    if (gruppi_diversi(soluzione, di_soluzione) == 0)
        return;
    di_soluzione = soluzione;
    for (int p = 0; p < 81; ++p) {
        const int cifra = soluzione[p];
        const UnitaDi& u = unita_di[p];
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
// fraction of the search. Only the digits `altre` that p may take are tried
// as b: any other is a clue in a unit of p, where the first cell brought in
// holds it.
bool scambio(int p, const Griglia& soluzione, Cifre altre)
{
    trova_posizioni(soluzione);
    const Cella a = soluzione[p];
    for (; altre != 0; altre = static_cast<Cifre>(altre & (altre - 1))) {
        const auto b = static_cast<Cella>(std::countr_zero(static_cast<unsigned>(altre)));
        Caselle prese;
        prese.aggiungi(p);
        std::array<std::uint8_t, 18> da_vedere{};
        int quante = 0;
        da_vedere[quante++] = static_cast<std::uint8_t>(p);
        bool libere = true;
        while (quante > 0 && libere) {
            const int q = da_vedere[--quante];
            const Cella altra = soluzione[q] == a ? b : a;
            const UnitaDi& u = unita_di[q];
            for (const int k : {u.riga, u.colonna, u.quadrato}) {
                const int r = posizioni[k][altra];
                if (originale[r] != 0) {
                    libere = false;
                    break;
                }
                if (!prese.contiene(r)) {
                    prese.aggiungi(r);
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
    Stato s;
    const bool per_quadrato = aggiorna(s);
    const auto esclusa = static_cast<Cifre>(1u << soluzione[p]);
    if (costretta(s, per_quadrato, p, esclusa))
        return 0;
    // The other digits the cell may take. Each branch of the search is one
    // of them; the branch of the solution's digit is never entered.
    auto restano = static_cast<Cifre>(s.candidati(p) & ~esclusa);
    if (scambio(p, soluzione, restano))
        return 1;
    int trovate = 0;
    while (restano != 0 && trovate == 0) {
        const auto altra = static_cast<Cifre>(restano & -restano);
        restano = static_cast<Cifre>(restano ^ altra);
        Stato prova = s;
        prova.metti(p, altra);
        cerca(prova, per_quadrato, 1, trovate);
    }
    return trovate;
}
