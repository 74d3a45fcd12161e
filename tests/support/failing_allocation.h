// Running out of memory at a chosen allocation: a test binary that links
// failing_allocation.cpp has every operator new of the program counted, and
// the chosen one throws std::bad_alloc.
#pragma once

namespace prova {

// From now on, the `n`-th allocation (1 for the next) throws; 0 for none.
void fallisci_allocazione(int n);

// True once the chosen allocation has thrown; and none is chosen any more.
bool allocazione_fallita();

} // namespace prova
