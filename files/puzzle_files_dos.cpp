// The puzzle pair on DOS, as sound as FAT allows, with DOS's own calls
// (there is no std::filesystem here).
//
// Both files are written in full under temporary names in data\, each
// committed to the disk and closed, before either takes its name. The
// puzzle takes its name by a rename, which DOS refuses when the name exists,
// so a number goes to one run only, even on a shared network drive; the
// solution then takes its own, in place of a lone old solution. On failure
// no puzzle name is left, and nothing else is ever changed.
#include <array>
#include <bitset>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "files/error_reasons.h"
#include "files/error_texts.h"
#include "files/fixed_text.h"
#include "files/puzzle_files.h"

namespace {

constexpr int quanti_numeri = 10000;
constexpr const char* cartella = "data";

// A path of the program: data\ and an 8.3 name, ended by a zero byte.
using Percorso = std::array<char, 32>;

// One line of text, built in place: the heap of the DOS build is small.
using Riga = TestoFisso<192>;

Percorso nome_numerato(const char* tipo, int numero)
{
    Percorso nome{};
    std::size_t n = 0;
    for (const char* c = cartella; *c != '\0'; ++c)
        nome[n++] = *c;
    nome[n++] = '\\';
    for (const char* c = tipo; *c != '\0'; ++c)
        nome[n++] = *c;
    for (int peso = 1000; peso > 0; peso /= 10)
        nome[n++] = static_cast<char>('0' + numero / peso % 10);
    for (const char* c = ".sdk"; *c != '\0'; ++c)
        nome[n++] = *c;
    return nome;
}

// The reason of the last failed call.
const char* motivo() { return motivo_di_errno(dos::errore_esteso()); }

// The attributes of what stands under a name, or -1 when nothing does.
int attributi(const char* nome)
{
    dos::Registri r;
    r.ax = 0x4300;
    r.dx = dos::indirizzo(nome);
    r = dos::int21(r);
    return r.riporto ? -1 : r.cx;
}

constexpr int attributo_cartella = 0x10;

bool elimina(const char* nome)
{
    dos::Registri r;
    r.ax = 0x4100;
    r.dx = dos::indirizzo(nome);
    return !dos::int21(r).riporto;
}

bool rinomina(const char* vecchio, const char* nuovo)
{
    dos::Registri r;
    r.ax = 0x5600;
    r.dx = dos::indirizzo(vecchio);
    r.di = dos::indirizzo(nuovo); // in ES, which is DS
    return !dos::int21(r).riporto;
}

// Ctrl-C and Ctrl-Break wait while one lives. DOS acts on them (through
// int 23h, whose handler ends the run) at its console calls, and with BREAK
// ON at every call; the save makes no console call, so with BREAK OFF for
// its length the key waits in the keyboard's buffer, and DOS acts on it at
// the first console call after the save.
class CtrlCTrattenuto {
public:
    CtrlCTrattenuto()
    {
        dos::Registri r;
        r.ax = 0x3300;
        break_on_ = (dos::int21(r).dx & 0xFF) != 0;
        imposta(false);
    }
    ~CtrlCTrattenuto() { imposta(break_on_); }
    CtrlCTrattenuto(const CtrlCTrattenuto&) = delete;
    CtrlCTrattenuto& operator=(const CtrlCTrattenuto&) = delete;
    CtrlCTrattenuto(CtrlCTrattenuto&&) = delete;
    CtrlCTrattenuto& operator=(CtrlCTrattenuto&&) = delete;

private:
    static void imposta(bool acceso)
    {
        dos::Registri r;
        r.ax = 0x3301;
        r.dx = acceso ? 1 : 0;
        dos::int21(r);
    }

    bool break_on_ = false;
};

// A file of this run under a unique temporary name in data\ (AH=5Ah makes
// the name), removed again unless it has been given a name of its own.
class FileProvvisorio {
public:
    FileProvvisorio() = default;
    ~FileProvvisorio()
    {
        if (proprio_)
            elimina(nome_.data());
    }
    FileProvvisorio(const FileProvvisorio&) = delete;
    FileProvvisorio& operator=(const FileProvvisorio&) = delete;
    FileProvvisorio(FileProvvisorio&&) = delete;
    FileProvvisorio& operator=(FileProvvisorio&&) = delete;

    // Creates the file, writes the bytes, commits them to the disk (AH=68h,
    // DOS 3.3) and closes it: 0, or DOS's code for what failed.
    int scrivi(std::string_view byte)
    {
        std::memcpy(nome_.data(), cartella, std::strlen(cartella));
        nome_[std::strlen(cartella)] = '\\';
        dos::Registri r;
        r.ax = 0x5A00;
        r.cx = 0;
        r.dx = dos::indirizzo(nome_.data());
        r = dos::int21(r);
        if (r.riporto)
            return dos::errore_esteso();
        proprio_ = true;
        const std::uint16_t handle = r.ax;
        int errore = 0;
        const int scritti = dos::scrivi(handle, byte.data(), static_cast<std::uint16_t>(byte.size()));
        if (scritti != static_cast<int>(byte.size()))
            errore = scritti < 0 ? errno : dos::errore_disco_pieno; // short: the disk is full
        r = {};
        r.ax = 0x6800;
        r.bx = handle;
        if (errore == 0 && dos::int21(r).riporto)
            errore = dos::errore_esteso();
        r = {};
        r.ax = 0x3E00;
        r.bx = handle;
        if (dos::int21(r).riporto && errore == 0)
            errore = dos::errore_esteso();
        return errore;
    }

    [[nodiscard]] const char* nome() const { return nome_.data(); }
    // The file has been given a name of its own, or had it taken back.
    void rinominato() { proprio_ = false; }
    void restituito() { proprio_ = true; }

private:
    Percorso nome_{};
    bool proprio_ = false;
};

// The numbers whose puzzle name stands in data\, from one directory search:
// only a hint, as a name made since is found when its claim fails.
std::bitset<quanti_numeri> schemi_presenti()
{
    std::bitset<quanti_numeri> presenti;
    // DOS's find calls write what they find into the transfer area.
    std::array<unsigned char, 128> area{};
    dos::Registri r;
    r.ax = 0x1A00;
    r.dx = dos::indirizzo(area.data());
    dos::int21(r);
    const Percorso modello = nome_numerato("game", 0);
    Percorso domanda = modello;
    std::memcpy(domanda.data() + std::strlen(cartella) + 5, "????", 4);
    r = {};
    r.ax = 0x4E00;
    r.cx = 0x16; // hidden, system and directories too: each holds its name
    r.dx = dos::indirizzo(domanda.data());
    for (r = dos::int21(r); !r.riporto; r = dos::int21(r)) {
        // An 8.3 name, GAMENNNN.SDK as DOS gives it back.
        const auto* nome = reinterpret_cast<const char*>(area.data() + 0x1E);
        int numero = 0;
        bool cifre = std::strlen(nome) == 12;
        for (int i = 4; cifre && i < 8; ++i) {
            cifre = nome[i] >= '0' && nome[i] <= '9';
            numero = numero * 10 + (nome[i] - '0');
        }
        if (cifre)
            presenti[static_cast<std::size_t>(numero)] = true;
        r = {};
        r.ax = 0x4F00;
    }
    return presenti;
}

// Makes data\ when it is missing: nullptr, or the reason there is none to
// be had. A file in its place reads as on the other platforms.
const char* prepara_cartella()
{
    dos::Registri r;
    r.ax = 0x3900;
    r.dx = dos::indirizzo(cartella);
    if (!dos::int21(r).riporto)
        return nullptr;
    const int codice = dos::errore_esteso();
    const int trovato = attributi(cartella);
    if (trovato < 0)
        return motivo_di_errno(codice);
    return (trovato & attributo_cartella) != 0 ? nullptr : motivi_italiani::non_cartella;
}

bool salva(Riga& errore)
{
    const CtrlCTrattenuto trattenuto;
    errore << "Schema non salvato: ";
    if (const char* perche = prepara_cartella()) {
        errore << "impossibile creare la cartella " << cartella << ": " << perche;
        return false;
    }
    FileProvvisorio schema;
    FileProvvisorio soluzione;
    int codice = schema.scrivi(contenuto_sdk(originale).testo());
    if (codice == 0)
        codice = soluzione.scrivi(contenuto_sdk(completo).testo());
    if (codice != 0) {
        errore << "impossibile scrivere nella cartella " << cartella << ": " << motivo_di_errno(codice);
        return false;
    }

    const std::bitset<quanti_numeri> presenti = schemi_presenti();
    for (int numero = 0; numero < quanti_numeri; ++numero) {
        if (presenti[static_cast<std::size_t>(numero)])
            continue;
        const Percorso nome = nome_numerato("game", numero);
        const Percorso nome_della_soluzione = nome_numerato("solu", numero);
        // A directory under the solution name is not replaced by a file:
        // that number can never hold a pair.
        const int sotto_la_soluzione = attributi(nome_della_soluzione.data());
        if (sotto_la_soluzione >= 0 && (sotto_la_soluzione & attributo_cartella) != 0)
            continue;
        if (!rinomina(schema.nome(), nome.data())) {
            if (attributi(nome.data()) >= 0)
                continue; // taken since the search
            errore << "impossibile creare " << nome.data() << ": " << motivo();
            return false;
        }
        schema.rinominato();
        // A lone old solution gives way; the new one takes its name.
        const bool libero =
            elimina(nome_della_soluzione.data()) || dos::errore_esteso() == dos::errore_non_trovato;
        if (!libero || !rinomina(soluzione.nome(), nome_della_soluzione.data())) {
            const char* perche = motivo();
            // The puzzle must not keep a number without its solution.
            if (rinomina(nome.data(), schema.nome()))
                schema.restituito();
            else
                elimina(nome.data());
            errore << "impossibile creare " << nome_della_soluzione.data() << ": " << perche;
            return false;
        }
        soluzione.rinominato();
        // DOS's buffers to the disk, the new names with them.
        dos::Registri r;
        r.ax = 0x0D00;
        dos::int21(r);
        return true;
    }
    errore << "i file da " << nome_numerato("game", 0).data() << " a "
           << nome_numerato("game", quanti_numeri - 1).data() << " sono tutti presenti";
    return false;
}

} // namespace

int salva_sudoku()
{
    Riga errore;
    if (salva(errore))
        return 1;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", errore.c_str());
    return 0;
}
