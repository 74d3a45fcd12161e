#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <latch>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "files/puzzle_files.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/grids.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Set by a test to make every hard link fail as on FAT or exFAT.
bool senza_collegamenti = false;

} // namespace

// Stands in for the C library's link, which the file pair reaches through
// the standard library, while a test asks for a file system without links.
// The C library's header names the parameters in its reserved style.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int link(const char* esistente, const char* nuovo) noexcept
{
    if (senza_collegamenti) {
        errno = EPERM;
        return -1;
    }
    return linkat(AT_FDCWD, esistente, AT_FDCWD, nuovo, 0);
}

namespace {

const std::string schema_sdk = "\r\n"
                               "\r\n"
                               " 1 . .  . . 2  . . . \r\n"
                               " 5 . 4  . . 8  . 9 7 \r\n"
                               " 8 . .  . . 1  . . 4 \r\n"
                               "\r\n"
                               " . . 3  . . .  . 2 9 \r\n"
                               " 7 . .  . 2 .  . . 8 \r\n"
                               " . . 5  . 3 9  4 . . \r\n"
                               "\r\n"
                               " . . .  . . .  . . . \r\n"
                               " 6 . .  . . .  . 4 1 \r\n"
                               " . . .  . . .  3 8 . \r\n";

const std::string soluzione_sdk = "\r\n"
                                  "\r\n"
                                  " 1 9 7  5 4 2  8 6 3 \r\n"
                                  " 5 2 4  3 6 8  1 9 7 \r\n"
                                  " 8 3 6  9 7 1  2 5 4 \r\n"
                                  "\r\n"
                                  " 4 6 3  1 8 5  7 2 9 \r\n"
                                  " 7 1 9  4 2 6  5 3 8 \r\n"
                                  " 2 8 5  7 3 9  4 1 6 \r\n"
                                  "\r\n"
                                  " 3 5 1  8 9 4  6 7 2 \r\n"
                                  " 6 7 8  2 5 3  9 4 1 \r\n"
                                  " 9 4 2  6 1 7  3 8 5 \r\n";

void scrivi(const fs::path& file, const std::string& contenuto)
{
    std::ofstream(file, std::ios::binary) << contenuto;
}

using prova::elenco;
using prova::leggi;
using prova::nome;

EsitoSalvataggio salva_esempio(const fs::path& cartella)
{
    return salva_coppia(cartella, prova::schema_esempio, prova::soluzione_esempio);
}

TEST(NomiDeiFile, FourDigitsAfterTheKindInTheGivenDirectory)
{
    const std::map<int, std::string> casi = {
        {0, "0000"}, {7, "0007"}, {42, "0042"}, {305, "0305"}, {9999, "9999"}};
    for (const auto& [numero, cifre] : casi) {
        EXPECT_EQ(nome_schema("data", numero), fs::path("data") / ("game" + cifre + ".sdk"));
        EXPECT_EQ(nome_soluzione("data", numero), fs::path("data") / ("solu" + cifre + ".sdk"));
    }
    EXPECT_EQ(nome_schema("data", 3).string(), (fs::path("data") / "game0003.sdk").string());
}

TEST(ContenutoSdk, WorkedExampleByteForByte)
{
    EXPECT_EQ(contenuto_sdk(prova::schema_esempio).testo(), schema_sdk);
    EXPECT_EQ(contenuto_sdk(prova::soluzione_esempio).testo(), soluzione_sdk);

    // Line 4, row 1: 5, empty, 4, empty, empty, 8, empty, 9, 7.
    const std::string riga_1 = std::string(contenuto_sdk(prova::schema_esempio).testo()).substr(27, 23);
    const std::array<unsigned char, 23> attesa = {0x20, 0x35, 0x20, 0x2E, 0x20, 0x34, 0x20, 0x20,
                                                  0x2E, 0x20, 0x2E, 0x20, 0x38, 0x20, 0x20, 0x2E,
                                                  0x20, 0x39, 0x20, 0x37, 0x20, 0x0D, 0x0A};
    EXPECT_EQ(riga_1, std::string(attesa.begin(), attesa.end()));
}

TEST(ContenutoSdk, EveryCellAtItsOffsetInAny215ByteFile)
{
    for (const Griglia& griglia : {prova::schema_esempio, prova::soluzione_esempio, Griglia{}}) {
        const std::string testo(contenuto_sdk(griglia).testo());
        ASSERT_EQ(testo.size(), 215u);
        std::string solo_spazi = testo;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const int offset = 5 + 23 * y + 2 * (y / 3) + 2 * x + x / 3;
                const auto posto = static_cast<std::size_t>(offset);
                const Cella valore = griglia[cella(x, y)];
                EXPECT_EQ(testo[posto], valore == 0 ? '.' : '0' + valore) << x << "," << y;
                solo_spazi[posto] = ' ';
            }
        // What is left is spaces and the 13 line ends, the last two bytes among them.
        EXPECT_EQ(std::count(solo_spazi.begin(), solo_spazi.end(), ' '), 215 - 26);
        EXPECT_EQ(testo.substr(212), " \r\n");
    }
}

// The directory of a test, with `data` inside it, and what it held before
// the pair was stored.
class Salvataggio : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(data()); }

    [[nodiscard]] const fs::path& radice() const { return radice_.percorso(); }
    [[nodiscard]] const fs::path& data() const { return data_; }

    void metti(const std::string& nome_file, const std::string& contenuto)
    {
        scrivi(data_ / nome_file, contenuto);
        prima_[nome_file] = contenuto;
    }

    // Every file put there beforehand, but for `rimpiazzato`, is as it was,
    // and nothing but `nuovi` has appeared beside them.
    void verifica_il_resto(const std::set<std::string>& nuovi, const std::string& rimpiazzato = "")
    {
        std::set<std::string> attesi = nuovi;
        for (const auto& [nome_file, contenuto] : prima_) {
            attesi.insert(nome_file);
            if (nome_file != rimpiazzato) {
                EXPECT_EQ(leggi(data_ / nome_file), contenuto) << nome_file;
            }
        }
        EXPECT_EQ(elenco(data_), attesi);
    }

    // The pair stands under `numero` and nothing else has changed.
    void verifica_coppia(const EsitoSalvataggio& esito, int numero)
    {
        ASSERT_EQ(esito.numero, numero) << esito.errore;
        EXPECT_EQ(esito.errore, "");
        EXPECT_EQ(leggi(data_ / nome("game", numero)), schema_sdk);
        EXPECT_EQ(leggi(data_ / nome("solu", numero)), soluzione_sdk);
        verifica_il_resto({nome("game", numero), nome("solu", numero)}, nome("solu", numero));
    }

private:
    prova::CartellaTemporanea radice_;
    fs::path data_ = radice_.percorso() / "data";
    std::map<std::string, std::string> prima_;
};

struct Numerazione {
    const char* caso;
    std::vector<int> schemi;         // puzzle files already there
    std::vector<int> soluzioni_sole; // solution files without their puzzle
    int atteso;
};

void PrintTo(const Numerazione& n, std::ostream* os) { *os << n.caso; }

std::vector<int> da_zero(int quanti)
{
    std::vector<int> numeri(static_cast<std::size_t>(quanti));
    std::iota(numeri.begin(), numeri.end(), 0);
    return numeri;
}

class NumeroLibero : public Salvataggio, public ::testing::WithParamInterface<Numerazione> {};

TEST_P(NumeroLibero, ThePairTakesTheFirstNumberWithoutAPuzzleFileAndTouchesNoOther)
{
    for (const int numero : GetParam().schemi)
        metti(nome("game", numero), "schema vecchio " + std::to_string(numero));
    for (const int numero : GetParam().soluzioni_sole)
        metti(nome("solu", numero), "soluzione sola " + std::to_string(numero));
    verifica_coppia(salva_esempio(data()), GetParam().atteso);
}

INSTANTIATE_TEST_SUITE_P(Casi, NumeroLibero,
                         ::testing::Values(Numerazione{"nessuno", {}, {}, 0},
                                           Numerazione{"da_0000_a_0003", da_zero(4), {}, 4},
                                           Numerazione{"buco_in_0002", {0, 1, 3}, {}, 2},
                                           Numerazione{"riporto_0010", da_zero(10), {}, 10},
                                           Numerazione{"riporto_0100", da_zero(100), {}, 100},
                                           Numerazione{"riporto_1000", da_zero(1000), {}, 1000},
                                           Numerazione{"soluzione_sola_rimpiazzata", {0}, {1}, 1},
                                           Numerazione{"soluzione_sola_piu_avanti", {0, 1}, {5}, 2}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(Salvataggio, APuzzleNameTakesItsNumberWhateverStandsThere)
{
    metti(nome("game", 0), "");
    fs::create_symlink(radice() / "altrove", data() / nome("game", 1));
    fs::create_directory(data() / nome("game", 2));

    ASSERT_EQ(salva_esempio(data()).numero, 3);
    EXPECT_EQ(leggi(data() / nome("game", 0)), "");
    EXPECT_FALSE(fs::exists(radice() / "altrove"));
    EXPECT_TRUE(fs::is_empty(data() / nome("game", 2)));
}

TEST_F(Salvataggio, StrayProvisionalFilesOfAStoppedRunAreIgnoredAndKept)
{
    fs::create_directory(data() / ".creasudoku-0");
    scrivi(data() / ".creasudoku-0" / "schema.tmp", "met");

    ASSERT_EQ(salva_esempio(data()).numero, 0);
    EXPECT_EQ(leggi(data() / ".creasudoku-0" / "schema.tmp"), "met");
    EXPECT_EQ(elenco(data()), (std::set<std::string>{".creasudoku-0", "game0000.sdk", "solu0000.sdk"}));
}

TEST_F(Salvataggio, ALinkAtTheSolutionNameIsReplacedNeverWrittenThrough)
{
    const fs::path bersaglio = radice() / "bersaglio";
    scrivi(bersaglio, "da non toccare");
    fs::create_symlink(bersaglio, data() / nome("solu", 0));
    fs::create_symlink(radice() / "nuovo", data() / nome("solu", 1));
    metti(nome("game", 1), "schema vecchio");

    ASSERT_EQ(salva_esempio(data()).numero, 0);
    EXPECT_FALSE(fs::is_symlink(data() / nome("solu", 0)));
    EXPECT_EQ(leggi(data() / nome("solu", 0)), soluzione_sdk);
    EXPECT_EQ(leggi(bersaglio), "da non toccare");
    EXPECT_FALSE(fs::exists(radice() / "nuovo"));
}

TEST_F(Salvataggio, AMissingDirectoryIsCreated)
{
    fs::remove(data());
    verifica_coppia(salva_esempio(data()), 0);
}

// A failure says why in one line of plain ASCII that names the place.
void verifica_errore(const EsitoSalvataggio& esito, const std::string& nominato)
{
    EXPECT_EQ(esito.numero, -1);
    EXPECT_EQ(esito.errore.rfind("Schema non salvato: ", 0), 0u) << esito.errore;
    EXPECT_NE(esito.errore.find(nominato), std::string::npos) << esito.errore;
    EXPECT_TRUE(std::all_of(esito.errore.begin(), esito.errore.end(), [](char c) {
        return c >= 0x20 && c < 0x7F;
    })) << esito.errore;
}

TEST_F(Salvataggio, ARegularFileInPlaceOfTheDirectoryIsReportedAndKept)
{
    fs::remove(data());
    scrivi(data(), "un file");

    const auto esito = salva_esempio(data());
    verifica_errore(esito,
                    data().string() + ": " + std::make_error_code(std::errc::not_a_directory).message());
    EXPECT_EQ(leggi(data()), "un file");
    EXPECT_EQ(elenco(radice()), std::set<std::string>{"data"});
}

TEST_F(Salvataggio, AnUnwritableDirectoryIsReportedAndLeftEmpty)
{
    fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec);
    if (std::ofstream(data() / "prova")) {
        fs::remove(data() / "prova");
        GTEST_SKIP() << "permissions do not bind this user";
    }
    const auto esito = salva_esempio(data());
    verifica_errore(esito,
                    data().string() + ": " + std::make_error_code(std::errc::permission_denied).message());
    EXPECT_TRUE(fs::is_empty(data()));
}

TEST_F(Salvataggio, AFailedWriteIsReportedAndLeavesNothing)
{
    // A child that may write no byte to any file fails as a full disk
    // would, whoever runs the test.
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit niente{0, 0};
        setrlimit(RLIMIT_FSIZE, &niente);
        const auto esito = salva_esempio(data());
        const bool come_atteso =
            esito.numero == -1
            && esito.errore.rfind(
                   "Schema non salvato: impossibile scrivere nella cartella " + data().string() + ": ", 0)
                   == 0
            && fs::is_empty(data());
        _exit(come_atteso ? 0 : 1);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
}

TEST_F(Salvataggio, WithoutHardLinksAnExclusiveCreateTakesTheNumber)
{
    metti(nome("game", 0), "");
    metti(nome("solu", 1), "soluzione vecchia");
    senza_collegamenti = true;
    const auto esito = salva_esempio(data());
    senza_collegamenti = false;
    verifica_coppia(esito, 1);
}

TEST_F(Salvataggio, ADirectoryAtTheSolutionNameGivesThePairTheNextNumber)
{
    fs::create_directory(data() / nome("solu", 0));
    scrivi(data() / nome("solu", 0) / "dentro", "x");

    const auto esito = salva_esempio(data());
    ASSERT_EQ(esito.numero, 1) << esito.errore;
    EXPECT_EQ(elenco(data()), (std::set<std::string>{nome("solu", 0), nome("game", 1), nome("solu", 1)}));
    EXPECT_EQ(leggi(data() / nome("solu", 0) / "dentro"), "x");
    EXPECT_EQ(leggi(data() / nome("game", 1)), schema_sdk);
    EXPECT_EQ(leggi(data() / nome("solu", 1)), soluzione_sdk);
}

TEST_F(Salvataggio, WithEveryNumberTakenNothingIsWrittenAndNothingTouched)
{
    for (int numero = 0; numero < 10000; ++numero)
        metti(nome("game", numero), numero % 1000 == 0 ? "schema " + std::to_string(numero) : "");
    metti(nome("solu", 0), "soluzione 0");
    metti(nome("solu", 9999), "soluzione 9999");

    const auto esito = salva_esempio(data());
    verifica_errore(esito, (data() / nome("game", 9999)).string());
    EXPECT_NE(esito.errore.find((data() / nome("game", 0)).string()), std::string::npos);
    verifica_il_resto({});
}

// The example grids with their digits renamed by the k-th permutation of
// 1-9: as many different pairs as there are runs, so that a solution stored
// beside another run's puzzle shows.
std::array<Griglia, 2> coppia_numero(int k)
{
    std::array<Cella, 10> nuova{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < k; ++i)
        std::next_permutation(nuova.begin() + 1, nuova.end());
    std::array<Griglia, 2> coppia{prova::schema_esempio, prova::soluzione_esempio};
    for (Griglia& griglia : coppia)
        for (Cella& c : griglia)
            c = nuova[static_cast<std::size_t>(c)];
    return coppia;
}

TEST_F(Salvataggio, RunsAtTheSameTimeEachTakeTheirOwnNumberForTheirOwnPair)
{
    constexpr int quanti = 32;
    metti(nome("game", 1), "schema vecchio");
    std::vector<EsitoSalvataggio> esiti(quanti);
    std::latch via(quanti);
    std::vector<std::thread> corse;
    corse.reserve(quanti);
    for (int k = 0; k < quanti; ++k)
        corse.emplace_back([&, k] {
            const auto [schema, soluzione] = coppia_numero(k);
            via.arrive_and_wait();
            esiti[static_cast<std::size_t>(k)] = salva_coppia(data(), schema, soluzione);
        });
    for (auto& corsa : corse)
        corsa.join();

    std::set<int> numeri;
    for (int k = 0; k < quanti; ++k) {
        const auto& esito = esiti[static_cast<std::size_t>(k)];
        ASSERT_GE(esito.numero, 0) << esito.errore;
        numeri.insert(esito.numero);
        const auto [schema, soluzione] = coppia_numero(k);
        EXPECT_EQ(leggi(data() / nome("game", esito.numero)), contenuto_sdk(schema).testo());
        EXPECT_EQ(leggi(data() / nome("solu", esito.numero)), contenuto_sdk(soluzione).testo());
    }
    std::set<int> attesi;
    for (int numero = 0; numero <= quanti; ++numero)
        if (numero != 1)
            attesi.insert(numero);
    EXPECT_EQ(numeri, attesi);
    EXPECT_EQ(leggi(data() / nome("game", 1)), "schema vecchio");
    EXPECT_EQ(elenco(data()).size(), 2u * quanti + 1);
}

} // namespace
