#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/sudoku.h"

// The one rule behind all three checks: the value of (x, y) may appear once
// among the nine cells of the unit, the cell itself included. The exhaustive
// count asks it millions of times a puzzle, so each check counts its nine
// cells without a loop or a branch. The generator asks the same rule for all
// nine digits of a cell at once (cifre_possibili, at the end).

namespace {

// Where a unit's cells lie, as distances from its first: a column is nine
// bytes in a row, a row and a box are not. Given as template arguments, so
// that each becomes the offset of one load.
using PassiDellaColonna = std::integer_sequence<int, 0, 1, 2, 3, 4, 5, 6, 7, 8>;
using PassiDellaRiga = std::integer_sequence<int, 0, 9, 18, 27, 36, 45, 54, 63, 72>;
using PassiDelQuadrato = std::integer_sequence<int, 0, 1, 2, 9, 10, 11, 18, 19, 20>;

template <int... passi>
int unica_ai_passi(const Cella* prima, Cella valore, std::integer_sequence<int, passi...> /*passi*/)
{
    // Counted in a byte, which nine cannot overflow: each comparison is then
    // added as the byte it sets, with no widening.
    unsigned char uguali = 0;
    ((uguali = static_cast<unsigned char>(uguali + (prima[passi] == valore))), ...);
    return uguali < 2 ? 1 : 0;
}

// The digits the unit's cells hold, as bits 1-9; an empty cell's 0 lands on
// bit 0, which no digit has.
template <int... passi>
unsigned cifre_ai_passi(const Cella* prima, std::integer_sequence<int, passi...> /*passi*/)
{
    return ((1u << prima[passi]) | ...);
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
    return unica_ai_passi(riga, riga[cella(x, 0)], PassiDellaRiga{});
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
    return unica_ai_passi(&originale[angolo_del_quadrato[qui]], originale[qui], PassiDelQuadrato{});
}

unsigned cifre_possibili(int x, int y)
{
    // The cell itself is empty, so it adds no digit.
    const unsigned presenti =
        cifre_ai_passi(&originale[cella(x, 0)], PassiDellaColonna{})
        | cifre_ai_passi(&originale[cella(0, y)], PassiDellaRiga{})
        | cifre_ai_passi(&originale[angolo_del_quadrato[cella(x, y)]], PassiDelQuadrato{});
    return ~presenti & 0x3FEu;
}
