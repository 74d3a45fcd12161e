#include "engine/search.h"

namespace ricerca {

namespace {

constexpr bool una_sola(Cifre c) { return (c & (c - 1)) == 0; }

constexpr std::array<std::uint8_t, 1024> quante_cifre = [] {
    std::array<std::uint8_t, 1024> n{};
    for (unsigned c = 0; c < 1024; ++c)
        n[c] = static_cast<std::uint8_t>(std::popcount(c));
    return n;
}();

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
        // forced, rather than in every round: most rounds place a digit. No
        // cell is left with one digit now, so the first with two is as few
        // as any.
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

} // namespace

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

} // namespace ricerca
