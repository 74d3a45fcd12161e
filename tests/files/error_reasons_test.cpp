/*
 * Checks the wording of errno reasons by two routes, a Motivo built from an error code and
 * motivo_di_errno, first for codes with an Italian text and then for one that falls back to the
 * system's.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "files/error_reasons.h"

namespace {

// Returns a copy, so the text outlives the temporary Motivo passed in.
std::string testo(const Motivo& motivo) { return std::string(motivo.testo()); }

TEST(Motivi, TheReasonsASaveCanMeetInTheProgramsOwnItalian)
{
    const std::vector<std::pair<int, std::string>> casi{
        {ENOENT, "file o cartella inesistente"},
        {ENOTDIR, "un file sta al posto di una cartella"},
        {EACCES, "permesso negato"},
        {EROFS, "file system di sola lettura"},
        {ENOSPC, "spazio esaurito sul disco"},
        {EFBIG, "file troppo grande"},
        {EIO, "errore di ingresso/uscita"},
        {EMLINK, "troppi collegamenti"},
        {ENAMETOOLONG, "nome troppo lungo"},
        {EMFILE, "troppi file aperti"},
        {ENFILE, "troppi file aperti nel sistema"},
        {ENOMEM, "memoria esaurita"},
        {ETXTBSY, "file in uso da un altro programma"},
        {EPIPE, "il programma che leggeva l'uscita l'ha chiusa"},
    };
    for (const auto& [numero, atteso] : casi) {
        // Both routes must give the same words, so a text changed in one alone fails here.
        EXPECT_EQ(testo(motivo(errore_errno(numero))), atteso) << atteso;
        EXPECT_EQ(std::string(motivo_di_errno(numero)), atteso) << atteso;
    }
}

// In the last case the two bytes of the accented letter give two '?', "\r\n" gives two spaces, and
// the trailing space and newline are dropped.
TEST(Motivi, AnyOtherReasonIsTheSystemsOwnOnOneLineOfAscii)
{
    // Empty means no Italian text exists for the code.
    EXPECT_EQ(motivo_in_italiano(errore_errno(EPERM)), "");
    EXPECT_EQ(testo(motivo(errore_errno(EPERM))), std::strerror(EPERM));
    EXPECT_EQ(std::string(motivo_di_errno(EPERM)), std::strerror(EPERM));

    // A system whose texts are translated into another character set, and
    // run over more than one line.
    EXPECT_EQ(testo(in_una_riga("Op\xC3\xA9ration\r\nnon permise \n")), "Op??ration  non permise");
}

} // namespace
