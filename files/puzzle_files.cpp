#include "files/puzzle_files.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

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

// The system's reason, fit for one line of ASCII on any console: the texts
// of some systems are translated, in a character set the console may not
// share, and end with a line break.
std::string motivo(const std::error_code& errore)
{
    std::string testo;
    for (const char c : errore.message())
        testo += c == '\r' || c == '\n' ? ' ' : c >= 0x20 && c < 0x7F ? c : '?';
    while (!testo.empty() && testo.back() == ' ')
        testo.pop_back();
    return testo;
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

std::error_code scrivi_file(const fs::path& nome, std::string_view byte)
{
    errno = 0;
    std::FILE* file = std::fopen(nome.string().c_str(), "wb");
    if (file == nullptr)
        return errore_di_stdio(errno);
    errno = 0;
    const bool scritto = std::fwrite(byte.data(), 1, byte.size(), file) == byte.size();
    const int errore_scrittura = errno;
    errno = 0;
    const bool chiuso = std::fclose(file) == 0;
    if (!scritto)
        return errore_di_stdio(errore_scrittura);
    if (!chiuso)
        return errore_di_stdio(errno);
    return {};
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
            const fs::path candidata = cartella / (".creasudoku-" + std::to_string(numero));
            if (fs::create_directory(candidata, errore_)) {
                errore_.clear();
                percorso_ = candidata;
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

    ~CartellaProvvisoria()
    {
        // The puzzle file keeps its own link and the solution was moved out,
        // so this removes nothing but what is provisional.
        std::error_code ignorato;
        if (!percorso_.empty())
            fs::remove_all(percorso_, ignorato);
    }

    CartellaProvvisoria(const CartellaProvvisoria&) = delete;
    CartellaProvvisoria& operator=(const CartellaProvvisoria&) = delete;
    CartellaProvvisoria(CartellaProvvisoria&&) = delete;
    CartellaProvvisoria& operator=(CartellaProvvisoria&&) = delete;

    [[nodiscard]] const std::error_code& errore() const { return errore_; }
    [[nodiscard]] const fs::path& percorso() const { return percorso_; }

private:
    fs::path percorso_;
    std::error_code errore_;
};

} // namespace

TestoGriglia contenuto_sdk(const Griglia& griglia) { return impagina(griglia, "\r\n"); }

fs::path nome_schema(const fs::path& cartella, int numero) { return nome_numerato(cartella, "game", numero); }

fs::path nome_soluzione(const fs::path& cartella, int numero)
{
    return nome_numerato(cartella, "solu", numero);
}

EsitoSalvataggio salva_coppia(const fs::path& cartella, const Griglia& schema, const Griglia& soluzione)
{
    const std::string non_salvato = "Schema non salvato: ";
    EsitoSalvataggio esito;

    std::error_code errore;
    fs::create_directories(cartella, errore);
    if (errore) {
        esito.errore =
            non_salvato + "impossibile creare la cartella " + cartella.string() + ": " + motivo(errore);
        return esito;
    }

    const CartellaProvvisoria provvisoria(cartella);
    const fs::path schema_provvisorio = provvisoria.percorso() / "schema.tmp";
    const fs::path soluzione_provvisoria = provvisoria.percorso() / "soluzione.tmp";
    errore = provvisoria.errore();
    if (!errore)
        errore = scrivi_file(schema_provvisorio, contenuto_sdk(schema).testo());
    if (!errore)
        errore = scrivi_file(soluzione_provvisoria, contenuto_sdk(soluzione).testo());
    if (errore) {
        esito.errore =
            non_salvato + "impossibile scrivere nella cartella " + cartella.string() + ": " + motivo(errore);
        return esito;
    }

    for (int numero = 0; numero < quanti_numeri; ++numero) {
        const fs::path nome = nome_schema(cartella, numero);
        if (!prendi_nome(schema_provvisorio, nome, errore)) {
            if (!errore)
                continue;
            esito.errore = non_salvato + "impossibile creare " + nome.string() + ": " + motivo(errore);
            return esito;
        }
        // A rename replaces a lone solution file, or a link in its place,
        // as a whole: nothing is written through the old name.
        const fs::path nome_soluzione_scelto = nome_soluzione(cartella, numero);
        fs::rename(soluzione_provvisoria, nome_soluzione_scelto, errore);
        if (errore) {
            // A puzzle without its solution must not keep the number.
            std::error_code ignorato;
            fs::remove(nome, ignorato);
            esito.errore =
                non_salvato + "impossibile creare " + nome_soluzione_scelto.string() + ": " + motivo(errore);
            return esito;
        }
        esito.numero = numero;
        return esito;
    }
    esito.errore = non_salvato + "i file da " + nome_schema(cartella, 0).string() + " a "
                   + nome_schema(cartella, quanti_numeri - 1).string() + " sono tutti presenti";
    return esito;
}

int salva_sudoku()
{
    const EsitoSalvataggio esito = salva_coppia("data", originale, completo);
    if (esito.numero >= 0)
        return 1;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", esito.errore.c_str());
    return 0;
}
