// The floor of a listing: what any program that lists the stored pairs must
// do, and nothing more. It opens, reads and closes both files of every
// number below QUANTI in CARTELLA, in one process, and checks, lists and
// rates nothing.
//
//   leggisudoku-floor CARTELLA QUANTI
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("uso: leggisudoku-floor CARTELLA QUANTI\n", stderr);
        return 2;
    }
    const std::string cartella = argv[1];
    const int quanti = std::atoi(argv[2]);
    std::array<char, 216> byte{};
    long letti = 0;
    for (int numero = 0; numero < quanti; ++numero)
        for (const char* tipo : {"game", "solu"}) {
            char nome[16];
            std::snprintf(nome, sizeof nome, "/%s%04d.sdk", tipo, numero);
            const int fd = open((cartella + nome).c_str(), O_RDONLY);
            if (fd < 0) {
                std::perror(nome);
                return 1;
            }
            letti += read(fd, byte.data(), byte.size());
            close(fd);
        }
    // All of them were there and whole.
    return letti == 215L * 2 * quanti ? 0 : 1;
}
