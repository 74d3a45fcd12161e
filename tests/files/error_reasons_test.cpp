#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "files/error_reasons.h"

namespace {

TEST(Motivi, TheReasonsASaveCanMeetInTheProgramsOwnItalian)
{
    using enum std::errc;
    const std::vector<std::pair<std::errc, std::string>> casi{
        {no_such_file_or_directory, "file o cartella inesistente"},
        {not_a_directory, "un file sta al posto di una cartella"},
        {permission_denied, "permesso negato"},
        {read_only_file_system, "file system di sola lettura"},
        {no_space_on_device, "spazio esaurito sul disco"},
        {file_too_large, "file troppo grande"},
        {io_error, "errore di ingresso/uscita"},
        {too_many_links, "troppi collegamenti"},
        {filename_too_long, "nome troppo lungo"},
        {too_many_files_open, "troppi file aperti"},
        {too_many_files_open_in_system, "troppi file aperti nel sistema"},
        {not_enough_memory, "memoria esaurita"},
    };
    for (const auto& [condizione, testo] : casi)
        EXPECT_EQ(motivo(std::make_error_code(condizione)), testo) << testo;
}

// A system whose texts are translated into another character set, and run
// over more than one line.
class CategoriaTradotta : public std::error_category {
public:
    [[nodiscard]] const char* name() const noexcept override { return "tradotta"; }
    [[nodiscard]] std::string message(int /*valore*/) const override
    {
        return "Op\xC3\xA9ration\r\nnon permise \n";
    }
};

TEST(Motivi, AnyOtherReasonIsTheSystemsOwnOnOneLineOfAscii)
{
    const auto non_permessa = std::make_error_code(std::errc::operation_not_permitted);
    EXPECT_EQ(motivo_in_italiano(non_permessa), "");
    EXPECT_EQ(motivo(non_permessa), non_permessa.message());

    static const CategoriaTradotta tradotta;
    EXPECT_EQ(motivo(std::error_code(1, tradotta)), "Op??ration  non permise");
}

} // namespace
