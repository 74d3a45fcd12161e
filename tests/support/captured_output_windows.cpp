#include <fcntl.h>
#include <io.h>

#include <stdexcept>

#include "tests/support/captured_output.h"

namespace prova::descrittori {

namespace {

constexpr int uscita_standard = 1;

} // namespace

// Binary, so that the bytes read are those printed; not inherited by any
// program a test starts meanwhile, whose holding the write end would keep
// the reader from its end.
Deviazione devia_l_uscita()
{
    int tubo[2] = {-1, -1};
    if (_pipe(tubo, 65536, _O_BINARY | _O_NOINHERIT) != 0)
        throw std::runtime_error("pipe failed");
    const int salvata = _dup(uscita_standard);
    if (salvata < 0 || _dup2(tubo[1], uscita_standard) != 0)
        throw std::runtime_error("standard output cannot be redirected");
    _close(tubo[1]);
    return {tubo[0], salvata};
}

void rimetti_l_uscita(int salvata)
{
    _dup2(salvata, uscita_standard);
    _close(salvata);
}

long leggi(int fd, char* byte, unsigned quanti) { return _read(fd, byte, quanti); }

void chiudi(int fd) { _close(fd); }

} // namespace prova::descrittori
