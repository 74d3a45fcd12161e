// The seed of the run's draws.
#pragma once

#include <cstdint>

// The seed from the time in seconds, a finer clock and the process's number:
// runs started one after another within a second, or side by side, get
// different seeds and so different puzzles. A small change in any input
// changes the whole seed, so that nearby inputs give unrelated ones. The same
// inputs always give the same seed.
unsigned seme_casuale(std::uint32_t secondi, std::uint32_t fine, std::uint32_t processo);
