// The file pair where the POSIX file system has more to offer: symbolic
// links, permission bits, a per-process file size limit, and the C library's
// link to stand in for. The rest of its tests run on every platform.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/puzzle_files.h"
#include "tests/files/puzzle_files_fixture.h"
#include "tests/support/files_on_disk.h"

namespace fs = std::filesystem;

namespace {

// Set by a test to make every hard link fail as on FAT or exFAT.
bool senza_collegamenti = false;

// Set by a test to have that many saves meet at their first link and go on
// together from there: they then claim the same free name at the same time.
std::atomic<int> da_incontrare{0};
thread_local bool incontrato = false;

void incontra_gli_altri()
{
    if (incontrato || da_incontrare.load() <= 0)
        return;
    incontrato = true;
    --da_incontrare;
    // Not for ever: a save that never comes must fail the test, not hang it.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (da_incontrare.load() > 0 && std::chrono::steady_clock::now() < limite)
        std::this_thread::yield();
}

// Set by a test to have a run beside the save take this name, with a file
// of its own, just before the save's link claims it.
std::string preso_da_un_altro;

void prende_un_altro(const char* nuovo)
{
    if (preso_da_un_altro.empty() || preso_da_un_altro != nuovo)
        return;
    preso_da_un_altro.clear();
    prova::scrivi(nuovo, "schema d'altri");
}

// Set by a test to have the names that the save's links are asked to give
// written down, in order.
bool annota_collegamenti = false;
std::vector<std::string> collegamenti_chiesti;
// Set by a test to have a run beside the save make this directory as the
// save's first link is asked for.
std::string cartella_al_collegamento;

// Set by a test to have a run beside the save make this directory just
// before the save makes it.
std::string cartella_di_un_altro;

// A file system without hard links for as long as it lives.
class SenzaCollegamenti {
public:
    explicit SenzaCollegamenti(int incontri = 0)
    {
        da_incontrare = incontri;
        senza_collegamenti = true;
    }
    ~SenzaCollegamenti()
    {
        senza_collegamenti = false;
        da_incontrare = 0;
    }
    SenzaCollegamenti(const SenzaCollegamenti&) = delete;
    SenzaCollegamenti& operator=(const SenzaCollegamenti&) = delete;
};

} // namespace

// Stands in for the C library's link, which the file pair calls, while a
// test asks for a file system without links, or for a run beside the save.
// The C library's header names the parameters in its reserved style.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int link(const char* esistente, const char* nuovo) noexcept
{
    prende_un_altro(nuovo);
    if (annota_collegamenti)
        collegamenti_chiesti.emplace_back(nuovo);
    if (!cartella_al_collegamento.empty()) {
        mkdirat(AT_FDCWD, cartella_al_collegamento.c_str(), 0777);
        cartella_al_collegamento.clear();
    }
    if (senza_collegamenti) {
        incontra_gli_altri();
        errno = EPERM;
        return -1;
    }
    return linkat(AT_FDCWD, esistente, AT_FDCWD, nuovo, 0);
}

// Stands in for the C library's mkdir, which the file pair calls, while a
// test asks for a run beside the save that makes the same directory.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int mkdir(const char* nome, mode_t modo) noexcept
{
    if (!cartella_di_un_altro.empty() && cartella_di_un_altro == nome) {
        cartella_di_un_altro.clear();
        mkdirat(AT_FDCWD, nome, 0777);
    }
    return mkdirat(AT_FDCWD, nome, modo);
}

namespace {

using prova::elenco;
using prova::leggi;
using prova::nome;
using prova::salva_esempio;
using prova::Salvataggio;
using prova::scrivi;
using prova::soluzione_sdk;
using prova::verifica_errore;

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

// The directory the save makes holds nothing when it is made, but a run
// beside it may store its pair there at once: the number that run has taken
// is passed over, and its file left as it is.
TEST_F(Salvataggio, InADirectoryItHasJustMadeANumberTakenMeanwhileIsPassedOver)
{
    const fs::path nuova = radice() / "nuova";
    preso_da_un_altro = (nuova / nome("game", 0)).string();
    const auto esito = salva_esempio(nuova);
    preso_da_un_altro.clear();
    ASSERT_EQ(esito.numero, 1) << prova::errore_di(esito);
    EXPECT_EQ(prova::errore_di(esito), "");
    EXPECT_EQ(elenco(nuova), (std::set<std::string>{nome("game", 0), nome("game", 1), nome("solu", 1)}));
    EXPECT_EQ(leggi(nuova / nome("game", 0)), "schema d'altri");
    EXPECT_EQ(leggi(nuova / nome("game", 1)), prova::schema_sdk);
    EXPECT_EQ(leggi(nuova / nome("solu", 1)), soluzione_sdk);
}

// Two runs that find no data/ both make it: the one that comes second
// stores its pair in the directory the first has made.
TEST_F(Salvataggio, ADirectoryMadeMeanwhileByARunBesideItIsUsed)
{
    const fs::path nuova = radice() / "nuova";
    cartella_di_un_altro = nuova.string();
    const auto esito = salva_esempio(nuova);
    const bool fatta_da_un_altro = cartella_di_un_altro.empty();
    cartella_di_un_altro.clear();
    ASSERT_TRUE(fatta_da_un_altro);
    ASSERT_EQ(esito.numero, 0) << prova::errore_di(esito);
    EXPECT_EQ(prova::errore_di(esito), "");
    EXPECT_EQ(elenco(nuova), (std::set<std::string>{nome("game", 0), nome("solu", 0)}));
    EXPECT_EQ(leggi(nuova / nome("game", 0)), prova::schema_sdk);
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

bool ha_un_account(uid_t id)
{
    std::array<char, 16384> spazio{};
    passwd utente{};
    passwd* trovato = nullptr;
    group gruppo{};
    group* trovato_gruppo = nullptr;
    // A look-up that fails cannot tell, so the id counts as taken.
    const bool utente_noto =
        getpwuid_r(id, &utente, spazio.data(), spazio.size(), &trovato) != 0 || trovato != nullptr;
    const bool gruppo_noto = getgrgid_r(id, &gruppo, spazio.data(), spazio.size(), &trovato_gruppo) != 0
                             || trovato_gruppo != nullptr;
    return utente_noto || gruppo_noto;
}

// A uid that no account or group has, so that a process with it owns nothing
// else.
uid_t utente_senza_account()
{
    uid_t utente = 54321;
    while (ha_un_account(utente))
        ++utente;
    return utente;
}

// Runs the save in a child that has become `utente`, and gives back its outcome.
EsitoSalvataggio salva_esempio_come(uid_t utente, const fs::path& cartella)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return prova::esito_di(-1, "pipe failed");
    const pid_t figlio = fork();
    if (figlio == 0) {
        close(tubo[0]);
        EsitoSalvataggio esito = prova::esito_di(-1, "the child could not become an unprivileged user");
        if (setgroups(0, nullptr) == 0 && setgid(utente) == 0 && setuid(utente) == 0)
            esito = salva_esempio(cartella);
        const std::string risposta = std::to_string(esito.numero) + "\n" + prova::errore_di(esito);
        const bool scritto =
            write(tubo[1], risposta.data(), risposta.size()) == static_cast<ssize_t>(risposta.size());
        _exit(scritto ? 0 : 1);
    }
    close(tubo[1]);
    std::string risposta;
    std::array<char, 512> blocco{};
    for (ssize_t letti = 0; (letti = read(tubo[0], blocco.data(), blocco.size())) > 0;)
        risposta.append(blocco.data(), static_cast<std::size_t>(letti));
    close(tubo[0]);
    int stato = 0;
    if (figlio < 0 || waitpid(figlio, &stato, 0) != figlio || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
        return prova::esito_di(-1, "the child failed");
    const auto a_capo = risposta.find('\n');
    return prova::esito_di(std::stoi(risposta.substr(0, a_capo)), risposta.substr(a_capo + 1));
}

TEST_F(Salvataggio, AnUnwritableDirectoryIsReportedAndLeftEmpty)
{
    fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string atteso = data().string() + ": permesso negato";
    if (geteuid() != 0) {
        verifica_errore(salva_esempio(data()), atteso);
        EXPECT_TRUE(fs::is_empty(data()));
        return;
    }
    // Permissions do not bind root. The save runs as a user of no account
    // who owns the directory, as a user owns their own, and may pass
    // through the test's directory to reach it.
    const uid_t utente = utente_senza_account();
    ASSERT_EQ(chown(data().c_str(), utente, utente), 0);
    fs::permissions(radice(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    verifica_errore(salva_esempio_come(utente, data()), atteso);
    EXPECT_TRUE(fs::is_empty(data()));
}

// A drop box: a directory where others may make names but not list them, so
// that they cannot open it to flush it either. The run makes data/ there.
TEST_F(Salvataggio, ADirectoryThatCanBeWrittenButNotReadStillTakesThePair)
{
    const fs::path lavoro = radice() / "lavoro";
    fs::create_directory(lavoro);
    const fs::path cartella = lavoro / "data";
    EsitoSalvataggio esito;
    if (geteuid() != 0) {
        // Its owner may do as others may there.
        fs::permissions(lavoro, fs::perms::owner_write | fs::perms::owner_exec);
        esito = salva_esempio(cartella);
        fs::permissions(lavoro, fs::perms::owner_all);
    } else {
        // Permissions do not bind root: the save runs as a user of no account.
        fs::permissions(lavoro, fs::perms::sticky_bit | fs::perms::owner_all | fs::perms::group_write
                                    | fs::perms::group_exec | fs::perms::others_write
                                    | fs::perms::others_exec);
        fs::permissions(radice(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
        esito = salva_esempio_come(utente_senza_account(), cartella);
    }
    ASSERT_EQ(esito.numero, 0) << prova::errore_di(esito);
    EXPECT_EQ(prova::errore_di(esito), "");
    EXPECT_EQ(elenco(cartella), (std::set<std::string>{nome("game", 0), nome("solu", 0)}));
    EXPECT_EQ(leggi(cartella / nome("game", 0)), prova::schema_sdk);
    EXPECT_EQ(leggi(cartella / nome("solu", 0)), soluzione_sdk);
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
            && prova::errore_di(esito).rfind(
                   "Schema non salvato: impossibile scrivere nella cartella " + data().string() + ": ", 0)
                   == 0
            && fs::is_empty(data());
        _exit(come_atteso ? 0 : 1);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
}

// A directory that stands on the disk with a path of `lunghezza` bytes,
// made of names no file system finds too long.
fs::path cartella_lunga(const fs::path& dentro, std::size_t lunghezza)
{
    std::string percorso = dentro.string();
    while (percorso.size() < lunghezza) {
        const std::size_t mancano = lunghezza - percorso.size();
        std::size_t nome = std::min<std::size_t>(200, mancano - 1);
        // A lone byte left over could not be a name of its own.
        if (mancano - (nome + 1) == 1)
            --nome;
        percorso += "/" + std::string(nome, 'd');
    }
    fs::create_directories(percorso);
    return percorso;
}

struct Lunghezza {
    const char* caso;
    std::size_t in_piu; // bytes past the longest directory that fits
};

void PrintTo(const Lunghezza& lunghezza, std::ostream* os) { *os << lunghezza.caso; }

class PercorsoAlLimite : public Salvataggio, public ::testing::WithParamInterface<Lunghezza> {};

// The longest path a save makes is the provisional solution file of the
// highest number: with room for it the pair is stored, and with one byte
// less the save is refused, though this directory would hold it.
TEST_P(PercorsoAlLimite, TheLongestDirectoryThatFitsTakesThePairAndOneByteMoreIsRefused)
{
    const std::size_t in_coda = std::string_view("/.creasudoku-9999/soluzione.tmp").size();
    const fs::path cartella =
        cartella_lunga(data(), lunghezza_massima_percorso - in_coda + GetParam().in_piu);
    const auto esito = salva_esempio(cartella);
    if (GetParam().in_piu == 0) {
        ASSERT_EQ(esito.numero, 0) << prova::errore_di(esito);
        EXPECT_EQ(elenco(cartella), (std::set<std::string>{nome("game", 0), nome("solu", 0)}));
        EXPECT_EQ(leggi(cartella / nome("solu", 0)), soluzione_sdk);
    } else {
        verifica_errore(esito, cartella.string() + ": nome troppo lungo");
        EXPECT_TRUE(fs::is_empty(cartella));
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, PercorsoAlLimite,
                         ::testing::Values(Lunghezza{"AlLimite", 0}, Lunghezza{"UnByteInPiu", 1}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(Salvataggio, WithoutHardLinksAnExclusiveCreateTakesTheNumber)
{
    metti(nome("game", 0), "");
    metti(nome("solu", 1), "soluzione vecchia");
    const SenzaCollegamenti senza;
    verifica_coppia(salva_esempio(data()), 1);
}

// Where only the exclusive create of the puzzle name tells which run has the
// number: all of them try it at once.
TEST_F(Salvataggio, WithoutHardLinksRunsAtTheSameTimeEachTakeTheirOwnNumberForTheirOwnPair)
{
    constexpr int quanti = 16;
    const SenzaCollegamenti senza(quanti);
    salva_insieme(quanti);
}

// A number whose solution name is a directory can never hold a pair: its
// puzzle name is not claimed even for a moment, where a power cut would leave
// the new puzzle beside whatever the directory holds.
TEST_F(Salvataggio, ADirectoryAtTheSolutionNameLeavesItsPuzzleNameUnclaimed)
{
    fs::create_directory(data() / nome("solu", 0));
    collegamenti_chiesti.clear();
    annota_collegamenti = true;
    const auto esito = salva_esempio(data());
    annota_collegamenti = false;
    ASSERT_EQ(esito.numero, 1) << prova::errore_di(esito);
    EXPECT_EQ(collegamenti_chiesti, std::vector<std::string>{(data() / nome("game", 1)).string()});
}

// The puzzle was moved onto its name, not linked, when a run beside this one
// made a directory under the solution name: it must come back to be moved
// onto the next number's.
TEST_F(Salvataggio, WithoutHardLinksADirectoryMadeMeanwhileAtTheSolutionNameGivesThePairTheNextNumber)
{
    cartella_al_collegamento = (data() / nome("solu", 0)).string();
    const SenzaCollegamenti senza;
    const auto esito = salva_esempio(data());
    cartella_al_collegamento.clear();
    ASSERT_EQ(esito.numero, 1) << prova::errore_di(esito);
    EXPECT_EQ(elenco(data()), (std::set<std::string>{nome("solu", 0), nome("game", 1), nome("solu", 1)}));
    EXPECT_EQ(leggi(data() / nome("game", 1)), prova::schema_sdk);
    EXPECT_EQ(leggi(data() / nome("solu", 1)), soluzione_sdk);
}

} // namespace
