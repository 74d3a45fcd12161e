// The search shared by the fast count and the removal's decision. Neither
// writes `originale`: each reads the grid into the digits each row, column
// and box holds, and searches on copies of those, placing the digits that
// are forced before it guesses, so that most grids with one solution need
// no guess at all.
//
// Forced digits are of two kinds: the one digit left to a cell, and the one
// cell left to a digit in a box. The same holds for rows and columns, but
// looking there too costs more than the guesses it saves, for the count and
// for the decision alike.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/sudoku.h"

namespace ricerca {

// A set of digits as bits 1-9.
using Cifre = std::uint16_t;
inline constexpr Cifre tutte = 0x3FE;

// A set of cells, bit p for cell p, in words the processor handles whole:
// two of 64 bits on a 64-bit machine, three of 32 on DOS's 386, where a
// 64-bit word is two halves and finding its lowest bit a call.
struct Caselle {
    using Parola = std::uintptr_t;
    static constexpr int bit = std::numeric_limits<Parola>::digits;
    static constexpr std::size_t quante = (81 + bit - 1) / bit;
    std::array<Parola, quante> parole{};

    // Each word looked at in turn, not picked by index: the compiler then
    // keeps the words in registers.
    constexpr void aggiungi(int p)
    {
        for (std::size_t i = 0; i < parole.size(); ++i)
            if (p / bit == static_cast<int>(i))
                parole[i] |= Parola{1} << (p % bit);
    }
    constexpr void togli(int p)
    {
        for (std::size_t i = 0; i < parole.size(); ++i)
            if (p / bit == static_cast<int>(i))
                parole[i] &= ~(Parola{1} << (p % bit));
    }
    [[nodiscard]] constexpr bool nessuna() const
    {
        Parola tutte_insieme = 0;
        for (const Parola parola : parole)
            tutte_insieme |= parola;
        return tutte_insieme == 0;
    }
    [[nodiscard]] constexpr bool contiene(int p) const
    {
        bool dentro = false;
        for (std::size_t i = 0; i < parole.size(); ++i)
            if (p / bit == static_cast<int>(i))
                dentro = (parole[i] >> (p % bit) & 1) != 0;
        return dentro;
    }
    [[nodiscard]] constexpr Caselle operator&(const Caselle& altre) const
    {
        Caselle insieme;
        for (std::size_t i = 0; i < parole.size(); ++i)
            insieme.parole[i] = parole[i] & altre.parole[i];
        return insieme;
    }
};

// Calls fai(p) for every cell p of the set, in increasing order, until fai
// gives false; false when it did. A loop for each word, written out.
template <typename Fai, std::size_t... i>
bool per_ogni_parola(const Caselle& caselle, Fai& fai, std::index_sequence<i...> /*parole*/)
{
    const auto per_la_parola = [&fai](Caselle::Parola b, int prima) {
        for (; b != 0; b &= b - 1)
            if (!fai(prima + std::countr_zero(b)))
                return false;
        return true;
    };
    return (per_la_parola(caselle.parole[i], static_cast<int>(i) * Caselle::bit) && ...);
}

template <typename Fai>
bool per_ogni(Caselle caselle, Fai fai)
{
    return per_ogni_parola(caselle, fai, std::make_index_sequence<Caselle::quante>{});
}

// The 27 units: rows 0-8, columns 9-17, boxes 18-26.
struct UnitaDi {
    std::uint8_t riga, colonna, quadrato;
};
inline constexpr std::array<UnitaDi, 81> unita_di = [] {
    std::array<UnitaDi, 81> u{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            u[cella(x, y)] = {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(9 + x),
                              static_cast<std::uint8_t>(18 + x / 3 * 3 + y / 3)};
    return u;
}();

// The cells of each unit.
inline constexpr std::array<Caselle, 27> celle_di = [] {
    std::array<Caselle, 27> c{};
    for (int p = 0; p < 81; ++p) {
        c[unita_di[p].riga].aggiungi(p);
        c[unita_di[p].colonna].aggiungi(p);
        c[unita_di[p].quadrato].aggiungi(p);
    }
    return c;
}();

// A grid on its way to a completion: the digits each unit holds, clues and
// placed digits alike, and the cells still empty. A cell may take exactly
// the digits that none of its three units holds.
struct Stato {
    std::array<Cifre, 27> presenti{};
    Caselle vuote;

    [[nodiscard]] Cifre candidati(int p) const
    {
        const UnitaDi& u = unita_di[p];
        return static_cast<Cifre>(tutte & ~(presenti[u.riga] | presenti[u.colonna] | presenti[u.quadrato]));
    }
    void metti(int p, Cifre cifra)
    {
        const UnitaDi& u = unita_di[p];
        presenti[u.riga] |= cifra;
        presenti[u.colonna] |= cifra;
        presenti[u.quadrato] |= cifra;
        vuote.togli(p);
    }
};

// Reads `originale` into s, which starts empty. A completion only asks each
// placed digit to differ from the clues and the other placed digits that
// share a unit with it. When the clues of a box differ, its empty cells take
// exactly its missing digits, so a digit with one place left in the box must
// go there. A repeated clue breaks that count in its unit, so a grid with
// one is left to the digits each cell may take: the result says whether the
// places may be used, and is what the searches below take as `per_quadrato`.
bool leggi(Stato& s);

// Adds to `trovate` the completions that extend s, stopping once it reaches
// `limite`. Every level fills at least one cell, so the recursion is at most
// one level per empty cell of the grid.
void cerca(Stato s, bool per_quadrato, int limite, int& trovate);

} // namespace ricerca
