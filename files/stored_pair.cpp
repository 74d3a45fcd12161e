#include "files/stored_pair.h"

#include <algorithm>
#include <array>

#include "files/puzzle_files.h"

namespace {

// Where a row and a column start counting for the user.
std::string riga_e_colonna(int x, int y)
{
    return "riga " + std::to_string(y + 1) + ", colonna " + std::to_string(x + 1);
}

// The file the empty grid is written as. Every grid's file has its bytes
// but in the cells, which are its dots, one per cell, row by row.
const TestoGriglia& file_vuoto()
{
    static const TestoGriglia vuoto = contenuto_sdk(Griglia{});
    return vuoto;
}

// Where each cell's byte stands in a grid's file, by the cell's index.
std::array<std::size_t, 81> posizioni_delle_celle()
{
    std::array<std::size_t, 81> posizioni{};
    const std::string_view vuoto = file_vuoto().testo();
    std::size_t posizione = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            posizione = vuoto.find('.', posizione);
            posizioni[static_cast<std::size_t>(cella(x, y))] = posizione++;
        }
    return posizioni;
}

} // namespace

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
    // The cells' bytes first, then every other byte, both against the file
    // the empty grid is written as: one description of the layout, the
    // save's, serves both.
    static const std::array<std::size_t, 81> posizioni = posizioni_delle_celle();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const char c = byte[posizioni[static_cast<std::size_t>(cella(x, y))]];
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
    const std::string_view attese = file_vuoto().testo();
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
