#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/error_reasons.h"

namespace {

// Set by a test to have Windows' texts be those of a localised Windows, in
// its ANSI code page: the French one, in code page 1252.
bool in_francese = false;

DWORD WINAPI messaggio_sostituto(DWORD modo, LPCVOID origine, DWORD codice, DWORD lingua, LPSTR testo,
                                 DWORD spazio, va_list* argomenti)
{
    if (in_francese) {
        constexpr std::string_view francese = "Acc\xE8s refus\xE9.\r\n";
        if (spazio < francese.size())
            return 0;
        francese.copy(testo, francese.size());
        return static_cast<DWORD>(francese.size());
    }
    static const auto vero = reinterpret_cast<decltype(&FormatMessageA)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "FormatMessageA")));
    return vero(modo, origine, codice, lingua, testo, spazio, argomenti);
}

} // namespace

// The import pointer that the system's texts are asked through.
extern "C" {
decltype(&FormatMessageA) __imp_FormatMessageA = messaggio_sostituto;
}

namespace {

// Windows' own codes, which the save's calls give there.
TEST(MotiviWindows, TheSystemsOwnCodesForTheReasonsASaveCanMeet)
{
    const std::vector<std::pair<int, std::string>> casi{
        {ERROR_FILE_NOT_FOUND, "file o cartella inesistente"},
        {ERROR_PATH_NOT_FOUND, "file o cartella inesistente"},
        {ERROR_DIRECTORY, "un file sta al posto di una cartella"},
        {ERROR_ACCESS_DENIED, "permesso negato"},
        {ERROR_SHARING_VIOLATION, "file in uso da un altro programma"},
        {ERROR_LOCK_VIOLATION, "file in uso da un altro programma"},
        {ERROR_WRITE_PROTECT, "file system di sola lettura"},
        {ERROR_DISK_FULL, "spazio esaurito sul disco"},
        {ERROR_HANDLE_DISK_FULL, "spazio esaurito sul disco"},
        {1295, "quota del disco superata"}, // ERROR_DISK_QUOTA_EXCEEDED
        {ERROR_TOO_MANY_LINKS, "troppi collegamenti"},
        {ERROR_FILENAME_EXCED_RANGE, "nome troppo lungo"},
        {ERROR_TOO_MANY_OPEN_FILES, "troppi file aperti"},
        {ERROR_NOT_ENOUGH_MEMORY, "memoria esaurita"},
    };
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

// A localised text is in a code page the console may not share: each letter
// outside ASCII is written as '?', never as its raw byte.
TEST(MotiviWindows, ALocalisedTextIsWrittenInAscii)
{
    in_francese = true;
    const std::string testo(motivo(errore_di_sistema(ERROR_INVALID_HANDLE)).testo());
    in_francese = false;
    EXPECT_EQ(testo, "Acc?s refus?");
}

} // namespace
