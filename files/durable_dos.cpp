// A durable save on DOS, as sound as FAT allows, with DOS's own calls
// (int 21h, through dos/dos.h).
//
// DOS has no hard links, and its rename refuses a name that is taken: a
// rename then takes a puzzle name for one run only, even on a shared network
// drive, as a link does elsewhere. Each file is committed to the disk
// (AH=68h) before it is closed, and DOS's buffers, the directories' changes
// among them, are written out (AH=0Dh) once the names are given.
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "dos/dos.h"
#include "files/durable.h"

const char separatore = '\\';

// Names of eight letters and three at most, as DOS takes them.
const NomiProvvisori nomi_provvisori{"crea", "schema.tmp", "solu.tmp"};

namespace {

// DOS's codes for the reasons the save has words of its own for, and for
// those it tells apart (a name taken, a call an older DOS lacks).
constexpr std::array<std::pair<int, int>, 13> come_errno{{
    {0x01, ENOSYS}, // invalid function
    {dos::errore_non_trovato, ENOENT},
    {dos::errore_percorso, ENOENT},
    {0x04, EMFILE},
    {dos::errore_accesso, EACCES},
    {0x08, ENOMEM},
    {0x13, EROFS}, // a write-protected disk
    {0x17, EIO},   // data error (CRC)
    {0x1D, EIO},   // write fault
    {0x1E, EIO},   // read fault
    {0x1F, EIO},   // general failure
    {dos::errore_disco_pieno, ENOSPC},
    {0x50, EEXIST}, // file exists
}};

// The program's own words for DOS's reasons that no errno value stands for,
// and that a save may meet: plain ASCII, as the shared ones are.
constexpr std::array<std::pair<int, const char*>, 5> in_italiano{{
    {0x01, "funzione non supportata"},
    {0x15, "unita non pronta"}, // a floppy drive empty or open
    {0x20, "violazione di condivisione"},
    {0x21, "violazione di blocco"},
    {0x52, "impossibile creare la voce nella cartella"},
}};

constexpr int errore_nessun_altro_file = 0x12;
constexpr int attributo_cartella = 0x10;

// The error of the call that just failed, as DOS 3 and later tell it.
Errore errore_di_dos() { return errore_di_sistema(dos::errore_esteso()); }

Errore esito(const dos::Registri& r) { return r.riporto ? errore_di_dos() : Errore{}; }

// A call that takes a path in DX.
dos::Registri chiama(std::uint16_t ax, const char* nome)
{
    dos::Registri r;
    r.ax = ax;
    r.dx = dos::indirizzo(nome);
    return dos::int21(r);
}

// A call on an open handle.
dos::Registri sul_file(std::uint16_t ax, std::uint16_t handle)
{
    dos::Registri r;
    r.ax = ax;
    r.bx = handle;
    return dos::int21(r);
}

// AH=5Bh, DOS 3: a new file, refused when anything has the name. Its
// handle, or the error.
Errore crea_nuovo(const char* nome, std::uint16_t& handle)
{
    dos::Registri r;
    r.ax = 0x5B00;
    r.cx = 0; // no attributes: a plain file
    r.dx = dos::indirizzo(nome);
    r = dos::int21(r);
    handle = r.ax;
    return esito(r);
}

// Where DOS's find calls write what they find: in static storage, so that
// the transfer area DOS keeps pointing at stays the program's own.
std::array<unsigned char, 128> area_di_ricerca;

// The Ctrl-C check that DOS had before the save (BREAK ON or OFF), and how
// many holds are alive.
bool break_acceso = false;
int trattenute = 0;

void imposta_break(bool acceso)
{
    dos::Registri r;
    r.ax = 0x3301;
    r.dx = acceso ? 1 : 0;
    dos::int21(r);
}

} // namespace

Errore errore_di_sistema(int codice) { return errore_secondo(come_errno, codice); }

// The C library of the DOS build keeps DOS's codes in errno.
Errore errore_da_errno(int numero) { return errore_di_sistema(numero); }

void testo_di_sistema(const Errore& errore, TestoFisso<255>& testo)
{
    // The texts are by DOS's code: an errno value is told by the code it
    // stands for. Where the program has none of its own, the C library's
    // are DOS's messages.
    int codice = errore.codice;
    if (!errore.del_sistema)
        for (const auto& [di_dos, numero] : come_errno)
            if (numero == errore.codice) {
                codice = di_dos;
                break;
            }
    for (const auto& [di_dos, parole] : in_italiano)
        if (di_dos == codice) {
            testo << parole;
            return;
        }
    testo << std::strerror(codice);
}

bool quota_superata(const Errore& /*errore*/) { return false; }

// Ctrl-C and Ctrl-Break reach the program through int 23h, whose handler
// ends the run, when DOS checks for them: at its console calls, and with
// BREAK ON at every call. The save makes no console call, so with BREAK OFF
// for its length the key waits in the keyboard's buffer, and DOS acts on it
// at the first console call after the save.
SegnaliTrattenuti::SegnaliTrattenuti()
{
    if (trattenute++ > 0)
        return;
    dos::Registri r;
    r.ax = 0x3300;
    break_acceso = (dos::int21(r).dx & 0xFF) != 0;
    imposta_break(false);
}

SegnaliTrattenuti::~SegnaliTrattenuti()
{
    if (--trattenute == 0)
        imposta_break(break_acceso);
}

Voce che_cosa_sta(const char* nome, bool /*segui_collegamenti*/)
{
    // DOS has no links: a name is what stands under it.
    const dos::Registri r = chiama(0x4300, nome);
    if (r.riporto)
        return Voce::assente;
    return (r.cx & attributo_cartella) != 0 ? Voce::cartella : Voce::altro;
}

Errore crea_cartella(const char* nome)
{
    const Errore errore = esito(chiama(0x3900, nome));
    // DOS refuses a name that is taken as access denied.
    if (errore && che_cosa_sta(nome, false) != Voce::assente)
        return errore_errno(EEXIST);
    return errore;
}

Errore crea_file_vuoto(const char* nome)
{
    std::uint16_t handle = 0;
    const Errore errore = crea_nuovo(nome, handle);
    if (!errore)
        sul_file(0x3E00, handle);
    return errore;
}

Errore scrivi_su_disco(const char* nome, std::string_view byte)
{
    std::uint16_t handle = 0;
    if (const Errore errore = crea_nuovo(nome, handle))
        return errore;
    Errore errore;
    const auto quanti = static_cast<std::uint16_t>(byte.size());
    const int scritti = dos::scrivi(handle, byte.data(), quanti);
    // DOS writes fewer bytes than asked, and gives no error, on a full disk.
    if (scritti < 0)
        errore = errore_da_errno(errno);
    else if (scritti != quanti)
        errore = errore_di_sistema(dos::errore_disco_pieno);
    // AH=68h, DOS 3.3: the file's bytes and its directory entry to the disk.
    // An older DOS lacks the call, and nothing more can be done there.
    if (!errore) {
        errore = esito(sul_file(0x6800, handle));
        if (errore.vale(ENOSYS))
            errore = {};
    }
    if (sul_file(0x3E00, handle).riporto && !errore)
        errore = errore_di_dos();
    return errore;
}

// DOS's rename refuses a name that is taken, and DOS has no links.
const bool rinomina_esclusiva = true;

Errore collega(const char* /*esistente*/, const char* /*nuovo*/) { return errore_errno(ENOSYS); }

Errore sposta_se_libero(const char* vecchio, const char* nuovo)
{
    dos::Registri r;
    r.ax = 0x5600;
    r.dx = dos::indirizzo(vecchio);
    r.di = dos::indirizzo(nuovo); // in ES, which is DS
    return esito(dos::int21(r));
}

Errore rinomina(const char* vecchio, const char* nuovo)
{
    const Errore errore = elimina_file(nuovo);
    if (errore && !errore.vale(ENOENT))
        return errore;
    return sposta_se_libero(vecchio, nuovo);
}

Errore elimina_file(const char* nome) { return esito(chiama(0x4100, nome)); }

Errore elimina_cartella(const char* nome) { return esito(chiama(0x3A00, nome)); }

Errore registra_nomi(const char* /*cartella*/)
{
    // AH=0Dh writes out every buffer DOS holds, whatever the directory: it
    // gives no error.
    dos::Registri r;
    r.ax = 0x0D00;
    dos::int21(r);
    return {};
}

bool leggi_nomi(const char* cartella, void (*nome)(void* contesto, std::string_view nome), void* contesto)
{
    Percorso domanda;
    domanda << cartella << separatore << "*.*";
    dos::Registri r;
    r.ax = 0x1A00;
    r.dx = dos::indirizzo(area_di_ricerca.data());
    dos::int21(r);
    r = {};
    r.ax = 0x4E00;
    r.cx = 0x16; // hidden, system and directories too: each holds its name
    r.dx = dos::indirizzo(domanda.c_str());
    for (r = dos::int21(r); !r.riporto; r = dos::int21(r)) {
        // The name as DOS gives it, ended by a NUL, in small letters.
        const auto* trovato = reinterpret_cast<const char*>(area_di_ricerca.data() + 0x1E);
        std::array<char, 13> minuscolo{};
        std::size_t lunghezza = 0;
        for (; lunghezza < minuscolo.size() && trovato[lunghezza] != '\0'; ++lunghezza) {
            const char c = trovato[lunghezza];
            minuscolo[lunghezza] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        nome(contesto, std::string_view(minuscolo.data(), lunghezza));
        r = {};
        r.ax = 0x4F00;
    }
    // The search ends when no entry is left, and an empty root has none.
    return r.ax == errore_nessun_altro_file || r.ax == dos::errore_non_trovato;
}
