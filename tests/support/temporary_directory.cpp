#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "tests/support/run_program.h"

namespace prova {

const std::string& inizio_dei_nomi_temporanei()
{
    static const std::string inizio = "creasudoku-prova-" + std::to_string(std::random_device{}()) + "-";
    return inizio;
}

// A random name, created exclusively: creating a directory fails when the
// name is taken, by whatever, so the directory found is this object's alone
// on every platform.
CartellaTemporanea::CartellaTemporanea()
{
    std::random_device caso;
    for (int prova = 0; prova < 100; ++prova) {
        const auto nome =
            inizio_dei_nomi_temporanei() + std::to_string(caso()) + "-" + std::to_string(caso());
        const auto candidato = std::filesystem::temp_directory_path() / nome;
        std::error_code errore;
        if (std::filesystem::create_directory(candidato, errore)) {
            percorso_ = candidato;
            return;
        }
    }
    throw std::runtime_error("no free name for a temporary directory");
}

CartellaTemporanea::~CartellaTemporanea()
{
    // A test may have taken the owner's rights away from it.
    std::error_code ignorato;
    std::filesystem::permissions(percorso_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignorato);
    std::filesystem::remove_all(percorso_, ignorato);
}

} // namespace prova
