// What a test finds on disk after the program or the file pair has run.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace prova {

// Writes `byte` into `file`, byte for byte, in place of what it held.
inline void scrivi(const std::filesystem::path& file, std::string_view byte)
{
    std::ofstream uscita(file, std::ios::binary);
    uscita.write(byte.data(), static_cast<std::streamsize>(byte.size()));
}

// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string leggi(const std::filesystem::path& file)
{
    std::ifstream ingresso(file, std::ios::binary);
    std::ostringstream contenuto;
    contenuto << ingresso.rdbuf();
    return contenuto.str();
}

// Its first `massimo` bytes, or all of it when shorter.
inline std::string leggi_al_piu(const std::filesystem::path& file, std::size_t massimo)
{
    std::ifstream ingresso(file, std::ios::binary);
    std::string contenuto(massimo, '\0');
    ingresso.read(contenuto.data(), static_cast<std::streamsize>(massimo));
    contenuto.resize(static_cast<std::size_t>(ingresso.gcount()));
    return contenuto;
}

// Every name in the directory, hidden ones included.
inline std::set<std::string> elenco(const std::filesystem::path& cartella)
{
    std::set<std::string> nomi;
    for (const auto& voce : std::filesystem::directory_iterator(cartella))
        nomi.insert(voce.path().filename().string());
    return nomi;
}

// "game0003.sdk" for ("game", 3).
inline std::string nome(const char* tipo, int numero)
{
    std::string testo(16, '\0');
    testo.resize(
        static_cast<std::size_t>(std::snprintf(testo.data(), testo.size(), "%s%04d.sdk", tipo, numero)));
    return testo;
}

} // namespace prova
