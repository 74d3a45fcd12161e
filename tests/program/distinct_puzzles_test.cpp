// Every run makes a puzzle of its own, however close together runs start.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/files_on_disk.h"
#include "tests/support/run_program.h"

namespace {

constexpr int quante = 20;

// Runs the program once in each directory, one after another or all at once,
// and gives the puzzle each stored.
std::vector<std::string> schemi_salvati(const std::vector<prova::CartellaTemporanea>& cartelle, bool insieme)
{
    std::vector<std::filesystem::path> percorsi;
    for (const auto& cartella : cartelle)
        percorsi.push_back(cartella.percorso());
    std::vector<prova::Esito> esiti;
    if (insieme) {
        esiti = prova::esegui_insieme(percorsi);
    } else {
        for (const auto& percorso : percorsi)
            esiti.push_back(prova::esegui({}, percorso));
    }
    std::vector<std::string> schemi;
    for (std::size_t i = 0; i < cartelle.size(); ++i) {
        EXPECT_FALSE(esiti[i].scaduto);
        EXPECT_EQ(esiti[i].stato, 0) << esiti[i].errori;
        schemi.push_back(prova::leggi(cartelle[i].percorso() / "data" / "game0000.sdk"));
        EXPECT_FALSE(schemi.back().empty()) << "run " << i;
    }
    return schemi;
}

class SchemiDistinti : public ::testing::TestWithParam<bool> {};

// A run takes milliseconds, so a script's runs, or two users', start within
// the same second.
TEST_P(SchemiDistinti, RunsStartedCloseTogetherStoreDifferentPuzzles)
{
    const std::vector<prova::CartellaTemporanea> cartelle(quante);
    const auto schemi = schemi_salvati(cartelle, GetParam());
    EXPECT_EQ(std::set<std::string>(schemi.begin(), schemi.end()).size(), schemi.size());
}

INSTANTIATE_TEST_SUITE_P(Corse, SchemiDistinti, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SideBySide" : "OneAfterAnother"; });

} // namespace
