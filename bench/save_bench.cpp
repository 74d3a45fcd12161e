// Storing one pair, as a run does at its end, beside no puzzle and beside
// 9,999: the number is found by one reading of the directory, so the two
// should cost about the same.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/sudoku.h"
#include "files/puzzle_files.h"

namespace {

namespace fs = std::filesystem;

// A directory of the benchmark's own under the system's temporary one,
// removed with all it holds.
class Cartella {
public:
    Cartella()
    {
        std::string modello = (fs::temp_directory_path() / "creasudoku-bench-XXXXXX").string();
        if (mkdtemp(modello.data()) != nullptr)
            percorso_ = modello;
    }
    ~Cartella()
    {
        std::error_code ignorato;
        if (!percorso_.empty())
            fs::remove_all(percorso_, ignorato);
    }
    Cartella(const Cartella&) = delete;
    Cartella& operator=(const Cartella&) = delete;
    Cartella(Cartella&&) = delete;
    Cartella& operator=(Cartella&&) = delete;
    [[nodiscard]] const fs::path& percorso() const { return percorso_; }

private:
    fs::path percorso_;
};

void BM_salva_coppia(benchmark::State& state)
{
    const Cartella cartella;
    const int gia_presenti = static_cast<int>(state.range(0));
    const fs::path data = cartella.percorso() / "data";
    fs::create_directory(data);
    const std::string cartella_data = data.string();
    for (int numero = 0; numero < gia_presenti; ++numero) {
        std::ofstream(nome_schema(data.string(), numero).c_str()) << "schema";
        std::ofstream(nome_soluzione(data.string(), numero).c_str()) << "soluzione";
    }
    // Any pair will do: the cost is in the files, not in the grids.
    inizializza();
    primariga();
    crea_sudoku(0, 1);
    const Griglia soluzione = originale;
    // The analyser takes the benchmark's loop variable for a dead store.
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        const EsitoSalvataggio esito = salva_coppia(cartella_data, originale, soluzione);
        state.PauseTiming();
        if (esito.numero != gia_presenti) {
            state.SkipWithError(esito.errore.c_str());
            break;
        }
        fs::remove(nome_schema(cartella_data, esito.numero).c_str());
        fs::remove(nome_soluzione(cartella_data, esito.numero).c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_salva_coppia)->Arg(0)->Arg(9999)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
