#include <array>
#include <cstdint>
#include <cstring>

#include "engine/sudoku.h"

// The one rule behind all three checks: the value of (x, y) may appear once
// among the nine cells of the unit, the cell itself included. The exhaustive
// count asks it millions of times a puzzle, so each check counts its nine
// cells without a loop or a branch. The generator asks the same rule for all
// nine digits of a cell at once (cifre_possibili, at the end).

namespace {

// A row and a box, unlike a column, are not nine bytes in a row: their
// cells lie at fixed distances from the first, given as template arguments
// so that each becomes the offset of one comparison with memory.
template <int... passi>
int unica_ai_passi(const Cella* prima, Cella valore)
{
    // Counted in a byte, which nine cannot overflow: each comparison is then
    // added as the byte it sets, with no widening.
    unsigned char uguali = 0;
    ((uguali = static_cast<unsigned char>(uguali + (prima[passi] == valore))), ...);
    return uguali < 2 ? 1 : 0;
}

// The machine's own word: eight bytes a load on a 64-bit processor, four on
// the 386.
using Parola = std::uintptr_t;
static_assert(8 % sizeof(Parola) == 0, "eight cells make whole words");
constexpr Parola ogni_byte(unsigned char b) { return static_cast<Parola>(-1) / 0xFF * b; }

// 0x80 in each byte of w that is 0, 0 in every other: the high bit of each
// byte is kept out of the addition, so no carry ever crosses into the next
// byte and a byte next to a zero cannot pass for one.
constexpr Parola byte_nulli(Parola w)
{
    constexpr Parola basso = ogni_byte(0x7F);
    return ~(((w & basso) + basso) | w | basso);
}

// The top left cell of the box of each cell, looked up rather than
// computed with two divisions by 3.
constexpr auto angolo_del_quadrato = [] {
    std::array<unsigned char, 81> angoli{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            angoli[cella(x, y)] = static_cast<unsigned char>(cella(x / 3 * 3, y / 3 * 3));
    return angoli;
}();

} // namespace

int controlla_riga(int x, int y)
{
    const Cella* riga = &originale[cella(0, y)];
    return unica_ai_passi<0, 9, 18, 27, 36, 45, 54, 63, 72>(riga, riga[cella(x, 0)]);
}

// A column is nine bytes in a row: the first eight are compared a word at a
// time, one bit of `uguali` for each byte equal to the value (in either
// byte order), and the ninth on its own.
int controlla_colonna(int x, int y)
{
    const Cella* colonna = &originale[cella(x, 0)];
    const Cella valore = colonna[y];
    const Parola tutti = ogni_byte(static_cast<unsigned char>(valore));
    Parola uguali = colonna[8] == valore ? 1 : 0;
    for (std::size_t i = 0; i < 8 / sizeof(Parola); ++i) {
        Parola parola = 0;
        std::memcpy(&parola, colonna + i * sizeof(Parola), sizeof parola);
        // The bits of the i-th word moved down i places: no two bytes share
        // a bit, and none reaches bit 0, the ninth byte's.
        uguali |= byte_nulli(parola ^ tutti) >> i;
    }
    // At most one bit set.
    return (uguali & (uguali - 1)) == 0 ? 1 : 0;
}

int controlla_quadrato(int x, int y)
{
    // Three columns of three cells, from the box's top left corner.
    const int qui = cella(x, y);
    return unica_ai_passi<0, 1, 2, 9, 10, 11, 18, 19, 20>(&originale[angolo_del_quadrato[qui]],
                                                          originale[qui]);
}

unsigned cifre_possibili(int x, int y)
{
    // The cell itself is empty: its 0 lands on bit 0, which no digit has.
    const Cella* colonna = &originale[cella(x, 0)];
    const Cella* riga = &originale[cella(0, y)];
    const Cella* quadrato = &originale[angolo_del_quadrato[cella(x, y)]];
    unsigned presenti = 0;
    for (int i = 0; i < 9; ++i)
        presenti |= 1u << colonna[i] | 1u << riga[cella(i, 0)];
    for (const int passo : {0, 1, 2, 9, 10, 11, 18, 19, 20})
        presenti |= 1u << quadrato[passo];
    return ~presenti & 0x3FEu;
}
