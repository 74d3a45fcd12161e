#include "files/error_reasons.h"

#include <array>
#include <cstring>
#include <utility>

#include "files/durable.h"
#include "files/error_texts.h"

std::string_view motivo_in_italiano(const std::error_code& errore)
{
    // Compared as conditions, so that a platform's own codes for these
    // reasons (Windows' ERROR_DISK_FULL, say) match them too.
    using enum std::errc;
    namespace m = motivi_italiani;
    static constexpr std::array<std::pair<std::errc, std::string_view>, 12> motivi{{
        {no_such_file_or_directory, m::inesistente},
        {not_a_directory, m::non_cartella},
        {permission_denied, m::permesso_negato},
        {read_only_file_system, m::sola_lettura},
        {no_space_on_device, m::disco_pieno},
        {file_too_large, m::file_troppo_grande},
        {io_error, m::ingresso_uscita},
        {too_many_links, m::troppi_collegamenti},
        {filename_too_long, m::nome_troppo_lungo},
        {too_many_files_open, m::troppi_file_aperti},
        {too_many_files_open_in_system, m::troppi_file_nel_sistema},
        {not_enough_memory, m::memoria_esaurita},
    }};
    for (const auto& [condizione, testo] : motivi)
        if (errore == condizione)
            return testo;
    // The one reason of the list that has no portable name.
    if (quota_superata(errore))
        return m::quota_superata;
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
