// The heap of the DOS build: a fixed arena inside the program's segment.
// The program's own sources allocate nothing; the arena is there for
// whatever part of the C++ library might call operator new, so that such a
// call takes a block rather than failing to link. Blocks are taken one after
// the other and the arena starts over whenever none is in use. When it has
// no room left, the run ends with one line on standard error and exit
// status 1, never a corrupt run.
#include <array>
#include <bits/functexcept.h>
#include <cstddef>
#include <cstdio>
#include <new>

#include "dos/dos.h"

namespace {

alignas(4) std::array<unsigned char, 4096> arena;
std::size_t occupati = 0;
int blocchi_in_uso = 0;

} // namespace

void* operator new(std::size_t quanti)
{
    const std::size_t arrotondati = (quanti + 3) & ~std::size_t{3};
    if (arrotondati < quanti || arrotondati > arena.size() - occupati)
        dos::interrompi(dos::memoria_esaurita);
    void* blocco = arena.data() + occupati;
    occupati += arrotondati;
    ++blocchi_in_uso;
    return blocco;
}

void operator delete(void* blocco) noexcept
{
    if (blocco != nullptr && --blocchi_in_uso == 0)
        occupati = 0;
}

void operator delete(void* blocco, std::size_t /*quanti*/) noexcept { operator delete(blocco); }

// What the C++ library calls where it would throw, exceptions being off.
void std::__throw_bad_alloc() { dos::interrompi(dos::memoria_esaurita); }
void std::__throw_bad_array_new_length() { dos::interrompi(dos::memoria_esaurita); }
void std::__throw_length_error(const char* /*dove*/)
{
    dos::interrompi("Esecuzione interrotta da un errore imprevisto\n");
}
