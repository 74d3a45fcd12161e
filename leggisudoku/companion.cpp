#include "leggisudoku/companion.h"

#include <cstdio>

int leggisudoku(std::span<const std::string_view> argomenti)
{
    if (argomenti.size() == 1 && argomenti[0] == "--version") {
        std::fputs("leggisudoku 1.0\n", stdout);
        return 0;
    }
    return 0;
}
