#include "leggisudoku/companion.h"

#include <array>
#include <cerrno>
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
#include "leggisudoku/read_ahead.h"

namespace {

constexpr int numeri_di_coppia = 10000;

void scrivi(std::string_view testo, std::FILE* flusso) { std::fwrite(testo.data(), 1, testo.size(), flusso); }

// One line for standard error: what it is about, then what is wrong with it.
std::string riga_di_errore(std::string_view oggetto, std::string_view difetto)
{
    std::string riga = "leggisudoku: ";
    riga += oggetto;
    riga += ": ";
    riga += difetto;
    riga += '\n';
    return riga;
}

void segnala(std::string_view oggetto, std::string_view difetto)
{
    scrivi(riga_di_errore(oggetto, difetto), stderr);
}

// Standard output, with the reason of its first failure kept where it
// failed: by the end errno may hold a later call's, or nothing when the
// last flush had nothing left to write.
class Uscita {
public:
    void scrivi(std::string_view testo)
    {
        errno = 0;
        if (std::fwrite(testo.data(), 1, testo.size(), stdout) != testo.size())
            ricorda_errno();
    }
    // Whether all of it was written, after its line on standard error if not.
    [[nodiscard]] bool chiudi()
    {
        errno = 0;
        if (std::fflush(stdout) != 0)
            ricorda_errno();
        if (!fallita_ && std::ferror(stdout) == 0)
            return true;
        segnala("standard output",
                primo_errore_ != 0 ? motivo_di_errno(primo_errore_) : "errore di scrittura");
        return false;
    }

private:
    void ricorda_errno()
    {
        if (!fallita_)
            primo_errore_ = errno;
        fallita_ = true;
    }
    bool fallita_ = false;
    int primo_errore_ = 0;
};

// The name of a pair's file in its directory: game0007.sdk.
std::string nome_nella_cartella(Ruolo ruolo, int numero)
{
    std::string nome = ruolo == Ruolo::schema ? "game0000.sdk" : "solu0000.sdk";
    for (std::size_t cifra = 8; cifra-- > 4; numero /= 10)
        nome[cifra] = static_cast<char>('0' + numero % 10);
    return nome;
}

// The same with its directory, as the lines name it.
std::string nome_del_file(const std::string& cartella, Ruolo ruolo, int numero)
{
    return cartella + separatore + nome_nella_cartella(ruolo, numero);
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

// A pair's two files as the system gave them, or why they were not read.
struct CoppiaLetta {
    int numero = 0;
    std::string errore; // its line for standard error when a file is missing
    InizioDelFile schema;
    InizioDelFile soluzione; // unread when the puzzle could not be read
};

bool letto(const InizioDelFile& inizio) { return !inizio.errore && inizio.regolare; }

// The files of the pair `numero` in `cartella`, read and not yet looked at:
// only the system calls, which the thread that reads them makes, while
// another looks at the pair before.
CoppiaLetta leggi_coppia(const CartellaAperta& aperta, const std::string& cartella, const Presenti& presenti,
                         int numero)
{
    static_assert(inizio_massimo == lunghezza_sdk + 1, "one byte past the layout's own");
    CoppiaLetta coppia;
    coppia.numero = numero;
    const auto n = static_cast<std::size_t>(numero);
    if (!presenti.qualcuno(numero)) {
        coppia.errore =
            riga_di_errore(cartella, "nessuna coppia con il numero " + numero_in_quattro_cifre(numero));
        return coppia;
    }
    if (!presenti.schema[n]) {
        coppia.errore = riga_di_errore(nome_del_file(cartella, Ruolo::soluzione, numero),
                                       "manca lo schema " + nome_del_file(cartella, Ruolo::schema, numero));
        return coppia;
    }
    if (!presenti.soluzione[n]) {
        coppia.errore =
            riga_di_errore(nome_del_file(cartella, Ruolo::schema, numero),
                           "manca la soluzione " + nome_del_file(cartella, Ruolo::soluzione, numero));
        return coppia;
    }
    coppia.schema = aperta.leggi_inizio(nome_nella_cartella(Ruolo::schema, numero));
    if (letto(coppia.schema))
        coppia.soluzione = aperta.leggi_inizio(nome_nella_cartella(Ruolo::soluzione, numero));
    return coppia;
}

// The grid in a pair's file as it was read, or nothing after its line on
// standard error.
std::optional<Griglia> griglia_del_file(const InizioDelFile& inizio, const std::string& cartella, Ruolo ruolo,
                                        int numero)
{
    const auto segnala_qui = [&](std::string_view difetto) {
        segnala(nome_del_file(cartella, ruolo, numero), difetto);
    };
    if (inizio.collegamento_rotto) {
        segnala_qui("e' un collegamento a un file che non esiste");
        return std::nullopt;
    }
    if (inizio.errore) {
        segnala_qui(motivo(inizio.errore).testo());
        return std::nullopt;
    }
    if (!inizio.regolare) {
        segnala_qui(inizio.cartella ? "e' una cartella, non un file" : "non e' un file normale");
        return std::nullopt;
    }
    const GrigliaLetta letta = griglia_da_sdk(inizio.byte(), ruolo);
    if (!letta.difetto.empty()) {
        segnala_qui(letta.difetto);
        return std::nullopt;
    }
    return letta.griglia;
}

// The pair read, rated and checked; or nothing, after its line on standard
// error. The checks count solutions in the engine's one working grid, so
// they run in one thread alone.
std::optional<SchemaDaStampare> giudica_coppia(const std::string& cartella, const CoppiaLetta& coppia)
{
    if (!coppia.errore.empty()) {
        scrivi(coppia.errore, stderr);
        return std::nullopt;
    }
    const auto schema = griglia_del_file(coppia.schema, cartella, Ruolo::schema, coppia.numero);
    if (!schema)
        return std::nullopt;
    const auto soluzione = griglia_del_file(coppia.soluzione, cartella, Ruolo::soluzione, coppia.numero);
    if (!soluzione)
        return std::nullopt;
    const Livello livello_dello_schema = livello(*schema);
    if (const auto difetto = difetto_della_coppia(*schema, *soluzione, livello_dello_schema)) {
        segnala(nome_del_file(cartella, difetto->ruolo, coppia.numero), difetto->testo);
        return std::nullopt;
    }
    return SchemaDaStampare{coppia.numero, *schema, *soluzione, livello_dello_schema};
}

int elenca(const Opzioni& opzioni, Uscita& uscita)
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
    // Every number that has a file, in ascending order; or those asked for,
    // in the order given, each an error without its pair.
    std::vector<int> numeri = opzioni.numeri;
    if (numeri.empty())
        for (int numero = 0; numero < numeri_di_coppia; ++numero)
            if (presenti.qualcuno(numero))
                numeri.push_back(numero);

    const CartellaAperta aperta(opzioni.cartella);
    bool tutte_buone = true;
    std::vector<SchemaDaStampare> da_stampare;
    leggendo_avanti(
        std::span<const int>(numeri),
        [&](int numero) { return leggi_coppia(aperta, opzioni.cartella, presenti, numero); },
        [&](const CoppiaLetta& letta) {
            const auto coppia = giudica_coppia(opzioni.cartella, letta);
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
            std::string riga =
                riga_di_elenco(coppia->numero, coppia->schema, coppia->soluzione, coppia->livello);
            riga += '\n';
            uscita.scrivi(riga);
        });
    if (opzioni.html)
        uscita.scrivi(pagina_html(da_stampare));
    if (!uscita.chiudi())
        return 1;
    return tutte_buone ? 0 : 1;
}

} // namespace

int leggisudoku(std::span<const std::string_view> argomenti)
{
    const RigaDiComando riga = leggi_riga_di_comando(argomenti);
    Uscita uscita;
    switch (riga.richiesta) {
    case Richiesta::aiuto:
        uscita.scrivi(testo_di_aiuto);
        return uscita.chiudi() ? 0 : 1;
    case Richiesta::versione:
        uscita.scrivi("leggisudoku 1.0\n");
        return uscita.chiudi() ? 0 : 1;
    case Richiesta::uso_sbagliato:
        scrivi(riga_di_uso, stderr);
        scrivi("\n", stderr);
        return 2;
    case Richiesta::coppie:
        break;
    }
    return elenca(riga.opzioni, uscita);
}
