// Allocates until the DOS build's arena has no room left: the run must end
// with the out-of-memory line and status 1, what it printed before written
// out first, never a corrupt run.
#include <array>
#include <cstdio>
#include <new>

int main()
{
    std::printf("prima\n");
    // Each block kept, so the arena never starts over.
    static std::array<void*, 1000> blocchi{};
    for (void*& blocco : blocchi)
        blocco = ::operator new(100);
    std::printf("dopo\n");
    return blocchi[0] != nullptr ? 0 : 2;
}
