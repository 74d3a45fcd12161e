#include "files/puzzle_files.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <random>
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

std::uint64_t seme()
{
    auto seme = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    seme ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            * 0x9E3779B97F4A7C15u;
    // Some platforms have no random device, or one that repeats itself from
    // run to run; the clocks then keep runs apart, and the exclusive create
    // below keeps them safe even when two runs draw the same name.
    try {
        std::random_device dispositivo;
        seme ^= static_cast<std::uint64_t>(dispositivo()) << 32 ^ dispositivo();
    } catch (const std::exception&) {
    }
    return seme;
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
        std::mt19937_64 caso(seme());
        constexpr std::string_view cifre = "0123456789abcdef";
        for (int tentativo = 0; tentativo < 100; ++tentativo) {
            std::string nome = ".creasudoku-";
            std::uint64_t estratto = caso();
            for (int i = 0; i < 16; ++i, estratto >>= 4)
                nome += cifre[estratto & 0xF];
            const fs::path candidata = cartella / nome;
            // Creating a directory is exclusive everywhere: only one run
            // can make it, and nothing planted under the name is used.
            if (fs::create_directory(candidata, errore_)) {
                percorso_ = candidata;
                return;
            }
            if (!occupato(candidata)) {
                if (!errore_)
                    errore_ = std::make_error_code(std::errc::io_error);
                return;
            }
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
        // A hard link gives the finished file its name only if nothing has
        // that name yet, and never follows a link planted there: the number
        // is taken by exactly one run, whatever runs beside it.
        const fs::path nome = nome_schema(cartella, numero);
        fs::create_hard_link(schema_provvisorio, nome, errore);
        if (errore) {
            if (occupato(nome))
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
