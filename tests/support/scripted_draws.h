// A draw source for tests: the draws a test scripts, then the platform
// generator once the script has run out, and a count of every draw made.
#pragma once

#include <initializer_list>
#include <span>

namespace estrazioni_di_prova {

// Replaces the script with these draws (each 0-8) and zeroes the count.
void prepara(std::initializer_list<int> estrazioni);
void prepara(std::span<const int> estrazioni);

// How many draws were made since the last prepara.
int fatte();

// How many scripted draws are still waiting.
int rimaste();

} // namespace estrazioni_di_prova
