#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <string>

#include "tests/support/exact_path.h"

namespace prova {

namespace {

// Wine's own call that gives a Windows path's Unix path, in the process's
// heap; Windows has none.
using PercorsoUnix = char*(CDECL*)(LPCWSTR);

PercorsoUnix percorso_unix()
{
    static const auto chiamata = reinterpret_cast<PercorsoUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    return chiamata;
}

} // namespace

// Under Wine, the directory's Unix path in the form that Wine's calls take
// as it stands: \\?\unix followed by the path, with backslashes. (Asked for
// a file that does not exist yet, Wine's call would itself look through the
// directory: the directory exists, and is found at once.)
std::filesystem::path percorso_esatto(const std::filesystem::path& cartella)
{
    const PercorsoUnix converti = percorso_unix();
    if (converti == nullptr)
        return cartella;
    char* const nome_unix = converti(std::filesystem::absolute(cartella).c_str());
    if (nome_unix == nullptr)
        return cartella;
    // The Unix path is in UTF-8, as Wine writes names on the Unix side.
    std::wstring percorso(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, nome_unix, -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, nome_unix, -1, percorso.data(), static_cast<int>(percorso.size()));
    HeapFree(GetProcessHeap(), 0, nome_unix);
    percorso.pop_back(); // the terminating null
    std::replace(percorso.begin(), percorso.end(), L'/', L'\\');
    return L"\\\\?\\unix" + percorso;
}

} // namespace prova
