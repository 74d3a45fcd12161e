#include "files/puzzle_files.h"

#include <bitset>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "files/durable.h"
#include "files/error_reasons.h"

namespace fs = std::filesystem;

namespace {

constexpr int quanti_numeri = 10000;

fs::path nome_numerato(const fs::path& cartella, std::string_view tipo, int numero)
{
    std::string nome(tipo);
    for (int peso = 1000; peso > 0; peso /= 10)
        nome += static_cast<char>('0' + numero / peso % 10);
    nome += ".sdk";
    return cartella / nome;
}

// What a failed C stream call left in errno. Not every C library sets errno
// for a failed write, and "success" must never be the reason given.
std::error_code errore_di_stdio(int numero_errore)
{
    if (numero_errore != 0)
        return {numero_errore, std::generic_category()};
    return std::make_error_code(std::errc::io_error);
}

// Anything at all under this name: a file, a directory, a link even if it
// leads nowhere. Asked after a create fails, so that a name that is taken is
// told from a real failure without relying on how each platform spells
// "exists" in its error codes.
bool occupato(const fs::path& nome)
{
    std::error_code ignorato;
    return fs::exists(fs::symlink_status(nome, ignorato));
}

// The number of a puzzle name, gameNNNN.sdk, or -1 for any other name.
int numero_di_schema(std::string_view nome)
{
    constexpr std::string_view prima = "game";
    constexpr std::string_view dopo = ".sdk";
    if (nome.size() != prima.size() + 4 + dopo.size() || !nome.starts_with(prima) || !nome.ends_with(dopo))
        return -1;
    int numero = 0;
    for (const char c : nome.substr(prima.size(), 4)) {
        if (c < '0' || c > '9')
            return -1;
        numero = numero * 10 + (c - '0');
    }
    return numero;
}

// The numbers whose puzzle name stands in `cartella`, from one reading of
// it: with thousands of puzzles stored, asking for each name in turn would
// cost a run more than all the rest. Only a hint: a name made since is
// found when the claim of its number fails, and a directory that cannot be
// read leaves every number to be claimed in turn.
std::bitset<quanti_numeri> schemi_presenti(const fs::path& cartella)
{
    std::bitset<quanti_numeri> presenti;
    const bool letta = leggi_nomi(cartella, [&presenti](std::string_view nome) {
        if (const int numero = numero_di_schema(nome); numero >= 0)
            presenti.set(static_cast<std::size_t>(numero));
    });
    // Read only in part, it may have missed a name that stands there.
    if (!letta)
        presenti.reset();
    return presenti;
}

// The errors of a file system that has no hard links, such as FAT or exFAT.
bool senza_collegamenti(const std::error_code& errore)
{
    return errore == std::errc::operation_not_permitted || errore == std::errc::operation_not_supported
           || errore == std::errc::not_supported || errore == std::errc::function_not_supported;
}

// Gives the finished file at `provvisorio` the name `nome`, only if nothing
// has that name yet: false with no error when the name is taken, false with
// the error when it could not be given.
bool prendi_nome(const fs::path& provvisorio, const fs::path& nome, std::error_code& errore)
{
    // A hard link gives the file its name only if the name is free, and
    // never follows a link planted there: the number is taken by exactly one
    // run, whatever runs beside it.
    fs::create_hard_link(provvisorio, nome, errore);
    if (!errore)
        return true;
    if (occupato(nome)) {
        errore.clear();
        return false;
    }
    if (!senza_collegamenti(errore))
        return false;
    // Without hard links, an exclusive create takes the name just as surely,
    // and the finished file is then moved onto it. Only here can a run
    // stopped at the wrong moment leave a puzzle name with an empty file.
    errno = 0;
    std::FILE* segnaposto = std::fopen(nome.string().c_str(), "wbx");
    if (segnaposto == nullptr) {
        errore = errore_di_stdio(errno);
        if (occupato(nome))
            errore.clear();
        return false;
    }
    std::fclose(segnaposto);
    fs::rename(provvisorio, nome, errore);
    if (errore) {
        std::error_code ignorato;
        fs::remove(nome, ignorato);
        return false;
    }
    return true;
}

// Takes the name `nome` from the puzzle file again, when its solution could
// not follow: a puzzle must not keep a number without its solution. Where
// the file was moved there rather than linked (no hard links), it is moved
// back, so that another number can take it; false when it could not be.
bool restituisci_nome(const fs::path& provvisorio, const fs::path& nome)
{
    std::error_code errore;
    if (occupato(provvisorio)) {
        fs::remove(nome, errore);
        return true;
    }
    fs::rename(nome, provvisorio, errore);
    if (!errore)
        return true;
    fs::remove(nome, errore);
    return false;
}

// A directory of this run's own inside `cartella`, where both files are
// written in full before they take their names: a run that is stopped
// halfway leaves only this behind, under a name that no puzzle file has.
// Being in `cartella` itself, the files can take their names by a link and a
// rename, which do not cross from one file system to another.
class CartellaProvvisoria {
public:
    explicit CartellaProvvisoria(const fs::path& cartella)
    {
        // Creating a directory is exclusive everywhere: only one run can make
        // a name, and nothing planted under it is used. Runs going on beside
        // this one, and any stopped halfway, hold the names it passes over.
        for (int numero = 0; numero < quanti_numeri; ++numero) {
            // Every name is made before the directory: once it exists nothing
            // may throw (running out of memory, say) until this object holds
            // it, or nothing would remove it.
            fs::path candidata = cartella / (".creasudoku-" + std::to_string(numero));
            fs::path file_dello_schema = candidata / "schema.tmp";
            fs::path file_della_soluzione = candidata / "soluzione.tmp";
            if (fs::create_directory(candidata, errore_)) {
                static_assert(std::is_nothrow_move_assignable_v<fs::path>);
                errore_.clear();
                percorso_ = std::move(candidata);
                schema_ = std::move(file_dello_schema);
                soluzione_ = std::move(file_della_soluzione);
                return;
            }
            // Taken; the run that holds it may have finished and removed it
            // in the meantime, so "exists" is enough to go on.
            if (!errore_ || errore_ == std::errc::file_exists || occupato(candidata))
                continue;
            return;
        }
        errore_ = std::make_error_code(std::errc::file_exists);
    }

    ~CartellaProvvisoria() { elimina(); }

    // The puzzle file keeps its own link and the solution was moved out, so
    // this removes nothing but what is provisional. Nothing but the two files
    // is ever put in the directory, so they are removed by name, which spares
    // reading it.
    void elimina()
    {
        if (percorso_.empty())
            return;
        std::error_code ignorato;
        fs::remove(schema_, ignorato);
        fs::remove(soluzione_, ignorato);
        fs::remove(percorso_, ignorato);
        percorso_.clear();
    }

    CartellaProvvisoria(const CartellaProvvisoria&) = delete;
    CartellaProvvisoria& operator=(const CartellaProvvisoria&) = delete;
    CartellaProvvisoria(CartellaProvvisoria&&) = delete;
    CartellaProvvisoria& operator=(CartellaProvvisoria&&) = delete;

    [[nodiscard]] const std::error_code& errore() const { return errore_; }
    // Where the puzzle file and the solution file are written.
    [[nodiscard]] const fs::path& schema() const { return schema_; }
    [[nodiscard]] const fs::path& soluzione() const { return soluzione_; }

private:
    fs::path percorso_;
    fs::path schema_;
    fs::path soluzione_;
    std::error_code errore_;
};

} // namespace

fs::path nome_schema(const fs::path& cartella, int numero) { return nome_numerato(cartella, "game", numero); }

fs::path nome_soluzione(const fs::path& cartella, int numero)
{
    return nome_numerato(cartella, "solu", numero);
}

EsitoSalvataggio salva_coppia(const fs::path& cartella, const Griglia& schema, const Griglia& soluzione)
{
    // A signal that would end the run waits for the save to be over: the
    // pair is then whole or absent, and nothing provisional is left. The
    // hold is taken first and let go last, after every object below is gone.
    const SegnaliTrattenuti trattenuti;
    const std::string non_salvato = "Schema non salvato: ";
    EsitoSalvataggio esito;

    std::error_code errore;
    const bool cartella_creata = fs::create_directories(cartella, errore);
    if (errore) {
        esito.errore =
            non_salvato + "impossibile creare la cartella " + cartella.string() + ": " + motivo(errore);
        return esito;
    }
    // Made now, so that nothing is left to fail but the system's calls once
    // the pair has its names.
    const fs::path sopra = cartella.has_parent_path() ? cartella.parent_path() : fs::path(".");

    // Both files reach the disk in full before either takes its name, so
    // that a power cut cannot leave a name with less than its 215 bytes.
    CartellaProvvisoria provvisoria(cartella);
    const fs::path& schema_provvisorio = provvisoria.schema();
    const fs::path& soluzione_provvisoria = provvisoria.soluzione();
    errore = provvisoria.errore();
    if (!errore)
        errore = scrivi_su_disco(schema_provvisorio, contenuto_sdk(schema).testo());
    if (!errore)
        errore = scrivi_su_disco(soluzione_provvisoria, contenuto_sdk(soluzione).testo());
    if (errore) {
        esito.errore =
            non_salvato + "impossibile scrivere nella cartella " + cartella.string() + ": " + motivo(errore);
        return esito;
    }

    const std::bitset<quanti_numeri> presenti = schemi_presenti(cartella);
    for (int numero = 0; numero < quanti_numeri && esito.numero < 0; ++numero) {
        if (presenti.test(static_cast<std::size_t>(numero)))
            continue;
        // Both names are made before the number is taken: from the claim to
        // the rename nothing may fail but the calls themselves.
        const fs::path nome = nome_schema(cartella, numero);
        const fs::path nome_della_soluzione = nome_soluzione(cartella, numero);
        if (!prendi_nome(schema_provvisorio, nome, errore)) {
            if (!errore)
                continue;
            esito.errore = non_salvato + "impossibile creare " + nome.string() + ": " + motivo(errore);
            return esito;
        }
        // A rename replaces a lone solution file, or a link in its place,
        // as a whole: nothing is written through the old name.
        fs::rename(soluzione_provvisoria, nome_della_soluzione, errore);
        if (!errore) {
            esito.numero = numero;
            break;
        }
        const bool restituito = restituisci_nome(schema_provvisorio, nome);
        // A directory under the solution name is not replaced by a file:
        // that number can never hold a pair, and the next one is tried.
        std::error_code ignorato;
        if (restituito && fs::is_directory(fs::symlink_status(nome_della_soluzione, ignorato)))
            continue;
        esito.errore =
            non_salvato + "impossibile creare " + nome_della_soluzione.string() + ": " + motivo(errore);
        return esito;
    }
    if (esito.numero < 0) {
        esito.errore = non_salvato + "i file da " + nome_schema(cartella, 0).string() + " a "
                       + nome_schema(cartella, quanti_numeri - 1).string() + " sono tutti presenti";
        return esito;
    }

    // The new names, and the provisional directory gone, reach the disk
    // before the run says the pair is stored. Once both names are given the
    // pair is whole, and stays: if the names may not be on the disk yet, the
    // run says so, but to remove them would lose the lone solution file the
    // new one replaced, and gain nothing.
    provvisoria.elimina();
    errore = registra_nomi(cartella);
    bool sopra_non_registrata = false;
    // A directory made by this run has its own name in the one above it,
    // which must reach the disk as well, or the pair could vanish with it.
    if (!errore && cartella_creata) {
        errore = registra_nomi(sopra);
        sopra_non_registrata = static_cast<bool>(errore);
    }
    if (errore) {
        std::string non_registrata = "la cartella " + cartella.string();
        if (sopra_non_registrata)
            non_registrata =
                cartella.has_parent_path() ? "la cartella " + sopra.string() : "la cartella di lavoro";
        esito.errore = "Schema salvato in " + nome_schema(cartella, esito.numero).string() + " e "
                       + nome_soluzione(cartella, esito.numero).string()
                       + ", ma forse non ancora sul disco: impossibile scrivere sul disco " + non_registrata
                       + ": " + motivo(errore);
    }
    return esito;
}

int salva_sudoku()
{
    const EsitoSalvataggio esito = salva_coppia("data", originale, completo);
    if (esito.errore.empty())
        return 1;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", esito.errore.c_str());
    return 0;
}
