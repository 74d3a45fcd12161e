// The engine's checks built for DOS, where GoogleTest cannot go: the same
// sources as 16-bit machine code, with the DOS runtime's own generator.
// Prints a line for each failed check, then "N passed, N failed"; the exit
// status is 1 when any failed.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

#include "engine/sudoku.h"
#include "files/puzzle_files.h"
#include "terminal/key_decoder.h"
#include "tests/support/draw_script.h"
#include "tests/support/grids.h"
#include "tests/support/scripted_draws.h"

namespace {

int passati = 0;
int falliti = 0;

void verifica(bool riuscito, const char* cosa, int caso = -1)
{
    if (riuscito) {
        ++passati;
        return;
    }
    ++falliti;
    if (caso >= 0)
        std::printf("FAILED: %s (case %d)\n", cosa, caso);
    else
        std::printf("FAILED: %s\n", cosa);
}

void generazione()
{
    estrazioni_di_prova::prepara(prova::estrazioni_fisse);
    inizializza();
    primariga();
    verifica(crea_sudoku(0, 1) == 1, "the scripted draws fill the grid");
    verifica(originale == prova::completa_delle_estrazioni, "the scripted draws make the scripted grid");
    verifica(estrazioni_di_prova::rimaste() == 0, "the grid takes every scripted draw");
    completo = originale;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            togli_elemento(x, y);
    verifica(originale == prova::schema_delle_estrazioni, "the removal makes the scripted puzzle");
}

void conteggi()
{
    originale = prova::schema_esempio;
    verifica(conta_soluzioni(2) == 1 && risolvi_sudoku() == 1, "the example puzzle has one solution");
    // soluzione_esempio's corners 5 1 / 1 5 at columns 4 and 8, rows 7 and 8:
    // emptied, the two digits can swap.
    originale = prova::soluzione_esempio;
    for (const int p : {cella(4, 7), cella(8, 7), cella(4, 8), cella(8, 8)})
        originale[p] = 0;
    verifica(conta_soluzioni(5) == 2 && risolvi_sudoku() == 2, "a swappable rectangle gives two solutions");
    originale.fill(0);
    verifica(conta_soluzioni(7) == 7, "the empty grid counts to the limit");
    // Shuffled grids with ever more cells emptied: the fast count agrees
    // with the exhaustive one wherever the latter is cheap.
    std::mt19937 caso(16);
    for (int n = 0; n < 12; ++n) {
        originale = prova::mescolata(caso);
        verifica(prova::completa_e_valida(originale), "a shuffled grid is valid", n);
        for (int tolte = 0; tolte < 20 + n * 3; ++tolte)
            originale[caso() % 81] = 0;
        if (std::count(originale.begin(), originale.end(), 0) == 0)
            originale[0] = 0;
        const int esatti = risolvi_sudoku();
        verifica(conta_soluzioni(3) == (esatti < 3 ? esatti : 3),
                 "the fast count agrees with the exhaustive one", n);
    }
}

void generatore()
{
    // The classic 16-bit DOS compilers' sequence, worked out apart.
    std::srand(1);
    constexpr std::array<int, 5> attesi{346, 130, 10982, 1090, 11656};
    bool uguali = true;
    for (const int atteso : attesi)
        uguali = uguali && std::rand() == atteso;
    verifica(uguali, "rand after srand(1) gives the DOS compilers' sequence");
}

// Bytes of a redirected input and the keys they are.
struct Tasti {
    std::string_view byte;
    std::array<int, 3> tasti; // -1 for none
};

void decodifica()
{
    using terminale::CodaTasti;
    constexpr std::array<Tasti, 6> casi{{
        {"\r", {13, -1, -1}},
        {"\n", {13, -1, -1}},
        {"\r\n", {13, -1, -1}},
        {"\r\r", {13, 13, -1}},
        {"\x1b", {27, -1, -1}},
        {"a\x1b\r", {'a', 27, 13}},
    }};
    for (std::size_t n = 0; n < casi.size(); ++n) {
        CodaTasti coda(CodaTasti::Sorgente::flusso);
        const auto& caso = casi[n];
        coda.aggiungi({reinterpret_cast<const unsigned char*>(caso.byte.data()), caso.byte.size()});
        bool uguali = true;
        for (const int atteso : caso.tasti) {
            const auto tasto = coda.prendi(false);
            uguali = uguali && (atteso < 0 ? !tasto.has_value() : tasto == atteso);
        }
        verifica(uguali, "the bytes of a redirected input are its keys", static_cast<int>(n));
    }
}

void file_di_schema()
{
    const std::string_view testo = contenuto_sdk(prova::schema_esempio).testo();
    verifica(testo.size() == 215 && testo.starts_with("\r\n\r\n 1 . .  . . 2  . . . \r\n"),
             "a puzzle file is 215 bytes of CR LF lines");
}

} // namespace

int main()
{
    generazione();
    conteggi();
    generatore();
    decodifica();
    file_di_schema();
    std::printf("%d passed, %d failed\n", passati, falliti);
    return falliti == 0 ? 0 : 1;
}
