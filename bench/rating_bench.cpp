// The level of a puzzle, as the companion rates every pair it lists: 1,000
// of this program's puzzles (puzzles_1000.txt, one a line in the
// 81-character form), rated in turn, one an iteration. Reading the file is
// left out. bench/rating_vs_qqwing.sh sets the figure beside qqwing's.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/rating.h"

namespace {

// The puzzles of the file; none when it cannot be read whole.
std::vector<Griglia> schemi_del_file()
{
    std::vector<Griglia> schemi;
    std::ifstream file(CREASUDOKU_SCHEMI_1000);
    std::string riga;
    while (std::getline(file, riga)) {
        if (riga.size() != 81)
            return {};
        Griglia schema{};
        for (int i = 0; i < 81; ++i)
            schema[cella(i % 9, i / 9)] = riga[i] == '.' ? Cella{0} : static_cast<Cella>(riga[i] - '0');
        schemi.push_back(schema);
    }
    return schemi;
}

void BM_livello(benchmark::State& state)
{
    const std::vector<Griglia> schemi = schemi_del_file();
    if (schemi.size() != 1000) {
        state.SkipWithError("cannot read the 1,000 puzzles of " CREASUDOKU_SCHEMI_1000);
        return;
    }
    std::size_t prossimo = 0;
    // The analyser takes the benchmark's loop variable for a dead store.
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        benchmark::DoNotOptimize(livello(schemi[prossimo]));
        prossimo = (prossimo + 1) % schemi.size();
    }
    state.SetLabel("one puzzle, 1,000 in turn");
}
// Every puzzle the same number of times.
BENCHMARK(BM_livello)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(benchmark::IterationCount{1000} * 20)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
