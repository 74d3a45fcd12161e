/*
 * Turns the command line into a RigaDiComando in two passes: the first looks for --help or
 * --version, the second takes options and numbers from left to right. The first argument the
 * second pass can't take ends it with uso_sbagliato and default options, so nothing half read
 * reaches the caller. Level names are matched against nome_livello, which also writes them in the
 * listing, so a printed level can be given back as it stands.
 */
#include "leggisudoku/options.h"

#include <array>

#include "files/stored_pair.h"

namespace {

constexpr std::array livelli{Livello::semplice, Livello::facile, Livello::intermedio, Livello::esperto};

std::optional<Livello> livello_di_nome(std::string_view nome)
{
    for (const Livello candidato : livelli)
        if (nome_livello(candidato) == nome)
            return candidato;
    return std::nullopt;
}

} // namespace

// The header's extern declaration gives this external linkage; a const at namespace scope would
// otherwise be local to this file.
const std::string_view testo_di_aiuto =
    "uso: leggisudoku [--cartella DIR] [--livello LIVELLO] [--html] [NUMERO...]\n"
    "     leggisudoku --help | --version\n"
    "\n"
    "Legge le coppie di file che creasudoku salva (gameNNNN.sdk, lo schema, e\n"
    "soluNNNN.sdk, la sua soluzione) e scrive una riga per coppia, in ordine di\n"
    "numero: il numero, lo schema e la soluzione in 81 caratteri (riga per riga,\n"
    "dall'alto, un punto per una cella vuota), quanti numeri ha lo schema e il\n"
    "suo livello.\n"
    "\n"
    "  --cartella DIR     legge le coppie in DIR invece che in data\n"
    "  --livello LIVELLO  solo le coppie di quel livello: semplice, facile,\n"
    "                     intermedio o esperto\n"
    "  --html             al posto delle righe, una pagina HTML da stampare: quattro\n"
    "                     schemi per foglio, poi le soluzioni\n"
    "  NUMERO             solo le coppie di questi numeri (7 o 0007), nell'ordine\n"
    "                     dato\n"
    "  --help             mostra questo aiuto\n"
    "  --version          mostra la versione\n"
    "\n"
    "Una coppia a cui manca un file, o che non e' come creasudoku la scrive,\n"
    "viene segnalata con una riga sullo standard error e lasciata fuori, come\n"
    "un NUMERO senza coppia. Esce con 0 quando tutto va bene, 1 quando qualcosa\n"
    "e' stato lasciato fuori, 2 per un comando sbagliato. Nella cartella non\n"
    "scrive nulla.\n";

RigaDiComando leggi_riga_di_comando(std::span<const std::string_view> argomenti)
{
    RigaDiComando riga;
    // Runs first so that help wins over errors and even over an option's value: --cartella --help
    // asks for help. With both requests present, the earlier one counts.
    for (const std::string_view argomento : argomenti) {
        if (argomento == "--help")
            return {Richiesta::aiuto, {}};
        if (argomento == "--version")
            return {Richiesta::versione, {}};
    }
    for (std::size_t i = 0; i < argomenti.size(); ++i) {
        const std::string_view argomento = argomenti[i];
        // Checked once here so that each ++i below stays inside the arguments. The value is taken
        // whatever it looks like: --cartella --html names a directory.
        const bool con_valore = argomento == "--cartella" || argomento == "--livello";
        if (con_valore && i + 1 == argomenti.size())
            return {Richiesta::uso_sbagliato, {}};
        if (argomento == "--cartella") {
            riga.opzioni.cartella = argomenti[++i];
            if (riga.opzioni.cartella.empty())
                return {Richiesta::uso_sbagliato, {}};
        } else if (argomento == "--livello") {
            // Given twice, the last level stands, while numbers accumulate, repeats included.
            riga.opzioni.livello = livello_di_nome(argomenti[++i]);
            if (!riga.opzioni.livello)
                return {Richiesta::uso_sbagliato, {}};
        } else if (argomento == "--html")
            riga.opzioni.html = true;
        else if (const auto numero = numero_in_cifre(argomento))
            riga.opzioni.numeri.push_back(*numero);
        else
            return {Richiesta::uso_sbagliato, {}};
    }
    return riga;
}
