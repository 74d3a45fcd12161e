// What a user waits for: one whole puzzle, decided by the fast count the
// program uses and by the exhaustive count, and one fast count on its own.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/one_puzzle.h"
#include "engine/sudoku.h"

namespace {

// Seeds whose removal pass, decided by the exhaustive count, costs a little
// more than the median seed's with the platform generator of glibc (between
// the 60th and the 75th percentile of the first 400 seeds): a typical
// puzzle, far from the long tail whose exhaustive passes take minutes. Both
// puzzle benchmarks take them in turn, each the same number of times.
constexpr std::array<unsigned, 8> semi = {4, 6, 18, 19, 36, 58, 67, 74};

void puzzle_in_turno(benchmark::State& state, Togli togli)
{
    std::size_t prossimo = 0;
    // The analyser takes the benchmark's loop variable for a dead store.
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        benchmark::DoNotOptimize(puzzle(semi[prossimo], togli));
        benchmark::ClobberMemory();
        prossimo = (prossimo + 1) % semi.size();
    }
    state.SetLabel("one puzzle, " + std::to_string(semi.size()) + " seeds in turn");
}

void BM_puzzle(benchmark::State& state) { puzzle_in_turno(state, togli_elemento); }
void BM_puzzle_esaustivo(benchmark::State& state) { puzzle_in_turno(state, togli_elemento_esaustivo); }

// Every seed the same number of times: 500 rounds of the fast puzzle, one
// of the exhaustive one, which alone takes seconds.
BENCHMARK(BM_puzzle)->Unit(benchmark::kMicrosecond)->Iterations(500 * semi.size());
BENCHMARK(BM_puzzle_esaustivo)->Unit(benchmark::kMillisecond)->Iterations(semi.size());

// A puzzle from which no further clue can go, so that the count has to
// prove the one solution unique: the last question of every pass that
// keeps its cell empty is this one.
void BM_conta_soluzioni(benchmark::State& state)
{
    puzzle(semi[0], togli_elemento);
    const Griglia minimo = originale;
    // The analyser takes the benchmark's loop variable for a dead store.
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        benchmark::DoNotOptimize(conta_soluzioni(2));
        benchmark::ClobberMemory();
    }
    if (originale != minimo)
        state.SkipWithError("the count changed the grid");
}
BENCHMARK(BM_conta_soluzioni)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
