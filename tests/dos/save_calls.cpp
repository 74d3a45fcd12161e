// DOS's calls watched, in place of the runtime's dos/int21.cpp: what DOSBox
// cannot show of a save (a commit to the disk, a held Ctrl-C, a flush of
// DOS's buffers, a disk that refuses) is told by the calls themselves. The
// run starts with BREAK ON, as a user may have it.
//
// Each call that a save makes is written as a line into CHIAMATE.TXT in the
// working directory: its function (AH, in hex), its names or its handle,
// then "= ok" or "= " and DOS's code for the failure, in hex. The first line
// says whether the critical-error handler in place is the program's own
// ("24 fallito": it answers "fail") or another ("24 altro").
//
// GUASTI.TXT in the working directory, when there is one, tells what to
// fail, a line each:
//   AH N CODE  the Nth call of function AH (hex) fails with DOS's code CODE
//              (hex), as DOS would fail it, without reaching DOS;
//   prendi [N] just before the Nth rename onto a puzzle name (the first
//              when N is missing), another run takes that name.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "dos/dos.h"
#include "tests/dos/stand_in_calls.h"

namespace {

struct Guasto {
    int funzione = -1;
    int volta = 0;
    int codice = 0;
};

struct Stato {
    bool break_acceso = false;
    bool pronto = false;
    std::uint16_t registro = 0; // CHIAMATE.TXT's handle, 0 when none
    std::array<Guasto, 8> guasti{};
    int prendi = 0; // the rename onto a puzzle name before which another run takes it
    int rinomine_di_schemi = 0;
    std::array<int, 256> volte{};
    int ultimo_errore = 0; // what AH=59h gives: the last failed call's code
};

Stato stato;

using sostituto::chiama;

void scrivi(std::uint16_t handle, std::string_view testo)
{
    chiama(0x4000, handle, static_cast<std::uint16_t>(testo.size()), testo.data());
}

void chiudi(std::uint16_t handle) { chiama(0x3E00, handle); }

// A line of the log, built in place.
class Riga {
public:
    Riga& operator<<(std::string_view testo)
    {
        for (const char c : testo)
            if (lunghezza_ < testo_.size())
                testo_[lunghezza_++] = c;
        return *this;
    }
    Riga& operator<<(const char* testo) { return *this << std::string_view(testo); }
    Riga& esadecimale(unsigned valore)
    {
        constexpr std::string_view cifre = "0123456789ABCDEF";
        const char due[2] = {cifre[(valore >> 4) & 0xF], cifre[valore & 0xF]};
        return *this << std::string_view(due, 2);
    }
    Riga& decimale(unsigned valore)
    {
        std::array<char, 6> cifre{};
        std::size_t n = cifre.size();
        do {
            cifre[--n] = static_cast<char>('0' + valore % 10);
            valore /= 10;
        } while (valore != 0);
        return *this << std::string_view(cifre.data() + n, cifre.size() - n);
    }
    void scrivi_nel_registro()
    {
        *this << "\r\n";
        if (stato.registro != 0)
            scrivi(stato.registro, std::string_view(testo_.data(), lunghezza_));
    }

private:
    std::array<char, 200> testo_{};
    std::size_t lunghezza_ = 0;
};

int cifra(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One number in `base` from the words of `testo`, past the spaces.
int numero(std::string_view& testo, int base)
{
    while (!testo.empty() && testo.front() == ' ')
        testo.remove_prefix(1);
    int valore = 0;
    while (!testo.empty() && cifra(testo.front()) >= 0 && cifra(testo.front()) < base) {
        valore = valore * base + cifra(testo.front());
        testo.remove_prefix(1);
    }
    return valore;
}

void leggi_guasti()
{
    std::array<char, 512> testo{};
    const int letti = sostituto::leggi_file("GUASTI.TXT", testo.data(), testo.size());
    if (letti < 0)
        return;
    std::string_view resto(testo.data(), static_cast<std::size_t>(letti));
    std::size_t guasti = 0;
    while (!resto.empty()) {
        std::size_t fine = 0;
        while (fine < resto.size() && resto[fine] != '\n')
            ++fine;
        std::string_view riga(resto.data(), fine);
        resto.remove_prefix(fine < resto.size() ? fine + 1 : fine);
        if (riga.starts_with("prendi")) {
            riga.remove_prefix(6);
            stato.prendi = std::max(numero(riga, 10), 1);
        } else if (!riga.empty() && cifra(riga.front()) >= 0 && guasti < stato.guasti.size()) {
            Guasto& guasto = stato.guasti[guasti++];
            guasto.funzione = numero(riga, 16);
            guasto.volta = numero(riga, 10);
            guasto.codice = numero(riga, 16);
        }
    }
}

// The critical-error handler that the vector of int 24h holds: the
// program's own answers "fail" (mov al, 3; iret) from the program's segment.
bool gestore_del_programma()
{
    std::uint16_t posizione = 0;
    std::uint16_t segmento = 0;
    asm volatile("push %%fs\n\t"
                 "xorw %%ax, %%ax\n\t"
                 "movw %%ax, %%fs\n\t"
                 "movw %%fs:0x90, %0\n\t"
                 "movw %%fs:0x92, %1\n\t"
                 "pop %%fs"
                 : "=r"(posizione), "=r"(segmento)
                 :
                 : "eax", "memory");
    std::uint16_t cs = 0;
    asm("mov %%cs, %0" : "=r"(cs));
    const auto* codice = reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(posizione));
    return segmento == cs && codice[0] == 0xB0 && codice[1] == 0x03 && codice[2] == 0xCF;
}

void prepara()
{
    stato.pronto = true;
    leggi_guasti();
    const dos::Registri r = chiama(0x3C00, 0, 0, "CHIAMATE.TXT");
    if (!r.riporto)
        stato.registro = r.ax;
    Riga riga;
    riga << (gestore_del_programma() ? "24 fallito" : "24 altro");
    riga.scrivi_nel_registro();
}

const char* nome_in(std::uint16_t posizione) { return reinterpret_cast<const char*>(posizione); }

// How a call of a save is written: with its name, its two names or its
// handle; with what it sets BREAK to; with its function alone. The calls
// that a save never makes are not written.
enum class Forma { taciuta, sola, nome, due_nomi, handle, break_impostato };

Forma forma(const dos::Registri& r)
{
    switch (r.ax >> 8) {
    case 0x39:
    case 0x3A:
    case 0x3C:
    case 0x41:
    case 0x43:
    case 0x4E:
    case 0x5A:
    case 0x5B:
        return Forma::nome;
    case 0x56:
        return Forma::due_nomi;
    case 0x3E:
    case 0x68:
        return Forma::handle;
    case 0x40: // the standard handles are the run's output, not the save's
        return r.bx >= 5 ? Forma::handle : Forma::taciuta;
    case 0x0D:
        return Forma::sola;
    case 0x33:
        return (r.ax & 0xFF) == 0x01 ? Forma::break_impostato : Forma::taciuta;
    default:
        return Forma::taciuta;
    }
}

bool crea_un_file(unsigned funzione) { return funzione == 0x3C || funzione == 0x5A || funzione == 0x5B; }

const Guasto* guasto_per(unsigned funzione)
{
    const int volta = ++stato.volte[funzione];
    for (const Guasto& guasto : stato.guasti)
        if (guasto.funzione == static_cast<int>(funzione) && guasto.volta == volta)
            return &guasto;
    return nullptr;
}

bool contiene(const char* testo, std::string_view pezzo)
{
    for (; *testo != '\0'; ++testo)
        if (std::string_view(testo).starts_with(pezzo))
            return true;
    return false;
}

// Another run takes the puzzle name `nome`: a file of its own there.
void prendi_il_nome(const char* nome)
{
    const dos::Registri r = chiama(0x3C00, 0, 0, nome);
    if (!r.riporto) {
        scrivi(r.ax, "altro\r\n");
        chiudi(r.ax);
    }
    Riga riga;
    riga << "prendi " << nome;
    riga.scrivi_nel_registro();
}

// The call as DOS answers it, or as the guasto asked for fails it; the
// code of a failure is kept for AH=59h, since the log's own calls come
// between the failure and the program's question.
dos::Registri esegui(const dos::Registri& r)
{
    dos::Registri dopo = r;
    if (const Guasto* guasto = guasto_per(r.ax >> 8)) {
        dopo.riporto = true;
        dopo.ax = static_cast<std::uint16_t>(guasto->codice);
    } else {
        dopo = dos::int21_con_dos(r);
        if (dopo.riporto) {
            dos::Registri esteso;
            esteso.ax = 0x5900;
            dopo.ax = dos::int21_con_dos(esteso).ax;
        }
    }
    if (dopo.riporto)
        stato.ultimo_errore = dopo.ax;
    return dopo;
}

} // namespace

namespace dos {

Registri int21(Registri r)
{
    // BREAK ON from the run's first call, as a user may have it, so that the
    // save's BREAK OFF and its end are told apart.
    if (!stato.break_acceso) {
        stato.break_acceso = true;
        Registri acceso;
        acceso.ax = 0x3301;
        acceso.dx = 1;
        int21_con_dos(acceso);
    }
    const unsigned funzione = r.ax >> 8;
    if (funzione == 0x59) {
        r.ax = static_cast<std::uint16_t>(stato.ultimo_errore);
        return r;
    }
    const Forma come = forma(r);
    if (come == Forma::taciuta)
        return esegui(r);
    if (!stato.pronto)
        prepara();
    Riga riga;
    riga.esadecimale(funzione);
    switch (come) {
    case Forma::nome:
        riga << " " << nome_in(r.dx);
        break;
    case Forma::due_nomi:
        riga << " " << nome_in(r.dx) << " " << nome_in(r.di);
        if (contiene(nome_in(r.di), "game") && ++stato.rinomine_di_schemi == stato.prendi)
            prendi_il_nome(nome_in(r.di));
        break;
    case Forma::handle:
        riga << " h";
        riga.decimale(r.bx);
        break;
    case Forma::break_impostato:
        riga.esadecimale(r.ax & 0xFF) << ((r.dx & 0xFF) != 0 ? " 1" : " 0");
        break;
    default:
        break;
    }
    const Registri dopo = esegui(r);
    if (dopo.riporto) {
        riga << " = ";
        riga.esadecimale(dopo.ax);
    } else {
        riga << " = ok";
    }
    if (!dopo.riporto && crea_un_file(funzione)) {
        riga << " h";
        riga.decimale(dopo.ax);
    }
    riga.scrivi_nel_registro();
    return dopo;
}

} // namespace dos
