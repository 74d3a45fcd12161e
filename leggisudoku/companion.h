// The companion's whole run, from its arguments to its exit status.
#pragma once

#include <span>
#include <string_view>

// Runs leggisudoku with these arguments (the program's name not among them)
// and gives the exit status: 0, 1 when a pair or a number asked for was bad,
// 2 for a command line it does not take.
int leggisudoku(std::span<const std::string_view> argomenti);
