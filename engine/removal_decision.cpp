#include <array>
#include <bit>
#include <cstdint>

#include "engine/search.h"

// Whether a clue can go, decided with as little search as the grid allows.
//
// Let the grid have exactly one solution, a valid complete grid S, and
// empty a cell that held d. Every completion that puts d back there is a
// solution of the grid before: S alone. So the emptied grid still has one
// solution exactly when no completion puts another digit in the cell: one
// search that stops at the first completion and never enters the branch of
// d (altra_soluzione), where a count must find S again and then rule out
// everything else.
//
// That holds only where the grid before is known to have one solution, S,
// and no cheap test tells that of an arbitrary grid. So it is a precondition
// of the fast test, checked on every call; where it does not hold, the
// decision falls back to the count. It is known in two cases:
//   - a complete grid whose rows, columns and boxes each hold 1-9 once is
//     its own one solution: the removal starts from one, and starts again
//     from one on Enter;
//   - the grid togli_elemento last left after a fast test: a clue taken
//     away because no other completion exists, or put back, leaves a grid
//     whose one solution is still S. In a removal pass every call after the
//     first finds the grid the call before it left.
// Having one solution, and which, is a property of the grid alone, so what
// is kept stays true whatever is done to `originale` or `completo` later:
// neither is trusted, and a caller that hands over any other grid (a test,
// say) gets the count. The count adds nothing to what is kept, since it
// tells that there is one solution but not which.

using ricerca::Caselle;
using ricerca::Cifre;
using ricerca::Stato;
using ricerca::unita_di;

namespace {

// All that the decision keeps from one call to the next.
struct Memoria {
    // A grid known to have exactly one solution, `soluzione`, and where
    // `soluzione` holds each digit in each unit. What keeps them valid:
    // `unica` is only ever set to a valid complete grid, with `soluzione`
    // that same grid, or to the grid a fast test against `soluzione` has
    // just left, and it is forgotten (made the empty grid, which has no clue
    // to take away and so is never taken for a known one) whenever
    // `soluzione` changes; `posizioni` is made again from `soluzione` each
    // time it changes.
    Griglia unica{};
    Griglia soluzione{};
    std::array<std::array<std::uint8_t, 10>, 27> posizioni{};

    // The grid the fast test read last and what its units hold, as
    // ricerca::leggi made or would make it, and leggi's answer for it: a
    // removal pass asks about grids that differ from the one before in a
    // cell or two, and bringing the digits up to date costs a fraction of
    // reading the grid. Brought up to date at the start of every test, so
    // valid whatever happened to `originale` in between.
    Griglia letta{};
    Stato di_letta;
    bool letta_senza_ripetute = true;
};

// Made at compile time, the empty grid read: no code runs before main.
constinit Memoria memoria = [] {
    Memoria m;
    for (int p = 0; p < 81; ++p)
        m.di_letta.vuote.aggiungi(p);
    return m;
}();

void ricorda_soluzione(const Griglia& soluzione)
{
    if (gruppi_diversi(soluzione, memoria.soluzione) == 0)
        return;
    memoria.soluzione = soluzione;
    memoria.unica = Griglia{};
    for (int p = 0; p < 81; ++p) {
        const int cifra = soluzione[p];
        const ricerca::UnitaDi& u = unita_di[p];
        memoria.posizioni[u.riga][cifra] = static_cast<std::uint8_t>(p);
        memoria.posizioni[u.colonna][cifra] = static_cast<std::uint8_t>(p);
        memoria.posizioni[u.quadrato][cifra] = static_cast<std::uint8_t>(p);
    }
}

// s as ricerca::leggi would make it from `originale`, from the grid read
// last with the cells that changed since then changed in it too. That needs
// clues that never repeat: taking a digit out of a unit is then just
// clearing its bit.
bool aggiorna(Stato& s)
{
    Griglia& letta = memoria.letta;
    Stato& di_letta = memoria.di_letta;
    bool& senza_ripetute = memoria.letta_senza_ripetute;
    for (unsigned diversi = gruppi_diversi(letta, originale); diversi != 0 && senza_ripetute;
         diversi &= diversi - 1) {
        const int da = 8 * std::countr_zero(diversi);
        for (int p = da; p < da + 8 && p < 81; ++p) {
            const Cella prima = letta[p];
            const Cella ora = originale[p];
            if (prima == ora)
                continue;
            const ricerca::UnitaDi& u = unita_di[p];
            if (prima != 0) {
                const auto via = static_cast<Cifre>(~(1u << prima));
                di_letta.presenti[u.riga] &= via;
                di_letta.presenti[u.colonna] &= via;
                di_letta.presenti[u.quadrato] &= via;
                di_letta.vuote.aggiungi(p);
            }
            if (ora != 0) {
                const auto cifra = static_cast<Cifre>(1u << ora);
                senza_ripetute = senza_ripetute && (cifra & di_letta.candidati(p)) != 0;
                di_letta.metti(p, cifra);
            }
            letta[p] = ora;
        }
    }
    if (!senza_ripetute) {
        di_letta = Stato{};
        senza_ripetute = ricerca::leggi(di_letta);
        letta = originale;
    }
    s = di_letta;
    return senza_ripetute;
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
    const ricerca::UnitaDi& u = unita_di[p];
    for (const int k : {u.riga, u.colonna, u.quadrato}) {
        Caselle altrove = ricerca::celle_di[k] & s.vuote;
        altrove.togli(p);
        if (ricerca::per_ogni(altrove, [&](int q) { return (s.candidati(q) & cifra) == 0; }))
            return true;
    }
    return false;
}

// 1 when a second solution of the cheapest kind turns up: the remembered
// solution, with its digit a at p and another digit b swapped on a set of
// cells. Giving p the digit b makes the cell that holds b in each unit of p
// take a, and so on: each cell taken in brings in, from each of its units,
// the cell that holds the other digit, so that every unit still holds a and
// b once each. When every cell brought in is empty, the swap agrees with
// every clue and is a second solution. Many of the cells that have to be
// put back are settled so, for a fraction of a search. Only the digits
// `altre` that p may take are tried as b: any other is a clue in a unit of
// p, where the first cell brought in holds it.
bool scambio(int p, Cifre altre)
{
    const Griglia& soluzione = memoria.soluzione;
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
            const ricerca::UnitaDi& u = unita_di[q];
            for (const int k : {u.riga, u.colonna, u.quadrato}) {
                const int r = memoria.posizioni[k][altra];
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

// altra_soluzione for the remembered solution.
int altra_della_ricordata(int p)
{
    Stato s;
    const bool per_quadrato = aggiorna(s);
    const auto esclusa = static_cast<Cifre>(1u << memoria.soluzione[p]);
    if (costretta(s, per_quadrato, p, esclusa))
        return 0;
    // The other digits the cell may take. Each branch of the search is one
    // of them; the branch of the solution's digit is never entered.
    auto restano = static_cast<Cifre>(s.candidati(p) & ~esclusa);
    if (scambio(p, restano))
        return 1;
    int trovate = 0;
    while (restano != 0 && trovate == 0) {
        const auto altra = static_cast<Cifre>(restano & -restano);
        restano = static_cast<Cifre>(restano ^ altra);
        Stato prova = s;
        prova.metti(p, altra);
        ricerca::cerca(prova, per_quadrato, 1, trovate);
    }
    return trovate;
}

} // namespace

int altra_soluzione(int x, int y, const Griglia& soluzione)
{
    ricorda_soluzione(soluzione);
    return altra_della_ricordata(cella(x, y));
}

int togli_elemento(int x, int y)
{
    Cella& casella = originale[cella(x, y)];
    if (casella == 0)
        return 0;
    if (gruppi_diversi(originale, memoria.unica) != 0) {
        if (!completa_e_valida())
            return togli_elemento_per_conteggio(x, y);
        ricorda_soluzione(originale);
    }
    const Cella valore = casella;
    casella = 0;
    const int tolta = altra_della_ricordata(cella(x, y)) == 0 ? 1 : 0;
    if (tolta == 0)
        casella = valore;
    memoria.unica = originale;
    return tolta;
}
