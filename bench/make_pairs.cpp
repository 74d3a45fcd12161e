// Stores `quanti` pairs in `cartella` as the program stores them, each the
// puzzle of its own seed, numbered from 0000: the directory that
// bench/listing.sh times the companion on.
//
//   leggisudoku-make-pairs CARTELLA QUANTI
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/one_puzzle.h"
#include "engine/sudoku.h"
#include "files/puzzle_files.h"

namespace {

bool scrivi(const std::string& nome, const Griglia& griglia)
{
    std::FILE* file = std::fopen(nome.c_str(), "wb");
    if (file == nullptr)
        return false;
    const std::string_view byte = contenuto_sdk(griglia).testo();
    const bool scritto = std::fwrite(byte.data(), 1, byte.size(), file) == byte.size();
    return std::fclose(file) == 0 && scritto;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("uso: leggisudoku-make-pairs CARTELLA QUANTI\n", stderr);
        return 2;
    }
    const std::string cartella = argv[1];
    const int quanti = std::atoi(argv[2]);
    for (int numero = 0; numero < quanti; ++numero) {
        puzzle(static_cast<unsigned>(numero + 1), togli_elemento);
        char coda[16];
        std::snprintf(coda, sizeof coda, "%04d.sdk", numero);
        if (!scrivi(cartella + "/game" + coda, originale) || !scrivi(cartella + "/solu" + coda, completo)) {
            std::perror(cartella.c_str());
            return 1;
        }
    }
    return 0;
}
