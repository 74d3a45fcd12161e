// The save allocates nothing, whatever it finds and however it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/puzzle_files.h"
#include "tests/files/puzzle_files_fixture.h"
#include "tests/support/counting_allocation.h"

namespace fs = std::filesystem;

namespace {

// The flags depend on each other: a lone solution needs the directory to be there, while a file in
// its place needs it absent, since both would be called data.
struct Partenza {
    const char* caso;
    bool cartella;          // data/ is there at the start
    bool vecchia_soluzione; // holding a lone solution file
    bool file_al_posto;     // a file stands in its place
    bool salvato;           // the pair is stored
};

// GoogleTest finds this overload by the type of its argument and prints the case name instead of
// raw bytes.
void PrintTo(const Partenza& partenza, std::ostream* os) { *os << partenza.caso; }

class SenzaAllocazioni : public ::testing::TestWithParam<Partenza> {};

TEST_P(SenzaAllocazioni, TheSaveAllocatesNothing)
{
    const prova::CartellaTemporanea radice;
    const fs::path data = radice.percorso() / "data";
    const Partenza& partenza = GetParam();
    if (partenza.cartella)
        fs::create_directory(data);
    if (partenza.vecchia_soluzione)
        prova::scrivi(data / prova::nome("solu", 0), "OLD");
    if (partenza.file_al_posto)
        prova::scrivi(data, "un file");
    // Made before the first reading, as building this string may itself allocate.
    const std::string cartella = data.string();

    // The counter is not reset, so the difference of two readings is what counts. Only the save
    // stands between them; the expectations, which build strings, come after.
    const long prima = prova::allocazioni();
    const EsitoSalvataggio esito = salva_coppia(cartella, prova::schema_esempio, prova::soluzione_esempio);
    const long dopo = prova::allocazioni();

    EXPECT_EQ(dopo - prima, 0);
    // A lone solution file does not take its number, so the pair still gets 0.
    EXPECT_EQ(esito.numero, partenza.salvato ? 0 : -1) << prova::errore_di(esito);
}

INSTANTIATE_TEST_SUITE_P(Casi, SenzaAllocazioni,
                         ::testing::Values(Partenza{"CartellaVuota", true, false, false, true},
                                           Partenza{"SoluzioneSola", true, true, false, true},
                                           Partenza{"SenzaCartella", false, false, false, true},
                                           Partenza{"FileAlPostoDellaCartella", false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.caso); });

} // namespace
