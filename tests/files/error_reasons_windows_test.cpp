/*
 * Checks the reasons given for Windows error codes: a table of codes with an Italian text, then
 * one code without, whose text comes from the system and so is tested for its form, not its words.
 * The macro takes effect only if defined before windows.h.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/error_reasons.h"

namespace {

// Windows' own codes, which the save's calls give there.
TEST(MotiviWindows, TheSystemsOwnCodesForTheReasonsASaveCanMeet)
{
    // Several codes may share a reason: a missing file and a missing path read the same, as do the
    // two disk full codes.
    const std::vector<std::pair<int, std::string>> casi{
        {ERROR_FILE_NOT_FOUND, "file o cartella inesistente"},
        {ERROR_PATH_NOT_FOUND, "file o cartella inesistente"},
        {ERROR_DIRECTORY, "un file sta al posto di una cartella"},
        {ERROR_ACCESS_DENIED, "permesso negato"},
        {ERROR_WRITE_PROTECT, "file system di sola lettura"},
        {ERROR_DISK_FULL, "spazio esaurito sul disco"},
        {ERROR_HANDLE_DISK_FULL, "spazio esaurito sul disco"},
        {1295, "quota del disco superata"}, // ERROR_DISK_QUOTA_EXCEEDED
        {ERROR_TOO_MANY_LINKS, "troppi collegamenti"},
        {ERROR_FILENAME_EXCED_RANGE, "nome troppo lungo"},
        {ERROR_TOO_MANY_OPEN_FILES, "troppi file aperti"},
        {ERROR_NOT_ENOUGH_MEMORY, "memoria esaurita"},
    };
    // The code is printed on failure because the text alone would not tell such rows apart.
    for (const auto& [codice, testo] : casi)
        EXPECT_EQ(std::string(motivo(errore_di_sistema(codice)).testo()), testo) << codice;
}

// Any other is Windows' own text, on one line and without its full stop.
TEST(MotiviWindows, AnyOtherCodeIsTheSystemsOwnText)
{
    const std::string testo(motivo(errore_di_sistema(ERROR_INVALID_HANDLE)).testo());
    EXPECT_FALSE(testo.empty());
    EXPECT_EQ(testo.find_first_of("\r\n"), std::string::npos) << testo;
    EXPECT_NE(testo.back(), '.') << testo;
}

} // namespace
