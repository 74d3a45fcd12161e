// A path to a directory under which the platform takes names as they stand,
// to fill it with many names at once.
#pragma once

#include <filesystem>

namespace prova {

// The same directory, by a path under which a name is looked up as it is
// written. Wine looks for a name that does not exist yet through the whole
// directory, whatever its case, so that making 10,000 files in one directory
// takes it half a minute; below a directory's Unix path it takes the name as
// it is. Everywhere else the path comes back as it is.
std::filesystem::path percorso_esatto(const std::filesystem::path& cartella);

} // namespace prova
