#include "files/error_reasons.h"

#include <array>
#include <cstring>
#include <utility>

#include "files/durable.h"

std::string_view motivo_in_italiano(const std::error_code& errore)
{
    // Compared as conditions, so that a platform's own codes for these
    // reasons (Windows' ERROR_DISK_FULL, say) match them too. The wordings
    // keep to ASCII: the line goes to standard error, where the console's
    // character set is not the program's to choose, and these read well in
    // Italian without an accented letter.
    using enum std::errc;
    static constexpr std::array<std::pair<std::errc, std::string_view>, 12> motivi{{
        {no_such_file_or_directory, "file o cartella inesistente"},
        {not_a_directory, "un file sta al posto di una cartella"},
        {permission_denied, "permesso negato"},
        {read_only_file_system, "file system di sola lettura"},
        {no_space_on_device, "spazio esaurito sul disco"},
        {file_too_large, "file troppo grande"},
        {io_error, "errore di ingresso/uscita"},
        {too_many_links, "troppi collegamenti"},
        {filename_too_long, "nome troppo lungo"},
        {too_many_files_open, "troppi file aperti"},
        {too_many_files_open_in_system, "troppi file aperti nel sistema"},
        {not_enough_memory, "memoria esaurita"},
    }};
    for (const auto& [condizione, testo] : motivi)
        if (errore == condizione)
            return testo;
    // The one reason of the list that has no portable name.
    if (quota_superata(errore))
        return "quota del disco superata";
    return {};
}

std::string motivo(const std::error_code& errore)
{
    if (const std::string_view italiano = motivo_in_italiano(errore); !italiano.empty())
        return std::string(italiano);
    std::string testo;
    for (const char c : errore.message())
        testo += c == '\r' || c == '\n' ? ' ' : c >= 0x20 && c < 0x7F ? c : '?';
    while (!testo.empty() && testo.back() == ' ')
        testo.pop_back();
    return testo;
}

const char* motivo_di_errno(int errore)
{
    // The Italian texts are literals, so their views end in a NUL.
    const std::string_view italiano = motivo_in_italiano({errore, std::generic_category()});
    return !italiano.empty() ? italiano.data() : std::strerror(errore);
}
