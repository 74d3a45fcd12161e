// What tells one run from another on the platform, for the seed beside the
// time in seconds. Each platform's console file implements it too, as the
// one file of that platform's calls.
#pragma once

#include <cstdint>

namespace terminale {

// A clock finer than whole seconds, in a unit of the platform's own: only how
// it moves from one run to the next matters.
std::uint32_t orologio_fine();

// The process's number, 0 where processes have none.
std::uint32_t numero_processo();

} // namespace terminale
