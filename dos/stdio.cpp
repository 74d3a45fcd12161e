// Standard output and standard error, as the sources use them: printf and
// fprintf with %d, %u, %s and %c, fputs, fflush, ferror and setvbuf. Both
// streams are in text mode, as with every DOS compiler: a line feed goes out
// as CR LF, the line end of DOS's console and of its text files.
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "dos/dos.h"

namespace {

struct Flusso {
    std::uint16_t handle;
    bool bufferizzato;
    bool errore = false;
    std::uint16_t quanti = 0;
    std::array<char, 512> buffer{};
    int messi = 0; // characters given, as printf counts them: a CR added is not
};

Flusso uscita{1, true};
Flusso errori{2, false};

Flusso& flusso(FILE* file) { return *reinterpret_cast<Flusso*>(file); }

int svuota(Flusso& f)
{
    if (f.quanti == 0)
        return 0;
    const int scritti = dos::scrivi(f.handle, f.buffer.data(), f.quanti);
    const bool completo = scritti == f.quanti;
    f.quanti = 0;
    if (completo)
        return 0;
    // A short write is a full disk: DOS gives no error code for it.
    if (scritti >= 0)
        errno = dos::errore_disco_pieno;
    f.errore = true;
    return EOF;
}

void metti_byte(Flusso& f, char c)
{
    if (f.quanti == f.buffer.size())
        svuota(f);
    f.buffer[f.quanti++] = c;
}

void metti(Flusso& f, char c)
{
    if (c == '\n')
        metti_byte(f, '\r');
    metti_byte(f, c);
    ++f.messi;
}

void metti(Flusso& f, const char* testo)
{
    while (*testo != '\0')
        metti(f, *testo++);
}

void metti_numero(Flusso& f, unsigned long valore)
{
    std::array<char, 12> cifre{};
    std::size_t n = 0;
    do {
        cifre[n++] = static_cast<char>('0' + valore % 10);
        valore /= 10;
    } while (valore != 0);
    while (n > 0)
        metti(f, cifre[--n]);
}

// The end of a call: an unbuffered stream writes what the call gave at once.
int concludi(Flusso& f, int risultato)
{
    if (!f.bufferizzato && svuota(f) != 0)
        return EOF;
    return f.errore ? EOF : risultato;
}

int formatta(Flusso& f, const char* formato, std::va_list argomenti)
{
    const int prima = f.messi;
    for (; *formato != '\0'; ++formato) {
        if (*formato != '%' || formato[1] == '\0') {
            metti(f, *formato);
            continue;
        }
        switch (*++formato) {
        case 'd': {
            const int valore = va_arg(argomenti, int);
            if (valore < 0)
                metti(f, '-');
            metti_numero(f, valore < 0 ? 0UL - static_cast<unsigned long>(valore)
                                       : static_cast<unsigned long>(valore));
            break;
        }
        case 'u':
            metti_numero(f, va_arg(argomenti, unsigned));
            break;
        case 's':
            metti(f, va_arg(argomenti, const char*));
            break;
        case 'c':
            metti(f, static_cast<char>(va_arg(argomenti, int)));
            break;
        default: // %% and anything else: the character itself
            metti(f, *formato);
            break;
        }
    }
    return concludi(f, f.messi - prima);
}

} // namespace

FILE* stdout = reinterpret_cast<FILE*>(&uscita);
FILE* stderr = reinterpret_cast<FILE*>(&errori);

int vfprintf(FILE* file, const char* formato, std::va_list argomenti)
{
    return formatta(flusso(file), formato, argomenti);
}

int fprintf(FILE* file, const char* formato, ...)
{
    std::va_list argomenti;
    va_start(argomenti, formato);
    const int risultato = formatta(flusso(file), formato, argomenti);
    va_end(argomenti);
    return risultato;
}

int printf(const char* formato, ...)
{
    std::va_list argomenti;
    va_start(argomenti, formato);
    const int risultato = formatta(uscita, formato, argomenti);
    va_end(argomenti);
    return risultato;
}

int fputs(const char* testo, FILE* file)
{
    Flusso& f = flusso(file);
    metti(f, testo);
    return concludi(f, 0);
}

int fflush(FILE* file)
{
    if (file != nullptr)
        return svuota(flusso(file));
    const int prima = svuota(uscita);
    return svuota(errori) != 0 ? EOF : prima;
}

int ferror(FILE* file) { return flusso(file).errore ? 1 : 0; }

int setvbuf(FILE* file, char* /*buffer*/, int modo, std::size_t /*dimensione*/)
{
    Flusso& f = flusso(file);
    svuota(f);
    f.bufferizzato = modo != _IONBF;
    return 0;
}
