// What a user waits for: one whole puzzle, decided as the program decides,
// by the count it replaced and by the exhaustive count, and one count on its
// own. The first two are timed in rounds taken in random turn and compared
// by their medians, printed as a ratio at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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
void BM_puzzle_conteggio(benchmark::State& state) { puzzle_in_turno(state, togli_elemento_per_conteggio); }
void BM_puzzle_esaustivo(benchmark::State& state) { puzzle_in_turno(state, togli_elemento_esaustivo); }

// Every seed the same number of times: 500 rounds of the puzzles decided by
// a search, one of the exhaustive one, which alone takes seconds. The two
// searches are repeated, and the repetitions of both interleaved (see main),
// so that a slow spell of the shared machine falls on both alike.
BENCHMARK(BM_puzzle)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500 * semi.size())
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_puzzle_conteggio)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500 * semi.size())
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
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

// The complete grid alone, the first 300 seeds in turn: the generator's
// checks are most of it (the seeding is in too, the same for any grid).
constexpr unsigned semi_della_griglia = 300;

void BM_griglia_completa(benchmark::State& state)
{
    unsigned seme = 0;
    // The analyser takes the benchmark's loop variable for a dead store.
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        std::srand(seme % semi_della_griglia + 1);
        inizializza();
        primariga();
        benchmark::DoNotOptimize(crea_sudoku(0, 1));
        benchmark::ClobberMemory();
        ++seme;
    }
    state.SetLabel("one complete grid, seeds 1-300 in turn");
}
BENCHMARK(BM_griglia_completa)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(benchmark::IterationCount{semi_della_griglia} * 20)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The console's report, and then the ratio of the medians of the puzzle
// benchmarks that ran.
class ConRapporti : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only.
    ConRapporti() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                mediane_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto veloce = mediane_.find("BM_puzzle");
        const auto conteggio = mediane_.find("BM_puzzle_conteggio");
        if (veloce != mediane_.end() && conteggio != mediane_.end())
            std::printf("BM_puzzle / BM_puzzle_conteggio, median times: %.2f   goal: at most 0.50\n",
                        veloce->second / conteggio->second);
    }

private:
    std::map<std::string, double> mediane_;
};

} // namespace

int main(int argc, char* argv[])
{
    // Interleaved unless the command line says otherwise: flags given later
    // win.
    std::vector<char*> argomenti(argv, argv + argc);
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    argomenti.insert(argomenti.begin() + 1, interleaved.data());
    int quanti = static_cast<int>(argomenti.size());
    benchmark::Initialize(&quanti, argomenti.data());
    if (benchmark::ReportUnrecognizedArguments(quanti, argomenti.data()))
        return 1;
    ConRapporti report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return 0;
}
