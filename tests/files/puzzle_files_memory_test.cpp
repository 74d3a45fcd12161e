// The save when memory runs out, at each of its allocations in turn: it
// stores the whole pair, or leaves nothing of its own behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <set>
#include <string>

#include "files/puzzle_files.h"
#include "tests/files/puzzle_files_fixture.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/files_on_disk.h"

namespace fs = std::filesystem;

namespace {

using prova::elenco;
using prova::leggi;
using prova::nome;

struct Partenza {
    const char* caso;
    bool cartella;          // data/ is there at the start
    bool vecchia_soluzione; // holding a lone solution file
};

void PrintTo(const Partenza& partenza, std::ostream* os) { *os << partenza.caso; }

// Each case is a state of the disk that is built again before every round of the test.
class MemoriaEsaurita : public ::testing::TestWithParam<Partenza> {};

// Round n makes the n-th allocation fail. If a save made five, rounds 1 to 5 would each fail one
// and round 6 would meet no failure and end the loop.
TEST_P(MemoriaEsaurita, AtEachAllocationTheSaveStoresThePairOrLeavesNothingOfItsOwn)
{
    const prova::CartellaTemporanea radice;
    const fs::path data = radice.percorso() / "data";
    const Partenza& partenza = GetParam();
    for (int n = 1;; ++n) {
        // An earlier round may have stored the pair, which would give the next save another
        // number.
        fs::remove_all(data);
        if (partenza.cartella)
            fs::create_directory(data);
        if (partenza.vecchia_soluzione)
            prova::scrivi(data / nome("solu", 0), "OLD");

        EsitoSalvataggio esito;
        // Armed only now, so that the setup above is not hit. The path's conversion to a string
        // inside salva_esempio comes after this, so bad_alloc may also arise there.
        prova::fallisci_allocazione(n);
        try {
            esito = prova::salva_esempio(data);
        } catch (const std::bad_alloc&) {
            esito.errore = "std::bad_alloc";
        }
        // Read before the message below is built, since that allocates too.
        const bool fallita = prova::allocazione_fallita();
        const std::string dove = "allocation " + std::to_string(n) + ": " + esito.errore;

        // The directory may be absent after a failed save; that counts as holding nothing.
        const std::set<std::string> trovati = fs::exists(data) ? elenco(data) : std::set<std::string>{};
        // The branch follows the outcome, not fallita: a save that gets over a failed allocation
        // must have stored the whole pair.
        if (esito.errore.empty()) {
            ASSERT_EQ(esito.numero, 0) << dove;
            EXPECT_EQ(trovati, (std::set<std::string>{nome("game", 0), nome("solu", 0)})) << dove;
            EXPECT_EQ(leggi(data / nome("game", 0)), prova::schema_sdk) << dove;
            EXPECT_EQ(leggi(data / nome("solu", 0)), prova::soluzione_sdk) << dove;
        } else {
            EXPECT_EQ(esito.numero, -1) << dove;
            EXPECT_EQ(trovati, partenza.vecchia_soluzione ? std::set<std::string>{nome("solu", 0)}
                                                          : std::set<std::string>{})
                << dove;
            if (partenza.vecchia_soluzione) {
                // The old solution must keep its content, not just its name.
                EXPECT_EQ(leggi(data / nome("solu", 0)), "OLD") << dove;
            }
        }
        // Past the last allocation of the save, none failed.
        if (!fallita) {
            // With no failed allocation to blame, an error here would be a real one.
            EXPECT_EQ(esito.errore, "") << dove;
            break;
        }
        // The loop has no bound of its own, so this one stops it.
        ASSERT_LT(n, 10000) << "the save never ends without allocating";
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, MemoriaEsaurita,
                         ::testing::Values(Partenza{"CartellaVuota", true, false},
                                           Partenza{"SoluzioneSola", true, true},
                                           Partenza{"SenzaCartella", false, false}),
                         [](const auto& info) { return std::string(info.param.caso); });

} // namespace
