// A save that the system fails at one of the calls that bring the pair to the
// disk: strace gives the error in place of the call.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "tests/program/run_effects.h"
#include "tests/program/under_strace.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

using File = std::map<std::string, std::uintmax_t>;

// A lone solution file of an earlier run, which the new pair replaces.
const File vecchia_soluzione{{"solu0000.sdk", 4}};

const std::string non_sul_disco = "Schema salvato in data/game0000.sdk e data/solu0000.sdk, ma forse non "
                                  "ancora sul disco: impossibile scrivere sul disco ";

struct Guasto {
    std::string caso;
    bool con_vecchia_soluzione; // data/ holds one at the start; else there is no data/
    std::string chiamata;       // the system call that fails
    std::string segno;          // in strace's line of the one that fails, with -y; @ for the directory
    std::string errore;         // what it gives
    int stato;                  // the exit status
    std::string errori;         // standard error
    File dati;                  // what data/ holds in the end
};

void PrintTo(const Guasto& guasto, std::ostream* os) { *os << guasto.caso; }

class GuastoNelSalvataggio : public ::testing::TestWithParam<Guasto> {};

TEST_P(GuastoNelSalvataggio, NothingThatStoodThereIsLostAndAPairWithItsNamesStays)
{
    if (!prova::strace_funziona())
        GTEST_SKIP() << prova::senza_strace;
    const Guasto& guasto = GetParam();
    const auto prepara = [&guasto](const fs::path& cartella) {
        if (guasto.con_vecchia_soluzione) {
            fs::create_directory(cartella / "data");
            std::ofstream(cartella / "data" / "solu0000.sdk", std::ios::binary) << "OLD\n";
        }
    };

    // Which call of its name it is, from the record of a clean run.
    const prova::CartellaTemporanea pulita;
    prepara(pulita.percorso());
    const auto pulito = prova::sotto_strace({"-y"}, pulita.percorso());
    ASSERT_EQ(pulito.stato, 0) << pulito.errori;
    std::string segno = guasto.segno;
    if (const auto dove = segno.find('@'); dove != std::string::npos)
        segno.replace(dove, 1, pulita.percorso().string());
    int volta = 0;
    int quella = 0;
    for (const std::string& riga : prova::righe(pulito.errori)) {
        if (prova::nome_della_chiamata(riga) != guasto.chiamata)
            continue;
        ++volta;
        if (riga.find(segno) != std::string::npos) {
            quella = volta;
            break;
        }
    }
    ASSERT_NE(quella, 0) << pulito.errori;

    const prova::CartellaTemporanea cartella;
    prepara(cartella.percorso());
    const auto esito = prova::sotto_strace(
        {"-o", "/dev/null", "-e",
         "inject=" + guasto.chiamata + ":error=" + guasto.errore + ":when=" + std::to_string(quella)},
        cartella.percorso());
    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, guasto.stato);
    EXPECT_EQ(esito.errori, guasto.errori);
    EXPECT_EQ(prova::dati(cartella.percorso()), guasto.dati);
    // Nothing but the files of data/ themselves.
    EXPECT_EQ(prova::elenco(cartella.percorso()), std::set<std::string>{"data"});
}

const std::string file_non_scritto =
    "Schema non salvato: impossibile scrivere nella cartella data: errore di ingresso/uscita\n";
const std::string segno_dello_schema = "/schema.tmp>)";
const std::string segno_di_data = "/data>)";
const std::string apertura_di_data = "\"data\", O_RDONLY|O_CLOEXEC|O_DIRECTORY)";
const std::string apertura_del_lavoro = "\".\", O_RDONLY|O_CLOEXEC|O_DIRECTORY)";

INSTANTIATE_TEST_SUITE_P(
    Casi, GuastoNelSalvataggio,
    ::testing::Values(
        // The files: before any name is given, a failure leaves all as it was.
        Guasto{"FlushDelFile", true, "fsync", segno_dello_schema, "EIO", 1, file_non_scritto,
               vecchia_soluzione},
        Guasto{"ChiusuraDelFile", true, "close", segno_dello_schema, "EIO", 1, file_non_scritto,
               vecchia_soluzione},
        // A file system that cannot flush says so with EINVAL, and only so.
        Guasto{"FileSystemSenzaFlush", true, "fsync", segno_dello_schema, "EINVAL", 0, "", prova::una_coppia},
        // The solution cannot take its name: the puzzle's is taken back, and
        // the provisional files go with their directory.
        Guasto{"RinominaDellaSoluzione", true, "rename", "\"data/solu0000.sdk\")", "EIO", 1,
               "Schema non salvato: impossibile creare data/solu0000.sdk: errore di ingresso/uscita\n",
               vecchia_soluzione},
        // The lone solution may not be replaced (another user's, in a
        // sticky directory): its number is passed over, and the old file
        // stays.
        Guasto{"SoluzioneNonSostituibile", true, "rename", "\"data/solu0000.sdk\")", "EPERM", 0, "",
               File{{"solu0000.sdk", 4}, {"game0001.sdk", 215}, {"solu0001.sdk", 215}}},
        // Refused with nothing there to let go: not a number to pass over.
        Guasto{"SoluzioneRifiutataSenzaVecchia", false, "rename", "\"data/solu0000.sdk\")", "EACCES", 1,
               "Schema non salvato: impossibile creare data/solu0000.sdk: permesso negato\n", File{}},
        Guasto{"FlushDelFileNonPermesso", true, "fsync", segno_dello_schema, "EPERM", 1,
               "Schema non salvato: impossibile scrivere nella cartella data: "
                   + std::make_error_code(std::errc::operation_not_permitted).message() + "\n",
               vecchia_soluzione},
        // The directory: both names are given, and the pair stays.
        Guasto{"FlushDiData", true, "fsync", segno_di_data, "EIO", 1,
               non_sul_disco + "la cartella data: errore di ingresso/uscita\n", prova::una_coppia},
        Guasto{"DataSenzaFlush", true, "fsync", segno_di_data, "EINVAL", 0, "", prova::una_coppia},
        Guasto{"DataNonLeggibile", true, "openat", apertura_di_data, "EACCES", 0, "", prova::una_coppia},
        Guasto{"DataNonAperta", true, "openat", apertura_di_data, "EMFILE", 1,
               non_sul_disco + "la cartella data: troppi file aperti\n", prova::una_coppia},
        // data/ made by the run: its name in the working directory.
        Guasto{"FlushDellaCartellaDiLavoro", false, "fsync", "<@>)", "EIO", 1,
               non_sul_disco + "la cartella di lavoro: errore di ingresso/uscita\n", prova::una_coppia},
        Guasto{"CartellaDiLavoroNonLeggibile", false, "openat", apertura_del_lavoro, "EACCES", 0, "",
               prova::una_coppia}),
    [](const auto& info) { return info.param.caso; });

} // namespace
