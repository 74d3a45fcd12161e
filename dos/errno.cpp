// errno holds DOS's own error codes in this build (dos/dos.h names some),
// and strerror gives their meaning, in ASCII as DOS's messages.
#include <cerrno>
#include <cstring>

namespace {

// The errno macro reaches this through __errno_location, so reads and assignments both land here.
int ultimo_errore = 0;

struct Messaggio {
    int codice;
    const char* testo;
};

// Searched from the top: the order carries no meaning, but of two entries with one code only the
// first would be found.
constexpr Messaggio messaggi[] = {
    {0x01, "Invalid function"},
    {0x02, "File not found"},
    {0x03, "Path not found"},
    {0x04, "Too many open files"},
    {0x05, "Access denied"},
    {0x06, "Invalid handle"},
    {0x08, "Insufficient memory"},
    {0x0F, "Invalid drive"},
    {0x11, "Not same device"},
    {0x12, "No more files"},
    {0x13, "Disk write-protected"},
    {0x14, "Unknown unit"},
    {0x15, "Drive not ready"},
    {0x17, "Data error (CRC)"},
    {0x19, "Seek error"},
    {0x1A, "Unknown media type"},
    {0x1B, "Sector not found"},
    {0x1D, "Write fault"},
    {0x1E, "Read fault"},
    {0x1F, "General failure"},
    {0x20, "Sharing violation"},
    {0x21, "Lock violation"},
    {0x22, "Invalid disk change"},
    {0x27, "Insufficient disk space"},
    {0x50, "File exists"},
    {0x52, "Cannot make directory entry"},
    {0x53, "Fail on critical error"},
};

} // namespace

int* __errno_location() { return &ultimo_errore; }

// Looks for an exact match: 0x27 gives "Insufficient disk space", while a code with no entry, 0
// included, gets the fallback text.
char* strerror(int codice)
{
    // The cast only meets the standard signature: the texts are literals, which the caller must
    // not write to.
    for (const Messaggio& messaggio : messaggi)
        if (messaggio.codice == codice)
            return const_cast<char*>(messaggio.testo);
    static char ignoto[] = "Unknown DOS error";
    return ignoto;
}
