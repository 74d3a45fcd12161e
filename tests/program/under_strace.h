// The built program run under strace, which can send a signal or give an
// error at the n-th call of a system call, and can write down every call.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files_on_disk.h"
#include "tests/support/run_program.h"

namespace prova {

// strace can trace here (installed, and ptrace allowed).
inline bool strace_funziona()
{
    static const bool funziona = std::system("strace -o /dev/null /bin/true >/dev/null 2>&1") == 0;
    return funziona;
}

inline const char* const senza_strace = "strace cannot trace here (not installed, or ptrace not allowed)";

// strace and its options, ready for the program's path: a build with the
// sanitizers cannot check for leaks under ptrace; elsewhere the variable
// means nothing.
inline std::vector<std::string> strace_con(const std::vector<std::string>& opzioni)
{
    const char* const asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> comando{
        "strace", "-E", std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0"};
    comando.insert(comando.end(), opzioni.begin(), opzioni.end());
    return comando;
}

// One run under strace with these options, in `cartella`.
inline Esito sotto_strace(const std::vector<std::string>& opzioni, const std::filesystem::path& cartella)
{
    std::vector<std::string> comando = strace_con(opzioni);
    comando.push_back(programma().string());
    return esegui_comando(comando, cartella);
}

inline std::vector<std::string> righe(const std::filesystem::path& file)
{
    std::istringstream testo(leggi(file));
    std::vector<std::string> tutte;
    for (std::string riga; std::getline(testo, riga);)
        tutte.push_back(riga);
    return tutte;
}

// The name of the system call a line of strace's record is about.
inline std::string nome_della_chiamata(const std::string& riga) { return riga.substr(0, riga.find('(')); }

} // namespace prova
