// Replaces the global operator new and delete of the binary it is linked
// into, counting every block. Every form is replaced, so that no block is
// freed by another allocator than the one that gave it.
#include "tests/support/counting_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> date{0};

void* assegna(std::size_t byte) noexcept
{
    ++date;
    // malloc(0) may give nullptr; operator new must give a block.
    return std::malloc(byte > 0 ? byte : 1);
}

void* assegna_o_lancia(std::size_t byte)
{
    if (void* blocco = assegna(byte))
        return blocco;
    throw std::bad_alloc();
}

} // namespace

long prova::allocazioni() { return date.load(); }

void* operator new(std::size_t byte) { return assegna_o_lancia(byte); }
void* operator new[](std::size_t byte) { return assegna_o_lancia(byte); }
void* operator new(std::size_t byte, const std::nothrow_t& /*senza_eccezioni*/) noexcept
{
    return assegna(byte);
}
void* operator new[](std::size_t byte, const std::nothrow_t& /*senza_eccezioni*/) noexcept
{
    return assegna(byte);
}

void operator delete(void* blocco) noexcept { std::free(blocco); }
void operator delete[](void* blocco) noexcept { std::free(blocco); }
void operator delete(void* blocco, std::size_t /*byte*/) noexcept { std::free(blocco); }
void operator delete[](void* blocco, std::size_t /*byte*/) noexcept { std::free(blocco); }
void operator delete(void* blocco, const std::nothrow_t& /*senza_eccezioni*/) noexcept { std::free(blocco); }
void operator delete[](void* blocco, const std::nothrow_t& /*senza_eccezioni*/) noexcept
{
    std::free(blocco);
}
