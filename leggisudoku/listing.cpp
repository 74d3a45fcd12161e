/*
 * Builds a pair's listing line from fixed-width pieces: a padded number, two 81-character grids,
 * then the clue count and level.
 */
#include "leggisudoku/listing.h"

std::string in_81_caratteri(const Griglia& griglia)
{
    std::string testo(81, '.');
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (const Cella valore = griglia[cella(x, y)]; valore != 0) {
                // Nine cells to a row: x = 2, y = 1 lands at 11.
                const int posizione = y * 9 + x;
                testo[static_cast<std::size_t>(posizione)] = static_cast<char>('0' + valore);
            }
    return testo;
}

std::string numero_in_quattro_cifre(int numero)
{
    std::string testo = std::to_string(numero);
    // 7 gains three zeros; the test keeps the unsigned subtraction from wrapping when there are
    // more than four characters.
    return std::string(testo.size() < 4 ? 4 - testo.size() : 0, '0') + testo;
}

std::string riga_di_elenco(int numero, const Griglia& schema, const Griglia& soluzione, Livello livello)
{
    int indizi = 0;
    for (const Cella valore : schema)
        indizi += valore != 0 ? 1 : 0;
    std::string riga = numero_in_quattro_cifre(numero);
    riga += ' ';
    riga += in_81_caratteri(schema);
    riga += ' ';
    riga += in_81_caratteri(soluzione);
    riga += ' ';
    riga += std::to_string(indizi);
    riga += ' ';
    riga += nome_livello(livello);
    return riga;
}
