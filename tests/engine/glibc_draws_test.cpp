#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sudoku.h"
#include "tests/support/grids.h"

namespace {

// Seeds run through the program's own draw, the C library's rand() reduced
// to 0-8, against the grids that glibc's rand gives for them. The grids were
// worked out once, apart from this program, by the generator and the
// removal pass written step by step as the algorithm states them (the
// digits tried in each cell's rotation against the three checks, each clue
// decided by the exhaustive count), seeded by srand and drawing rand() % 9.
// Every other test scripts the draws, so only these see a draw reduced
// another way, or taken at another moment.
struct SemeNoto {
    unsigned seme;
    Griglia completa;
    Griglia schema;
};

const SemeNoto semi_noti[] = {
    {1,
     prova::griglia("319 574 628"
                    "657 382 914"
                    "842 961 357"
                    "123 746 895"
                    "784 159 236"
                    "965 238 471"
                    "431 695 782"
                    "596 827 143"
                    "278 413 569"),
     prova::griglia(".1. .7. .28"
                    "657 .82 9.."
                    "... ... ..."
                    "... ... ..."
                    "78. ..9 ..6"
                    "965 ... 4.."
                    ".31 .9. .82"
                    "... ... ..3"
                    "278 ... 5..")},
    {8,
     prova::griglia("258 319 764"
                    "734 286 591"
                    "691 457 823"
                    "869 543 217"
                    "417 692 358"
                    "325 871 649"
                    "946 728 135"
                    "172 935 486"
                    "583 164 972"),
     prova::griglia("... ... ..."
                    "... 286 ..."
                    "6.1 4.7 ..."
                    "... ..3 ..."
                    "..7 6.. ..8"
                    "325 .7. ..9"
                    ".4. ... ..5"
                    "... .35 ..6"
                    ".8. 16. .7.")},
};

TEST(EstrazioniDiGlibc, AKnownSeedMakesItsKnownGridAndPuzzle)
{
    for (const SemeNoto& noto : semi_noti) {
        std::srand(noto.seme);
        inizializza();
        primariga();
        ASSERT_EQ(crea_sudoku(0, 1), 1);
        completo = originale;
        EXPECT_EQ(completo, noto.completa) << "seed " << noto.seme;
        // One removal pass, as the removal phase makes it when no key is
        // pressed.
        const int x0 = estrazione();
        const int y0 = estrazione();
        for (int i = x0; i < x0 + 9; ++i)
            for (int j = y0; j < y0 + 9; ++j)
                togli_elemento(i % 9, j % 9);
        EXPECT_EQ(originale, noto.schema) << "seed " << noto.seme;
    }
}

} // namespace
