// The file pair where the POSIX file system has more to offer: symbolic
// links, permission bits, a per-process file size limit, and the C library's
// link to stand in for. The rest of its tests run on every platform.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>

#include "files/puzzle_files.h"
#include "tests/files/puzzle_files_fixture.h"
#include "tests/support/files_on_disk.h"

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

} // namespace
