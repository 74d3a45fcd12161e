#include "files/error_reasons.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "files/error_texts.h"

std::string_view motivo_in_italiano(const Errore& errore)
{
    // errno values: a platform's own codes for these reasons (Windows'
    // ERROR_DISK_FULL, say) are turned into them where they are read.
    namespace m = motivi_italiani;
    static constexpr std::array<std::pair<int, const char*>, 14> motivi{{
        {ENOENT, m::inesistente},
        {ENOTDIR, m::non_cartella},
        {EACCES, m::permesso_negato},
        {EROFS, m::sola_lettura},
        {ENOSPC, m::disco_pieno},
        {EFBIG, m::file_troppo_grande},
        {EIO, m::ingresso_uscita},
        {EMLINK, m::troppi_collegamenti},
        {ENAMETOOLONG, m::nome_troppo_lungo},
        {EMFILE, m::troppi_file_aperti},
        {ENFILE, m::troppi_file_nel_sistema},
        {ENOMEM, m::memoria_esaurita},
        // A file another program keeps for itself: a program it runs, or on
        // Windows a file it opened without sharing it.
        {ETXTBSY, m::in_uso},
        // What goes through a pipe: the program's output, its only pipe.
        {EPIPE, m::lettore_andato},
    }};
    for (const auto& [numero, testo] : motivi)
        if (errore.vale(numero))
            return testo;
    // The one reason of the list that has no portable name.
    if (quota_superata(errore))
        return m::quota_superata;
    return {};
}

Motivo in_una_riga(std::string_view testo)
{
    Motivo riga;
    for (const char c : testo)
        riga << (c == '\r' || c == '\n' ? ' ' : c >= 0x20 && c < 0x7F ? c : '?');
    std::string_view fatta = riga.testo();
    while (!fatta.empty() && fatta.back() == ' ')
        fatta.remove_suffix(1);
    riga.accorcia(fatta.size());
    return riga;
}

Motivo motivo(const Errore& errore)
{
    if (const std::string_view italiano = motivo_in_italiano(errore); !italiano.empty())
        return in_una_riga(italiano);
    Motivo del_sistema;
    testo_di_sistema(errore, del_sistema);
    return in_una_riga(del_sistema.testo());
}

const char* motivo_di_errno(int errore)
{
    // The Italian texts are literals, so their views end in a NUL.
    const std::string_view italiano = motivo_in_italiano(errore_da_errno(errore));
    return !italiano.empty() ? italiano.data() : std::strerror(errore);
}
