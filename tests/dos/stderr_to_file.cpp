// STDERR.COM FILE PROGRAM [ARGUMENTS...]: runs PROGRAM with its standard
// error in FILE, and ends with its exit status. DOS's shell redirects only
// standard input and output; the tests need what a program says on
// standard error too. Standard input and output pass on as they are.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dos/dos.h"

extern "C" {
// Where the stack was before the program ran: DOS 2 lost SS and SP in
// AH=4Bh, and nothing says every DOS since keeps them.
std::uint32_t dos_pila_prima_del_programma = 0;
}

namespace {

// AH=4Bh's parameter block: the environment (0 for this one's), the
// command tail, and the two file control blocks of this program's prefix.
struct [[gnu::packed]] Parametri {
    std::uint16_t ambiente;
    std::uint16_t coda_posizione;
    std::uint16_t coda_segmento;
    std::uint16_t fcb1_posizione;
    std::uint16_t fcb1_segmento;
    std::uint16_t fcb2_posizione;
    std::uint16_t fcb2_segmento;
};

std::uint16_t segmento()
{
    std::uint16_t cs = 0;
    asm("mov %%cs, %0" : "=r"(cs));
    return cs;
}

int esegui(const char* programma, const unsigned char* coda)
{
    const std::uint16_t seg = segmento();
    Parametri parametri{0, dos::indirizzo(coda), seg, 0x5C, seg, 0x6C, seg};
    std::uint16_t ax = 0x4B00;
    std::uint16_t bx = dos::indirizzo(&parametri);
    bool riporto = false;
    asm volatile("pushl %%ebp\n\t"
                 "push %%ds\n\t"
                 "push %%es\n\t"
                 "movl %%esp, %%cs:dos_pila_prima_del_programma\n\t"
                 "int $0x21\n\t"
                 "movw %%cs, %%bx\n\t"
                 "movw %%bx, %%ss\n\t"
                 "movl %%cs:dos_pila_prima_del_programma, %%esp\n\t"
                 "pop %%es\n\t"
                 "pop %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(ax), "+b"(bx), "=@ccc"(riporto)
                 : "d"(dos::indirizzo(programma))
                 : "ecx", "esi", "edi", "memory");
    if (riporto)
        return -1;
    dos::Registri r;
    r.ax = 0x4D00;
    return dos::int21(r).ax & 0xFF;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fputs("STDERR FILE PROGRAM [ARGUMENTS...]\n", stderr);
        return 255;
    }
    // The program gets the memory above this one's 64 KB.
    dos::Registri r;
    r.ax = 0x4A00;
    r.bx = 0x1000;
    dos::int21(r);

    std::array<unsigned char, 128> coda{};
    std::size_t n = 1;
    for (int i = 3; i < argc; ++i) {
        coda[n++] = ' ';
        for (const char* c = argv[i]; *c != '\0' && n < coda.size() - 2; ++c)
            coda[n++] = static_cast<unsigned char>(*c);
    }
    coda[0] = static_cast<unsigned char>(n - 1);
    coda[n] = '\r';

    r = {};
    r.ax = 0x3C00;
    r.dx = dos::indirizzo(argv[1]);
    r = dos::int21(r);
    if (r.riporto) {
        std::fputs("STDERR: cannot create the file\n", stderr);
        return 255;
    }
    const std::uint16_t file = r.ax;
    r = {};
    r.ax = 0x4600;
    r.bx = file;
    r.cx = 2;
    dos::int21(r);
    r = {};
    r.ax = 0x3E00;
    r.bx = file;
    dos::int21(r);

    const int stato = esegui(argv[2], coda.data());
    if (stato < 0) {
        std::fputs("STDERR: cannot run the program\n", stdout);
        return 255;
    }
    return stato;
}
