// Linked into a build of the program with counting_allocation.cpp: when the
// run is over, says on standard error how many blocks it allocated, if any.
// A run that ends by a signal says nothing.
#include <cstdio>

#include "tests/support/counting_allocation.h"

namespace {

struct Resoconto {
    Resoconto() = default;
    ~Resoconto()
    {
        if (const long quante = prova::allocazioni(); quante > 0)
            std::fprintf(stderr, "allocazioni: %ld\n", quante);
    }
    Resoconto(const Resoconto&) = delete;
    Resoconto& operator=(const Resoconto&) = delete;
    Resoconto(Resoconto&&) = delete;
    Resoconto& operator=(Resoconto&&) = delete;
};

const Resoconto resoconto;

} // namespace
