#include "files/puzzle_files.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "files/durable.h"
#include "files/error_reasons.h"

namespace {

constexpr int quanti_numeri = 10000;

// The most a save's paths add to the directory's own: the provisional
// directory of the highest number, a separator each side, and the longer
// name of a file in it.
std::size_t in_coda_piu_lunga()
{
    const NomiProvvisori& nomi = nomi_provvisori;
    return 1 + nomi.cartella.size() + 4 + 1 + std::max(nomi.schema.size(), nomi.soluzione.size());
}

bool separa(char c) { return c == '/' || c == separatore; }

// `nome` inside the directory `percorso` holds, as fs::path's operator/
// joins them: with a separator between, unless one ends it already.
void aggiungi_nome(Percorso& percorso, std::string_view nome)
{
    if (!percorso.vuoto() && !separa(percorso.testo().back()))
        percorso << separatore;
    percorso << nome;
}

Percorso nome_numerato(std::string_view cartella, std::string_view tipo, int numero)
{
    Percorso nome;
    nome << cartella;
    aggiungi_nome(nome, tipo);
    nome << InCifre{numero, 4};
    nome << ".sdk";
    return nome;
}

// The directory that holds `cartella`, named as fs::path's parent_path
// names it; false when the path names none, as "data" names none but the
// working directory.
bool cartella_sopra(std::string_view cartella, Percorso& sopra)
{
    std::size_t fine = cartella.size();
    while (fine > 0 && !separa(cartella[fine - 1]))
        --fine;
    if (fine == 0)
        return false;
    // The separators before the last name go, but for a root's own: "/",
    // or "C:\" on Windows.
    std::size_t lunghezza = fine - 1;
    while (lunghezza > 0 && separa(cartella[lunghezza - 1]))
        --lunghezza;
    if (lunghezza == 0 || cartella[lunghezza - 1] == ':')
        lunghezza = fine;
    sopra << std::string_view(cartella.data(), lunghezza);
    return true;
}

// Anything at all under this name: a file, a directory, a link even if it
// leads nowhere. Asked after a create fails, so that a name that is taken is
// told from a real failure without relying on how each platform spells
// "exists" in its error codes.
bool occupato(const Percorso& nome) { return che_cosa_sta(nome.c_str(), false) != Voce::assente; }

// Makes `cartella`, and any directory above it that is missing, unless it
// is a directory already (or a link to one); `creata` when this call made
// it.
Errore crea_cartelle(const Percorso& cartella, bool& creata)
{
    creata = false;
    const Voce trovata = che_cosa_sta(cartella.c_str(), true);
    if (trovata == Voce::cartella)
        return {};
    if (trovata == Voce::altro)
        return errore_errno(ENOTDIR);
    Errore errore = crea_cartella(cartella.c_str());
    Percorso sopra;
    if (errore.vale(ENOENT) && cartella_sopra(cartella.testo(), sopra)) {
        bool sopra_creata = false;
        if (const Errore di_sopra = crea_cartelle(sopra, sopra_creata))
            return di_sopra;
        errore = crea_cartella(cartella.c_str());
    }
    if (!errore) {
        creata = true;
        return {};
    }
    // Made meanwhile by a run beside this one.
    return che_cosa_sta(cartella.c_str(), true) == Voce::cartella ? Errore{} : errore;
}

using Numeri = std::bitset<quanti_numeri>;

void segna_schema(void* presenti, std::string_view nome)
{
    if (const auto coppia = nome_di_coppia(nome); coppia && coppia->ruolo == Ruolo::schema)
        (*static_cast<Numeri*>(presenti))[static_cast<std::size_t>(coppia->numero)] = true;
}

// The numbers whose puzzle name stands in `cartella`, from one reading of
// it: with thousands of puzzles stored, asking for each name in turn would
// cost a run more than all the rest. Only a hint: a name made since is
// found when the claim of its number fails, and a directory that cannot be
// read leaves every number to be claimed in turn.
Numeri schemi_presenti(const Percorso& cartella)
{
    Numeri presenti;
    // Read only in part, it may have missed a name that stands there.
    if (!leggi_nomi(cartella.c_str(), segna_schema, &presenti))
        presenti.reset();
    return presenti;
}

// The errors of a file system that has no hard links, such as FAT or exFAT.
bool senza_collegamenti(const Errore& errore)
{
    return errore.vale(EPERM) || errore.vale(EOPNOTSUPP) || errore.vale(ENOTSUP) || errore.vale(ENOSYS);
}

// Gives the finished file at `provvisorio` the name `nome`, only if nothing
// has that name yet: false with no error when the name is taken, false with
// the error when it could not be given.
bool prendi_nome(const Percorso& provvisorio, const Percorso& nome, Errore& errore)
{
    // Where a rename refuses a name that is taken (DOS), it takes the name
    // for one run only, and the finished file is moved onto it.
    if (rinomina_esclusiva) {
        errore = sposta_se_libero(provvisorio.c_str(), nome.c_str());
        if (!errore)
            return true;
        if (occupato(nome))
            errore = {};
        return false;
    }
    // A hard link gives the file its name only if the name is free, and
    // never follows a link planted there: the number is taken by exactly one
    // run, whatever runs beside it.
    errore = collega(provvisorio.c_str(), nome.c_str());
    if (!errore)
        return true;
    if (occupato(nome)) {
        errore = {};
        return false;
    }
    if (!senza_collegamenti(errore))
        return false;
    // Without hard links, an exclusive create takes the name,
    // and the finished file is then moved onto it. Only here can a run
    // stopped at the wrong moment leave a puzzle name with an empty file.
    errore = crea_file_vuoto(nome.c_str());
    if (errore) {
        if (occupato(nome))
            errore = {};
        return false;
    }
    errore = rinomina(provvisorio.c_str(), nome.c_str());
    if (errore) {
        elimina_file(nome.c_str());
        return false;
    }
    return true;
}

// Takes the name `nome` from the puzzle file again, when its solution could
// not follow: a puzzle must not keep a number without its solution. Where
// the file was moved there rather than linked (no hard links), it is moved
// back, so that another number can take it; false when it could not be.
bool restituisci_nome(const Percorso& provvisorio, const Percorso& nome)
{
    if (occupato(provvisorio)) {
        elimina_file(nome.c_str());
        return true;
    }
    if (!rinomina(nome.c_str(), provvisorio.c_str()))
        return true;
    elimina_file(nome.c_str());
    return false;
}

// A directory of this run's own inside `cartella`, where both files are
// written in full before they take their names: a run that is stopped
// halfway leaves only this behind, under a name that no puzzle file has.
// Being in `cartella` itself, the files can take their names by a link and a
// rename, which do not cross from one file system to another.
class CartellaProvvisoria {
public:
    explicit CartellaProvvisoria(const Percorso& cartella)
    {
        // Creating a directory is exclusive everywhere: only one run can make
        // a name, and nothing planted under it is used. Runs going on beside
        // this one, and any stopped halfway, hold the names it passes over.
        for (int numero = 0; numero < quanti_numeri; ++numero) {
            const Percorso candidata = nome_provvisorio(cartella, numero);
            errore_ = crea_cartella(candidata.c_str());
            if (!errore_) {
                percorso_ = candidata;
                schema_ = candidata;
                aggiungi_nome(schema_, nomi_provvisori.schema);
                soluzione_ = candidata;
                aggiungi_nome(soluzione_, nomi_provvisori.soluzione);
                return;
            }
            // Taken; the run that holds it may have finished and removed it
            // in the meantime, so "exists" is enough to go on.
            if (errore_.vale(EEXIST) || occupato(candidata))
                continue;
            return;
        }
        tutti_occupati_ = true;
    }

    // The name of the provisional directory of `numero` in `cartella`.
    static Percorso nome_provvisorio(const Percorso& cartella, int numero)
    {
        Percorso nome = cartella;
        aggiungi_nome(nome, nomi_provvisori.cartella);
        nome << InCifre{numero};
        return nome;
    }

    ~CartellaProvvisoria() { elimina(); }

    // The solution file has its name now, and is no longer in the directory.
    void soluzione_spostata() { soluzione_spostata_ = true; }

    // The puzzle file keeps its own link (or was moved out, where its name
    // was taken by a move) and the solution was moved out, so this removes
    // nothing but what is provisional. Nothing but the two files is ever put
    // in the directory, so they are removed by name, which spares reading it.
    void elimina()
    {
        if (percorso_.vuoto())
            return;
        elimina_file(schema_.c_str());
        if (!soluzione_spostata_)
            elimina_file(soluzione_.c_str());
        elimina_cartella(percorso_.c_str());
        percorso_.accorcia(0);
    }

    CartellaProvvisoria(const CartellaProvvisoria&) = delete;
    CartellaProvvisoria& operator=(const CartellaProvvisoria&) = delete;
    CartellaProvvisoria(CartellaProvvisoria&&) = delete;
    CartellaProvvisoria& operator=(CartellaProvvisoria&&) = delete;

    [[nodiscard]] const Errore& errore() const { return errore_; }
    // Every name it might have had is taken, which no error of the system
    // says: the directories that stopped runs left, or anything else.
    [[nodiscard]] bool tutti_occupati() const { return tutti_occupati_; }
    // Where the puzzle file and the solution file are written.
    [[nodiscard]] const Percorso& schema() const { return schema_; }
    [[nodiscard]] const Percorso& soluzione() const { return soluzione_; }

private:
    Percorso percorso_;
    Percorso schema_;
    Percorso soluzione_;
    bool soluzione_spostata_ = false;
    bool tutti_occupati_ = false;
    Errore errore_;
};

} // namespace

Percorso nome_schema(std::string_view cartella, int numero)
{
    return nome_numerato(cartella, "game", numero);
}

Percorso nome_soluzione(std::string_view cartella, int numero)
{
    return nome_numerato(cartella, "solu", numero);
}

EsitoSalvataggio salva_coppia(std::string_view cartella, const Griglia& schema, const Griglia& soluzione)
{
    // A signal that would end the run waits for the save to be over: the
    // pair is then whole or absent, and nothing provisional is left. The
    // hold is taken first and let go last, after every object below is gone.
    const SegnaliTrattenuti trattenuti;
    constexpr std::string_view non_salvato = "Schema non salvato: ";
    EsitoSalvataggio esito;
    RigaDiErrore& riga = esito.errore;

    // Every path of the save fits, or none is made: a name cut short would
    // be another name.
    const bool troppo_lungo = cartella.size() + in_coda_piu_lunga() > lunghezza_massima_percorso;
    Percorso data;
    data << cartella;
    bool cartella_creata = false;
    Errore errore = troppo_lungo ? errore_errno(ENAMETOOLONG) : crea_cartelle(data, cartella_creata);
    if (errore) {
        riga << non_salvato << "impossibile creare la cartella " << cartella << ": "
             << motivo(errore).testo();
        return esito;
    }
    Percorso sopra;
    const bool sopra_nominata = cartella_sopra(cartella, sopra);
    if (!sopra_nominata)
        sopra << ".";

    // Both files reach the disk in full before either takes its name, so
    // that a power cut cannot leave a name with less than its 215 bytes.
    CartellaProvvisoria provvisoria(data);
    const Percorso& schema_provvisorio = provvisoria.schema();
    const Percorso& soluzione_provvisoria = provvisoria.soluzione();
    if (provvisoria.tutti_occupati()) {
        riga << non_salvato << "i nomi provvisori da "
             << CartellaProvvisoria::nome_provvisorio(data, 0).testo() << " a "
             << CartellaProvvisoria::nome_provvisorio(data, quanti_numeri - 1).testo()
             << " sono tutti occupati";
        return esito;
    }
    errore = provvisoria.errore();
    if (!errore)
        errore = scrivi_su_disco(schema_provvisorio.c_str(), contenuto_sdk(schema).testo());
    if (!errore)
        errore = scrivi_su_disco(soluzione_provvisoria.c_str(), contenuto_sdk(soluzione).testo());
    if (errore) {
        riga << non_salvato << "impossibile scrivere nella cartella " << cartella << ": "
             << motivo(errore).testo();
        return esito;
    }

    // A directory this run has just made held nothing when it was made, so
    // there is nothing to read: what runs beside it have put there since is
    // found when a claim fails, as a name made after a reading would be.
    const Numeri presenti = cartella_creata ? Numeri{} : schemi_presenti(data);
    for (int numero = 0; numero < quanti_numeri && esito.numero < 0; ++numero) {
        if (presenti[static_cast<std::size_t>(numero)])
            continue;
        const Percorso nome = nome_schema(cartella, numero);
        const Percorso nome_della_soluzione = nome_soluzione(cartella, numero);
        // A directory under the solution name, which a file never replaces:
        // the number can never hold a pair, and its puzzle name is left
        // untouched, so that no power cut can leave a new puzzle there.
        if (che_cosa_sta(nome_della_soluzione.c_str(), false) == Voce::cartella)
            continue;
        if (!prendi_nome(schema_provvisorio, nome, errore)) {
            if (!errore)
                continue;
            riga << non_salvato << "impossibile creare " << nome.testo() << ": " << motivo(errore).testo();
            return esito;
        }
        // A rename replaces a lone solution file, or a link in its place,
        // as a whole: nothing is written through the old name. On DOS, whose
        // rename refuses a name that is taken, the old file is removed
        // first, and is lost if the move then fails.
        errore = rinomina(soluzione_provvisoria.c_str(), nome_della_soluzione.c_str());
        if (!errore) {
            provvisoria.soluzione_spostata();
            esito.numero = numero;
            break;
        }
        // What the new solution may not replace would refuse every later run
        // too: a directory under the solution name, made since it was asked
        // for, or a lone solution that the system will not let go (a
        // read-only one on DOS, another user's in a sticky directory). That
        // number can never hold a pair, and the next one is tried.
        if (restituisci_nome(schema_provvisorio, nome)) {
            const Voce sotto = che_cosa_sta(nome_della_soluzione.c_str(), false);
            const bool rifiutata = errore.vale(EACCES) || errore.vale(EPERM);
            if (sotto == Voce::cartella || (rifiutata && sotto != Voce::assente))
                continue;
        }
        riga << non_salvato << "impossibile creare " << nome_della_soluzione.testo() << ": "
             << motivo(errore).testo();
        return esito;
    }
    if (esito.numero < 0) {
        riga << non_salvato << "i file da " << nome_schema(cartella, 0).testo() << " a "
             << nome_schema(cartella, quanti_numeri - 1).testo() << " sono tutti presenti";
        return esito;
    }

    // The new names, and the provisional directory gone, reach the disk
    // before the run says the pair is stored. Once both names are given the
    // pair is whole, and stays: if the names may not be on the disk yet, the
    // run says so, but to remove them would lose the lone solution file the
    // new one replaced, and gain nothing.
    provvisoria.elimina();
    errore = registra_nomi(data.c_str());
    bool sopra_non_registrata = false;
    // A directory made by this run has its own name in the one above it,
    // which must reach the disk as well, or the pair could vanish with it.
    if (!errore && cartella_creata) {
        errore = registra_nomi(sopra.c_str());
        sopra_non_registrata = static_cast<bool>(errore);
    }
    if (errore) {
        riga << "Schema salvato in " << nome_schema(cartella, esito.numero).testo() << " e "
             << nome_soluzione(cartella, esito.numero).testo()
             << ", ma forse non ancora sul disco: impossibile scrivere sul disco ";
        if (!sopra_non_registrata)
            riga << "la cartella " << cartella;
        else if (sopra_nominata)
            riga << "la cartella " << sopra.testo();
        else
            riga << "la cartella di lavoro";
        riga << ": " << motivo(errore).testo();
    }
    return esito;
}

int salva_sudoku()
{
    const EsitoSalvataggio esito = salva_coppia("data", originale, completo);
    if (esito.errore.vuoto())
        return 1;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", esito.errore.c_str());
    return 0;
}

std::optional<int> numero_in_cifre(std::string_view testo)
{
    if (testo.empty() || testo.size() > 4)
        return std::nullopt;
    int numero = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9')
            return std::nullopt;
        numero = numero * 10 + (c - '0');
    }
    return numero;
}

std::optional<NomeDiCoppia> nome_di_coppia(std::string_view nome)
{
    constexpr std::string_view estensione = ".sdk";
    if (nome.size() != 12 || !nome.ends_with(estensione))
        return std::nullopt;
    Ruolo ruolo{};
    if (nome.starts_with("game"))
        ruolo = Ruolo::schema;
    else if (nome.starts_with("solu"))
        ruolo = Ruolo::soluzione;
    else
        return std::nullopt;
    // substr would bring in the C++ library's exceptions, which DOS has not.
    const auto numero = numero_in_cifre(std::string_view(nome.data() + 4, 4));
    if (!numero)
        return std::nullopt;
    return NomeDiCoppia{ruolo, *numero};
}
