// Why a call of DOS failed, in the words the other platforms use
// (error_reasons.cpp): errno holds DOS's own error codes in the DOS build,
// and the C library's texts for the rest are DOS's own messages.
#include <array>
#include <cstring>
#include <utility>

#include "dos/dos.h"
#include "files/error_reasons.h"

const char* motivo_di_errno(int errore)
{
    static constexpr std::array<std::pair<int, const char*>, 11> motivi{{
        {dos::errore_non_trovato, "file o cartella inesistente"},
        {dos::errore_percorso, "file o cartella inesistente"},
        {0x04, "troppi file aperti"},
        {dos::errore_accesso, "permesso negato"},
        {0x08, "memoria esaurita"},
        {0x13, "file system di sola lettura"}, // a write-protected disk
        {0x17, "errore di ingresso/uscita"},   // data error (CRC)
        {0x1D, "errore di ingresso/uscita"},   // write fault
        {0x1E, "errore di ingresso/uscita"},   // read fault
        {0x1F, "errore di ingresso/uscita"},   // general failure
        {dos::errore_disco_pieno, "spazio esaurito sul disco"},
    }};
    for (const auto& [codice, testo] : motivi)
        if (codice == errore)
            return testo;
    return std::strerror(errore);
}
