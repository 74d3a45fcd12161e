#include "leggisudoku/companion.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "files/error_reasons.h"
#include "files/stored_files.h"
#include "files/stored_pair.h"
#include "leggisudoku/listing.h"
#include "leggisudoku/options.h"
#include "leggisudoku/page.h"

namespace {

constexpr int numeri_di_coppia = 10000;

void scrivi(std::string_view testo, std::FILE* flusso) { std::fwrite(testo.data(), 1, testo.size(), flusso); }

// One line on standard error: what it is about, then what is wrong with it.
void segnala(std::string_view oggetto, std::string_view difetto)
{
    std::string riga = "leggisudoku: ";
    riga += oggetto;
    riga += ": ";
    riga += difetto;
    riga += '\n';
    scrivi(riga, stderr);
}

std::string nome_del_file(const std::string& cartella, Ruolo ruolo, int numero)
{
    return cartella + separatore + (ruolo == Ruolo::schema ? "game" : "solu")
           + numero_in_quattro_cifre(numero) + ".sdk";
}

// The grid in the file `nome`, or nothing after its line on standard error.
std::optional<Griglia> leggi_griglia(const std::string& nome, Ruolo ruolo)
{
    // One byte past the layout's own tells a longer file from a whole one.
    const InizioDelFile inizio = leggi_inizio(nome, lunghezza_sdk + 1);
    if (inizio.errore) {
        segnala(nome, motivo(inizio.errore).testo());
        return std::nullopt;
    }
    if (!inizio.regolare) {
        segnala(nome, "non e' un file");
        return std::nullopt;
    }
    const GrigliaLetta letta = griglia_da_sdk(inizio.byte, inizio.dimensione, ruolo);
    if (!letta.difetto.empty()) {
        segnala(nome, letta.difetto);
        return std::nullopt;
    }
    return letta.griglia;
}

// Which of the two files of each number the directory holds.
struct Presenti {
    std::array<bool, numeri_di_coppia> schema{};
    std::array<bool, numeri_di_coppia> soluzione{};
    [[nodiscard]] bool qualcuno(int numero) const
    {
        const auto n = static_cast<std::size_t>(numero);
        return schema[n] || soluzione[n];
    }
};

// The pair `numero` in `cartella`, read and checked and rated; or nothing,
// after its line on standard error.
std::optional<SchemaDaStampare> leggi_coppia(const std::string& cartella, const Presenti& presenti,
                                             int numero)
{
    const auto n = static_cast<std::size_t>(numero);
    const std::string nome_schema = nome_del_file(cartella, Ruolo::schema, numero);
    const std::string nome_soluzione = nome_del_file(cartella, Ruolo::soluzione, numero);
    if (!presenti.schema[n]) {
        segnala(nome_soluzione, "manca lo schema " + nome_schema);
        return std::nullopt;
    }
    if (!presenti.soluzione[n]) {
        segnala(nome_schema, "manca la soluzione " + nome_soluzione);
        return std::nullopt;
    }
    const auto schema = leggi_griglia(nome_schema, Ruolo::schema);
    if (!schema)
        return std::nullopt;
    const auto soluzione = leggi_griglia(nome_soluzione, Ruolo::soluzione);
    if (!soluzione)
        return std::nullopt;
    const Livello livello_dello_schema = livello(*schema);
    if (const auto difetto = difetto_della_coppia(*schema, *soluzione, livello_dello_schema)) {
        segnala(difetto->ruolo == Ruolo::schema ? nome_schema : nome_soluzione, difetto->testo);
        return std::nullopt;
    }
    return SchemaDaStampare{numero, *schema, *soluzione, livello_dello_schema};
}

int elenca(const Opzioni& opzioni)
{
    const NomiDellaCartella cartella = nomi_della_cartella(opzioni.cartella);
    if (cartella.errore) {
        segnala(opzioni.cartella, motivo(cartella.errore).testo());
        return 1;
    }
    Presenti presenti;
    for (const std::string& nome : cartella.nomi)
        if (const auto coppia = nome_di_coppia(nome))
            (coppia->ruolo == Ruolo::schema ? presenti.schema
                                            : presenti.soluzione)[static_cast<std::size_t>(coppia->numero)] =
                true;

    bool tutte_buone = true;
    std::vector<SchemaDaStampare> da_stampare;
    const auto tratta = [&](int numero) {
        const auto coppia = leggi_coppia(opzioni.cartella, presenti, numero);
        if (!coppia) {
            tutte_buone = false;
            return;
        }
        if (opzioni.livello && *opzioni.livello != coppia->livello)
            return;
        if (opzioni.html) {
            da_stampare.push_back(*coppia);
            return;
        }
        std::string riga = riga_di_elenco(numero, coppia->schema, coppia->soluzione, coppia->livello);
        riga += '\n';
        scrivi(riga, stdout);
    };
    if (opzioni.numeri.empty()) {
        for (int numero = 0; numero < numeri_di_coppia; ++numero)
            if (presenti.qualcuno(numero))
                tratta(numero);
    } else {
        for (const int numero : opzioni.numeri) {
            if (presenti.qualcuno(numero))
                tratta(numero);
            else {
                segnala(opzioni.cartella, "nessuna coppia con il numero " + numero_in_quattro_cifre(numero));
                tutte_buone = false;
            }
        }
    }
    if (opzioni.html)
        scrivi(pagina_html(da_stampare), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        segnala("standard output", motivo_di_errno(errno));
        return 1;
    }
    return tutte_buone ? 0 : 1;
}

} // namespace

int leggisudoku(std::span<const std::string_view> argomenti)
{
    const RigaDiComando riga = leggi_riga_di_comando(argomenti);
    switch (riga.richiesta) {
    case Richiesta::aiuto:
        scrivi(testo_di_aiuto, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case Richiesta::versione:
        scrivi("leggisudoku 1.0\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case Richiesta::uso_sbagliato:
        scrivi(riga_di_uso, stderr);
        scrivi("\n", stderr);
        return 2;
    case Richiesta::coppie:
        break;
    }
    return elenca(riga.opzioni);
}
