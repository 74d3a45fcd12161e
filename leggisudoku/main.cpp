/*
 * Passes on the arguments after the program's name and returns leggisudoku's exit status.
 */
#include <string_view>
#include <vector>

#include "leggisudoku/companion.h"

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> argomenti(argv + (argc > 0 ? 1 : 0), argv + argc);
    return leggisudoku(argomenti);
}
