// How much of a program's output a test keeps, and what it says when a run
// goes past that or past its time. A fault that loops printing (an Enter
// that never clears starts the removal again for ever) must end as a failed
// test within moments, not fill the disk with what it printed.
#pragma once

#include <cstddef>
#include <string>

namespace prova {

// For each stream a run writes: far above anything the program prints in a
// run (a few kilobytes) or a trace of its system calls (tens), far below
// what fills a disk.
inline constexpr std::size_t uscita_massima = std::size_t{1} << 20;

inline std::string troppa_uscita(std::size_t massimo)
{
    return "output passed " + std::to_string(massimo) + " bytes: child ended";
}

inline const std::string tempo_scaduto = "time limit passed: child ended";

// Appends `byte` to `tenuti` up to `massimo` bytes in all; false when they
// did not all fit, and the rest was dropped.
inline bool tieni(std::string& tenuti, const char* byte, std::size_t quanti, std::size_t massimo)
{
    const std::size_t posto = tenuti.size() < massimo ? massimo - tenuti.size() : 0;
    tenuti.append(byte, quanti < posto ? quanti : posto);
    return quanti <= posto;
}

} // namespace prova
