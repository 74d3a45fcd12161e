// The memory functions that the compiler and the C++ headers call. Built
// without the compiler's turning of loops into calls of these very
// functions (dos/CMakeLists.txt).
#include <cstring>

// Copies in ascending order, which memmove relies on when the destination lies below the source.
void* memcpy(void* destinazione, const void* origine, std::size_t quanti)
{
    auto* a = static_cast<unsigned char*>(destinazione);
    const auto* da = static_cast<const unsigned char*>(origine);
    while (quanti-- > 0)
        *a++ = *da++;
    return destinazione;
}

void* memmove(void* destinazione, const void* origine, std::size_t quanti)
{
    auto* a = static_cast<unsigned char*>(destinazione);
    const auto* da = static_cast<const unsigned char*>(origine);
    // Going up, each byte is read before the copy can overwrite it.
    if (a <= da)
        return memcpy(destinazione, origine, quanti);
    // The destination starts higher, so the copy runs from the last byte down: moving 3 bytes from
    // offset 0 to 1 writes offsets 3, 2, 1, none overwritten before it is read.
    while (quanti-- > 0)
        a[quanti] = da[quanti];
    return destinazione;
}

void* memset(void* destinazione, int valore, std::size_t quanti)
{
    auto* a = static_cast<unsigned char*>(destinazione);
    // Only the low 8 bits of `valore` count: 0x1FF fills with 0xFF.
    while (quanti-- > 0)
        *a++ = static_cast<unsigned char>(valore);
    return destinazione;
}

int memcmp(const void* primo, const void* secondo, std::size_t quanti)
{
    // Compared as unsigned bytes, so 0x80 ranks above 0x7F; a length of 0 gives 0.
    const auto* a = static_cast<const unsigned char*>(primo);
    const auto* b = static_cast<const unsigned char*>(secondo);
    for (; quanti > 0; --quanti, ++a, ++b)
        if (*a != *b)
            return *a < *b ? -1 : 1;
    return 0;
}

std::size_t strlen(const char* testo)
{
    std::size_t n = 0;
    while (testo[n] != '\0')
        ++n;
    return n;
}
