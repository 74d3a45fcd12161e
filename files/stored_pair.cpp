#include "files/stored_pair.h"

#include <algorithm>

#include "files/puzzle_files.h"

namespace {

// Where a row and a column start counting for the user.
std::string riga_e_colonna(int x, int y)
{
    return "riga " + std::to_string(y + 1) + ", colonna " + std::to_string(x + 1);
}

} // namespace

std::optional<NomeDiCoppia> nome_di_coppia(std::string_view nome)
{
    constexpr std::string_view estensione = ".sdk";
    if (nome.size() != 12 || nome.substr(8) != estensione)
        return std::nullopt;
    Ruolo ruolo{};
    if (nome.starts_with("game"))
        ruolo = Ruolo::schema;
    else if (nome.starts_with("solu"))
        ruolo = Ruolo::soluzione;
    else
        return std::nullopt;
    int numero = 0;
    for (const char c : nome.substr(4, 4)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        numero = numero * 10 + (c - '0');
    }
    return NomeDiCoppia{ruolo, numero};
}

GrigliaLetta griglia_da_sdk(std::string_view byte, Ruolo ruolo)
{
    GrigliaLetta letta;
    if (byte.size() != lunghezza_sdk) {
        // A file whose lines end in LF alone is the commonest way to get the
        // size wrong: an editor or a copy that turned CR LF into LF.
        if (byte.find('\n') != std::string_view::npos && byte.find('\r') == std::string_view::npos)
            letta.difetto = "ha le righe chiuse da LF invece che da CR LF";
        else if (byte.size() > lunghezza_sdk)
            letta.difetto = "ha piu' di 215 byte";
        else
            letta.difetto = "ha " + std::to_string(byte.size()) + " byte invece di 215";
        return letta;
    }
    // The cells' bytes first, then every other byte against the file the
    // empty grid is written as: one description of the layout, the save's,
    // serves both.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const int posizione = 5 + 23 * y + 2 * (y / 3) + 2 * x + x / 3;
            const char c = byte[static_cast<std::size_t>(posizione)];
            // Digits and dots follow no pattern a branch could guess: a
            // cell's value is taken without one.
            const bool cifra = c >= '1' && c <= '9';
            letta.griglia[cella(x, y)] = static_cast<Cella>(cifra ? c - '0' : 0);
            if (!cifra && (c != '.' || ruolo != Ruolo::schema)) {
                letta.difetto = (c == '.' ? "ha una cella vuota in " : "ha un carattere inatteso in ")
                                + riga_e_colonna(x, y);
                return letta;
            }
        }
    // Every grid's file has the same bytes but in its cells, which are dots
    // in the empty grid's and nowhere else.
    static const TestoGriglia vuota = contenuto_sdk(Griglia{});
    const std::string_view attese = vuota.testo();
    // Counted over the whole file without a branch, and searched again
    // only to say where.
    std::size_t diversi = 0;
    for (std::size_t i = 0; i < lunghezza_sdk; ++i)
        diversi += static_cast<std::size_t>((attese[i] != '.') & (byte[i] != attese[i]));
    for (std::size_t i = 0; diversi != 0 && i < lunghezza_sdk; ++i)
        if (attese[i] != '.' && byte[i] != attese[i]) {
            const auto riga_del_file =
                1 + std::count(attese.begin(), attese.begin() + static_cast<long>(i), '\n');
            letta.difetto =
                "non ha la forma di un file .sdk alla riga " + std::to_string(riga_del_file) + " del file";
            return letta;
        }
    return letta;
}

std::optional<DifettoDellaCoppia> difetto_della_coppia(const Griglia& schema, const Griglia& soluzione,
                                                       Livello livello)
{
    originale = soluzione;
    if (completa_e_valida() == 0)
        return DifettoDellaCoppia{Ruolo::soluzione,
                                  "non e' una soluzione valida: ogni riga, colonna e riquadro deve avere le "
                                  "cifre da 1 a 9 una volta sola"};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const int p = cella(x, y);
            if (schema[p] != 0 && schema[p] != soluzione[p])
                return DifettoDellaCoppia{Ruolo::schema, "ha " + std::to_string(schema[p]) + " in "
                                                             + riga_e_colonna(x, y) + " dove la soluzione ha "
                                                             + std::to_string(soluzione[p])};
        }
    // The solution completes the puzzle, so it has one at least; below
    // esperto it has no other, and only an esperto puzzle is counted.
    if (livello != Livello::esperto)
        return std::nullopt;
    originale = schema;
    if (conta_soluzioni(2) != 1)
        return DifettoDellaCoppia{Ruolo::schema, "non ha una soluzione sola"};
    return std::nullopt;
}
