// Stands in for the durable save's platform layer in a build of the program
// whose memory runs out in the middle of the save: the first file is made,
// and writing it throws std::bad_alloc.
#include <fstream>
#include <new>

#include "files/durable.h"

// Nothing to hold: this build fails before the pair has a name.
SegnaliTrattenuti::SegnaliTrattenuti() = default;
// Not defaulted, as the real one is not: the class is the same in both builds.
SegnaliTrattenuti::~SegnaliTrattenuti() {} // NOLINT(modernize-use-equals-default)

std::error_code scrivi_su_disco(const std::filesystem::path& nome, std::string_view /*byte*/)
{
    std::ofstream(nome, std::ios::binary) << "a metà";
    throw std::bad_alloc();
}

std::error_code registra_nomi(const std::filesystem::path& /*cartella*/) { return {}; }

bool leggi_nomi(const std::filesystem::path& cartella, const std::function<void(std::string_view)>& nome)
{
    for (const auto& voce : std::filesystem::directory_iterator(cartella))
        nome(voce.path().filename().string());
    return true;
}

bool quota_superata(const std::error_code& /*errore*/) { return false; }
