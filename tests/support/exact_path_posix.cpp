#include "tests/support/exact_path.h"

namespace prova {

// A POSIX system takes every name as it is written.
std::filesystem::path percorso_esatto(const std::filesystem::path& cartella) { return cartella; }

} // namespace prova
