// One whole puzzle of a seed, as the program makes it, for the benchmarks of
// every platform: the Google Benchmark ones and the DOS one.
#pragma once

// The removal decision of a cell: togli_elemento or togli_elemento_esaustivo.
using Togli = int (*)(int, int);

// Seeds the platform generator, builds the complete grid, keeps it as the
// solution, then runs one removal pass from two drawn start coordinates,
// column first, each column from the start row on, deciding each cell by
// `togli`. Gives the number of cells emptied.
int puzzle(unsigned seme, Togli togli);
