// Replaces the global operator new and delete of the test binary it is
// linked into, so that a chosen allocation fails as when memory runs out.
// Every form is replaced, so that no block is freed by another allocator
// than the one that gave it.
#include "tests/support/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations still to go before the one that fails; 0 when none is to.
// The tests that use it run on one thread.
int mancanti = 0;
bool fallita = false;

void* assegna(std::size_t byte)
{
    if (mancanti > 0 && --mancanti == 0) {
        fallita = true;
        throw std::bad_alloc();
    }
    // malloc(0) may give nullptr; operator new must give a block.
    if (void* blocco = std::malloc(byte > 0 ? byte : 1))
        return blocco;
    throw std::bad_alloc();
}

} // namespace

namespace prova {

void fallisci_allocazione(int n)
{
    mancanti = n;
    fallita = false;
}

bool allocazione_fallita()
{
    mancanti = 0;
    return fallita;
}

} // namespace prova

void* operator new(std::size_t byte) { return assegna(byte); }
void* operator new[](std::size_t byte) { return assegna(byte); }

void* operator new(std::size_t byte, const std::nothrow_t& /*senza_eccezioni*/) noexcept
{
    try {
        return assegna(byte);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t byte, const std::nothrow_t& senza_eccezioni) noexcept
{
    return operator new(byte, senza_eccezioni);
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
