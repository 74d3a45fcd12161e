// The program's own texts, as the tests look for them in its output, with
// the u-grave in UTF-8 as the tests' consoles have it.
#pragma once

#include <cstddef>
#include <string>

namespace prova {

namespace testo {

inline const std::string banner = "\nGeneratore di nuovi schemi di SUDOKU a soluzione unica\n";
inline const std::string opzione = "\nOpzione ESPLICITO attivata\n";
inline const std::string creando = "\nSto creando un nuovo SUDOKU\n";
inline const std::string trovato = "\nHo trovato uno schema valido\n";
inline const std::string passata = "\nCerco di togliere pi\xC3\xB9 numeri possibile - attendi\n";
inline const std::string ricomincio = "\n\nSta bene. Provo un'altra strada\n";
inline const std::string finito = "\n\nDiciamo che ho finito...\n";
inline const std::string riepilogo = "\nElementi tolti: ";
inline const std::string saluto = "\npremere un tasto qualunque per uscire\n";

} // namespace testo

// How many times `parte` stands in `testo`, overlaps included.
inline std::size_t quante(const std::string& testo, const std::string& parte)
{
    std::size_t volte = 0;
    for (auto i = testo.find(parte); i != std::string::npos; i = testo.find(parte, i + 1))
        ++volte;
    return volte;
}

} // namespace prova
