// Allocations counted: a binary that links counting_allocation.cpp has every
// operator new of the program counted, whatever calls it.
#pragma once

namespace prova {

// How many blocks operator new has given so far.
long allocazioni();

} // namespace prova
