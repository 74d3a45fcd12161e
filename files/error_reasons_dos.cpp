// Why a call of DOS failed, in the words the other platforms use
// (error_reasons.cpp): errno holds DOS's own error codes in the DOS build,
// and the C library's texts for the rest are DOS's own messages.
#include <array>
#include <cstring>
#include <utility>

#include "dos/dos.h"
#include "files/error_reasons.h"
#include "files/error_texts.h"

const char* motivo_di_errno(int errore)
{
    namespace m = motivi_italiani;
    static constexpr std::array<std::pair<int, const char*>, 11> motivi{{
        {dos::errore_non_trovato, m::inesistente},
        {dos::errore_percorso, m::inesistente},
        {0x04, m::troppi_file_aperti},
        {dos::errore_accesso, m::permesso_negato},
        {0x08, m::memoria_esaurita},
        {0x13, m::sola_lettura},    // a write-protected disk
        {0x17, m::ingresso_uscita}, // data error (CRC)
        {0x1D, m::ingresso_uscita}, // write fault
        {0x1E, m::ingresso_uscita}, // read fault
        {0x1F, m::ingresso_uscita}, // general failure
        {dos::errore_disco_pieno, m::disco_pieno},
    }};
    for (const auto& [codice, testo] : motivi)
        if (codice == errore)
            return testo;
    return std::strerror(errore);
}
