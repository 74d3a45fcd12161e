/*
 * Checks how the byte or bytes for a u with a grave accent are chosen, from a character set's
 * name, a locale's name or a console code page. Each test walks a table of inputs and expected
 * results through one function of terminal/charset.h, so a new case is one more row. Expectations
 * are not fatal: a failing row prints its input and the rows after it still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/charset.h"

namespace {

// U+00F9 takes two bytes in UTF-8: 0xC0 + (0xF9 >> 6) = 0xC3, then 0x80 + (0xF9 & 0x3F) = 0xB9.
const std::string utf8 = "\xC3\xB9";
const std::string latin1 = "\xF9";
const std::string dos = "\x97";

TEST(LetteraUGrave, FromTheLocalesCharacterSet)
{
    // Spellings with and without hyphens must agree, and a set that lacks the letter falls back to
    // UTF-8.
    const std::vector<std::pair<std::string, std::string>> casi{
        {"UTF-8", utf8},
        {"utf8", utf8},
        {"ANSI_X3.4-1968", utf8},
        {"US-ASCII", utf8},
        {"", utf8},
        {"ISO-8859-1", latin1},
        {"ISO8859-1", latin1},
        {"iso88591", latin1},
        {"ISO-8859-15", latin1},
        {"ISO8859-15", latin1},
        {"ISO-8859-3", latin1},
        {"ISO-8859-9", latin1},
        {"ISO-8859-14", latin1},
        {"ISO-8859-16", latin1},
        // No u with a grave accent here: its byte 0xF9 is another letter.
        {"ISO-8859-2", utf8},
        {"KOI8-R", utf8},
    };
    for (const auto& [nome, attesi] : casi)
        EXPECT_EQ(terminale::u_grave_del_codeset(nome), attesi) << nome;
}

// The variables in POSIX's order; one set to "" counts as not set.
TEST(LetteraUGrave, TheLocaleOfTheCharacterSetIsLcAllElseLcCtypeElseLang)
{
    struct Caso {
        std::string lc_all, lc_ctype, lang, atteso;
    };
    const std::vector<Caso> casi{
        {"it_IT.UTF-8", "it_IT.ISO-8859-15", "C", "it_IT.UTF-8"},
        {"", "it_IT.ISO-8859-15", "it_IT.UTF-8", "it_IT.ISO-8859-15"},
        {"", "", "it_IT.UTF-8", "it_IT.UTF-8"},
        {"C", "", "it_IT.UTF-8", "C"},
        {"", "C.UTF-8", "", "C.UTF-8"},
        {"", "", "", ""},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(terminale::locale_del_carattere(caso.lc_all, caso.lc_ctype, caso.lang), caso.atteso)
            << "LC_ALL=" << caso.lc_all << " LC_CTYPE=" << caso.lc_ctype << " LANG=" << caso.lang;
}

// The name alone tells only where the answer is the same whether or not the
// locale is installed; the rest is left to the system's locale data.
TEST(LetteraUGrave, FromTheLocalesNameWhereItTells)
{
    // A null pointer means the name does not settle the answer. The last row requires the whole
    // codeset to match, not just its beginning.
    const std::vector<std::pair<std::string, const char*>> casi{
        {"", utf8.c_str()},
        {"C", utf8.c_str()},
        {"POSIX", utf8.c_str()},
        {"C.UTF-8", utf8.c_str()},
        {"it_IT.UTF-8", utf8.c_str()},
        {"it_IT.utf8", utf8.c_str()},
        {"it_IT.UTF-8@euro", utf8.c_str()},
        {"it_IT", nullptr},
        {"it_IT@euro", nullptr},
        {"it_IT.ISO-8859-15", nullptr},
        {"it_IT.ISO-8859-1@euro", nullptr},
        {"en_US.UTF-8x", nullptr},
    };
    for (const auto& [nome, attesi] : casi) {
        const char* lettera = terminale::u_grave_dal_nome_del_locale(nome);
        // Compares the characters, since equal text may sit at another address.
        if (attesi == nullptr)
            EXPECT_EQ(lettera, nullptr) << nome;
        else
            EXPECT_STREQ(lettera, attesi) << nome;
    }
}

TEST(LetteraUGrave, FromTheConsolesCodePage)
{
    // Windows numbers ISO-8859-n as 28590 + n, so 28605 is ISO-8859-15. Page 852 lacks the letter
    // and expects UTF-8.
    const std::vector<std::pair<unsigned, std::string>> casi{
        {437, dos},      {850, dos},      {858, dos},    {1252, latin1}, {28591, latin1}, {28593, latin1},
        {28599, latin1}, {28605, latin1}, {65001, utf8}, {0, utf8},      {852, utf8},
    };
    for (const auto& [pagina, attesi] : casi)
        EXPECT_EQ(terminale::u_grave_della_code_page(pagina), attesi) << pagina;
}

} // namespace
