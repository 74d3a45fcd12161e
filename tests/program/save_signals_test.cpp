// The save seen through strace: a signal at each of its system calls, the
// order in which the files and the directory reach the disk, and no call
// that fails on the way.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/program/under_strace.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

using prova::nome_della_chiamata;
using prova::righe;
using prova::senza_strace;
using prova::sotto_strace;
using prova::strace_funziona;

// What data/ holds is whole pairs and nothing else: the numbers of the pairs.
std::set<int> coppie_intere(const fs::path& data)
{
    std::set<int> numeri;
    if (!fs::exists(data))
        return numeri;
    std::map<int, int> file_per_numero;
    for (const auto& nome : prova::elenco(data)) {
        const int numero = nome.size() == 12 ? std::atoi(nome.substr(4, 4).c_str()) : -1;
        if (numero < 0 || (nome != prova::nome("game", numero) && nome != prova::nome("solu", numero))) {
            ADD_FAILURE() << "not part of a pair: " << nome;
            continue;
        }
        EXPECT_EQ(fs::file_size(data / nome), 215u) << nome;
        ++file_per_numero[numero];
    }
    for (const auto& [numero, file] : file_per_numero) {
        EXPECT_EQ(file, 2) << "half a pair at " << numero;
        numeri.insert(numero);
    }
    return numeri;
}

struct Segnale {
    const char* nome;
    int numero;
};

void PrintTo(const Segnale& segnale, std::ostream* os) { *os << segnale.nome; }

class SegnaleDuranteIlSalvataggio : public ::testing::TestWithParam<Segnale> {};

// Those of the keyboard, the terminal's hang-up and kill's: one left out of
// those held would end the run in the middle of the save.
TEST_P(SegnaleDuranteIlSalvataggio, AtEachSystemCallOfTheSaveThePairIsWholeAndNothingElseIsLeft)
{
    if (!strace_funziona())
        GTEST_SKIP() << senza_strace;
    const Segnale segnale = GetParam();
    // The system calls of one clean run, and among them those of the save:
    // from the first that names data/ to the few after the last, where the
    // directory is flushed and the held signals are let go.
    const prova::CartellaTemporanea pulita;
    const auto esito = sotto_strace({}, pulita.percorso());
    ASSERT_EQ(esito.stato, 0) << esito.errori;
    ASSERT_EQ(coppie_intere(pulita.percorso() / "data"), std::set<int>{0});
    const std::vector<std::string> chiamate = righe(esito.errori);
    std::size_t prima = chiamate.size();
    std::size_t ultima = 0;
    for (std::size_t i = 0; i < chiamate.size(); ++i)
        if (chiamate[i].find("\"data") != std::string::npos) {
            prima = std::min(prima, i);
            ultima = i;
        }
    ASSERT_LT(prima, chiamate.size()) << "no system call names data/";
    prima = prima > 0 ? prima - 1 : 0;
    ultima = std::min(ultima + 3, chiamate.size() - 1);

    // Each of them, counted among the calls of its name, gets the signal.
    std::map<std::string, int> contate;
    for (std::size_t i = 0; i < chiamate.size() && i <= ultima; ++i) {
        const std::string nome = nome_della_chiamata(chiamate[i]);
        const int volta = ++contate[nome];
        if (i < prima || nome.empty() || nome.find(' ') != std::string::npos)
            continue;
        const std::string dove = nome + " #" + std::to_string(volta) + ": " + chiamate[i];
        const prova::CartellaTemporanea cartella;
        const auto interrotto =
            sotto_strace({"-o", "/dev/null", "-e",
                          "inject=" + nome + ":signal=" + segnale.nome + ":when=" + std::to_string(volta)},
                         cartella.percorso());
        ASSERT_FALSE(interrotto.scaduto) << dove;
        // Held back for the save, the signal ends the run right after it.
        EXPECT_EQ(interrotto.segnale, segnale.numero) << dove << "\n" << interrotto.errori;
        EXPECT_EQ(coppie_intere(cartella.percorso() / "data"), std::set<int>{0}) << dove;
    }
}

INSTANTIATE_TEST_SUITE_P(Segnali, SegnaleDuranteIlSalvataggio,
                         ::testing::Values(Segnale{"SIGINT", SIGINT}, Segnale{"SIGHUP", SIGHUP},
                                           Segnale{"SIGQUIT", SIGQUIT}, Segnale{"SIGTERM", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.nome).substr(3); });

TEST(SalvataggioDurevole, BothFilesReachTheDiskBeforeEitherHasItsNameAndTheDirectoryAfter)
{
    if (!strace_funziona())
        GTEST_SKIP() << senza_strace;
    const prova::CartellaTemporanea cartella;
    // -y: each descriptor with the path it stands for.
    const auto esito = sotto_strace(
        {"-y", "-e", "trace=fsync,fdatasync,link,linkat,rename,renameat,renameat2"}, cartella.percorso());
    ASSERT_EQ(esito.stato, 0) << esito.errori;

    const std::string data = (cartella.percorso() / "data").string();
    std::vector<std::size_t> file_sul_disco;
    std::size_t nome_schema = 0;
    std::size_t nome_soluzione = 0;
    std::size_t cartella_sul_disco = 0;
    // The run made data/ itself, so the directory it made it in holds a new
    // name too.
    std::size_t cartella_sopra_sul_disco = 0;
    const std::string sopra = cartella.percorso().string();
    const std::vector<std::string> chiamate = righe(esito.errori);
    for (std::size_t i = 0; i < chiamate.size(); ++i) {
        const std::string& riga = chiamate[i];
        const bool flush = riga.starts_with("fsync(") || riga.starts_with("fdatasync(");
        if (flush && riga.find("<" + data + "/.creasudoku-") != std::string::npos)
            file_sul_disco.push_back(i + 1);
        else if (flush && riga.find("<" + data + ">)") != std::string::npos)
            cartella_sul_disco = i + 1;
        else if (flush && riga.find("<" + sopra + ">)") != std::string::npos)
            cartella_sopra_sul_disco = i + 1;
        else if (riga.find("\"data/game0000.sdk\"") != std::string::npos && riga.ends_with("= 0"))
            nome_schema = i + 1;
        else if (riga.find("\"data/solu0000.sdk\"") != std::string::npos && riga.ends_with("= 0"))
            nome_soluzione = i + 1;
    }
    const std::string& tutta = esito.errori;
    ASSERT_EQ(file_sul_disco.size(), 2u) << tutta;
    ASSERT_NE(nome_schema, 0u) << tutta;
    ASSERT_NE(nome_soluzione, 0u) << tutta;
    for (const std::size_t flush : file_sul_disco) {
        EXPECT_LT(flush, nome_schema) << tutta;
        EXPECT_LT(flush, nome_soluzione) << tutta;
    }
    EXPECT_GT(cartella_sul_disco, nome_schema) << tutta;
    EXPECT_GT(cartella_sul_disco, nome_soluzione) << tutta;
    EXPECT_GT(cartella_sopra_sul_disco, nome_soluzione) << tutta;
}

struct Partenza {
    const char* caso;
    bool con_una_coppia; // data/ holds pair 0000 at the start; else there is no data/
};

void PrintTo(const Partenza& partenza, std::ostream* os) { *os << partenza.caso; }

class SalvataggioSenzaIntoppi : public ::testing::TestWithParam<Partenza> {};

// A save asks nothing in vain: of its calls on data/, none fails but the
// looks that find a name free: no data/ there, nothing under the solution
// name of the number it takes. Not a file removed that was moved away
// already, nor a number claimed that the reading of data/ showed taken.
TEST_P(SalvataggioSenzaIntoppi, NoCallOnDataFailsButTheLookThatFindsItAbsent)
{
    if (!strace_funziona())
        GTEST_SKIP() << senza_strace;
    const prova::CartellaTemporanea cartella;
    const fs::path data = cartella.percorso() / "data";
    if (GetParam().con_una_coppia) {
        fs::create_directory(data);
        for (const char* tipo : {"game", "solu"})
            std::ofstream(data / prova::nome(tipo, 0)) << std::string(215, ' ');
    }
    const auto esito = sotto_strace({}, cartella.percorso());
    ASSERT_EQ(esito.stato, 0) << esito.errori;
    EXPECT_EQ(coppie_intere(data), (GetParam().con_una_coppia ? std::set<int>{0, 1} : std::set<int>{0}));

    const std::vector<std::string> chiamate = righe(esito.errori);
    std::vector<std::string> fallite;
    std::string prima_su_data;
    for (const std::string& riga : chiamate) {
        if (riga.find("\"data") == std::string::npos)
            continue;
        if (prima_su_data.empty())
            prima_su_data = riga;
        if (riga.find(" = -1 ") != std::string::npos)
            fallite.push_back(riga);
    }
    std::vector<std::string> attese;
    if (!GetParam().con_una_coppia)
        attese.push_back(prima_su_data);
    const std::string soluzione_libera =
        "\"data/" + prova::nome("solu", GetParam().con_una_coppia ? 1 : 0) + "\"";
    for (const std::string& riga : fallite)
        if (riga.starts_with("newfstatat(") && riga.find(soluzione_libera) != std::string::npos
            && riga.find(" ENOENT ") != std::string::npos)
            attese.push_back(riga);
    EXPECT_EQ(fallite, attese) << esito.errori;
}

INSTANTIATE_TEST_SUITE_P(Casi, SalvataggioSenzaIntoppi,
                         ::testing::Values(Partenza{"SenzaData", false}, Partenza{"AccantoAUnaCoppia", true}),
                         [](const auto& info) { return std::string(info.param.caso); });

} // namespace
