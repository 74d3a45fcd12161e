#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"
#include "tests/support/key_names.h"

namespace {

using terminale::CodaTasti;
using Sorgente = CodaTasti::Sorgente;

constexpr int invio = 13;
constexpr int esc = 27;
constexpr int composto = terminale::tasto_composto;

void aggiungi(CodaTasti& coda, std::string_view byte)
{
    coda.aggiungi({reinterpret_cast<const unsigned char*>(byte.data()), byte.size()});
}

// The keys in bytes that arrive in one read, taken as the program takes them:
// while a key is complete it is taken; bytes that may begin a longer key are
// taken as they stand once the wait for the rest is over.
std::vector<int> tasti(std::string_view byte, Sorgente sorgente = Sorgente::terminale)
{
    CodaTasti coda(sorgente);
    aggiungi(coda, byte);
    std::vector<int> letti;
    for (;;) {
        if (const auto tasto = coda.prendi(true)) {
            letti.push_back(*tasto);
            continue;
        }
        if (!coda.in_attesa())
            return letti;
        const auto tasto = coda.prendi(false);
        EXPECT_TRUE(tasto.has_value()) << "bytes were waiting, yet no key came of them";
        if (!tasto)
            return letti;
        letti.push_back(*tasto);
    }
}

struct Caso {
    std::string byte;
    std::vector<int> attesi;
};

void PrintTo(const Caso& caso, std::ostream* os)
{
    for (const unsigned char c : caso.byte)
        *os << (c >= 0x21 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">");
}

class DaUnTerminale : public ::testing::TestWithParam<Caso> {};

TEST_P(DaUnTerminale, GivesTheseKeys) { EXPECT_EQ(tasti(GetParam().byte), GetParam().attesi); }

std::string nome_del_caso(const ::testing::TestParamInfo<Caso>& info)
{
    return prova::nome_dei_tasti(info.param.byte);
}

INSTANTIATE_TEST_SUITE_P(Invio, DaUnTerminale,
                         ::testing::Values(Caso{"\r", {invio}}, Caso{"\n", {invio}},
                                           // One Enter, as a terminal in newline mode sends it.
                                           Caso{"\r\n", {invio}}, Caso{"\r\r", {invio, invio}},
                                           Caso{"\n\n", {invio, invio}}, Caso{"\n\r", {invio, invio}},
                                           Caso{"\r\n\n", {invio, invio}},
                                           Caso{"\rx\n", {invio, 'x', invio}}),
                         nome_del_caso);

INSTANTIATE_TEST_SUITE_P(Esc, DaUnTerminale,
                         ::testing::Values(Caso{"\x1b", {esc}}, Caso{"\x1b\x1b", {esc, esc}},
                                           Caso{"a\x1b", {'a', esc}},
                                           // Esc and then Enter typed ahead: two keys, not Alt with Enter.
                                           Caso{"\x1b\r", {esc, invio}},
                                           // Esc and then an arrow, or Alt with an arrow: the arrow is last.
                                           Caso{"\x1b\x1b[A", {esc, composto}}),
                         nome_del_caso);

INSTANTIATE_TEST_SUITE_P(
    TastiComposti, DaUnTerminale,
    ::testing::Values(Caso{"\x1b[A", {composto}}, Caso{"\x1b[D", {composto}}, Caso{"\x1bOA", {composto}},
                      Caso{"\x1b[H", {composto}}, Caso{"\x1b[F", {composto}}, Caso{"\x1bOH", {composto}},
                      Caso{"\x1b[1~", {composto}}, Caso{"\x1b[4~", {composto}}, Caso{"\x1bOP", {composto}},
                      Caso{"\x1b[15~", {composto}}, Caso{"\x1b[24~", {composto}},
                      Caso{"\x1b[1;5C", {composto}}, Caso{"\x1b[1;2P", {composto}},
                      Caso{"\x1bO2P", {composto}},
                      // Intermediate bytes before the final one, and rxvt's shifted keys,
                      // which end in one: each still one key, Enter after it another.
                      Caso{"\x1b[2 q\r", {composto, invio}}, Caso{"\x1b[1;2 !p\r", {composto, invio}},
                      Caso{"\x1b[7$\r", {composto, invio}},
                      // F1 and F5 of the Linux console.
                      Caso{"\x1b[[A", {composto}}, Caso{"\x1b[[E", {composto}},
                      // Alt with a key.
                      Caso{"\x1bx", {composto}}, Caso{"\x1b[", {composto}}, Caso{"\x1bO", {composto}},
                      // Where Alt with a key ends and Esc before a control key begins:
                      // the last control byte, the space, and DEL.
                      Caso{"\x1b\x1f", {esc, 0x1F}}, Caso{"\x1b ", {composto}}, Caso{"\x1b\x7f", {composto}},
                      // Several in a row, and Enter on either side.
                      Caso{"\x1b[A\x1b[B", {composto, composto}}, Caso{"\r\x1b[A", {invio, composto}},
                      Caso{"\x1b[A\r", {composto, invio}},
                      // Cut short by a byte that belongs to no sequence.
                      Caso{"\x1b[\r", {composto, invio}}, Caso{"\x1b[1;\x1b", {composto, esc}}),
    nome_del_caso);

INSTANTIATE_TEST_SUITE_P(AltriTasti, DaUnTerminale,
                         ::testing::Values(Caso{"x", {'x'}}, Caso{" ", {' '}},
                                           Caso{std::string(1, '\0'), {0}},
                                           // A letter of UTF-8: one key per byte, neither Enter nor Esc.
                                           Caso{"\xc3\xb9", {0xC3, 0xB9}}),
                         nome_del_caso);

TEST(DaUnFlusso, EachByteIsAKeyWithTheSameEnter)
{
    const std::vector<Caso> casi{{"\x1b", {esc}},      {"\x1b[A", {esc, '[', 'A'}}, {"\r", {invio}},
                                 {"\n", {invio}},      {"\r\n", {invio}},           {"\n\n", {invio, invio}},
                                 {"a\x1b", {'a', esc}}};
    for (const auto& caso : casi)
        EXPECT_EQ(tasti(caso.byte, Sorgente::flusso), caso.attesi) << ::testing::PrintToString(caso);
}

TEST(DaUnFlusso, AnEscIsTakenAtOnceWithNoWaitForWhatFollows)
{
    CodaTasti coda(Sorgente::flusso);
    aggiungi(coda, "\x1b");
    EXPECT_EQ(coda.prendi(true), esc);
}

TEST(Attesa, ALoneEscWaitsForTheRestOfASequence)
{
    CodaTasti coda(Sorgente::terminale);
    aggiungi(coda, "\x1b");
    EXPECT_TRUE(coda.in_attesa());
    EXPECT_EQ(coda.prendi(true), std::nullopt);
    aggiungi(coda, "[1;5");
    EXPECT_EQ(coda.prendi(true), std::nullopt);
    aggiungi(coda, "Cq");
    EXPECT_EQ(coda.prendi(true), composto);
    EXPECT_EQ(coda.prendi(true), 'q');
    EXPECT_FALSE(coda.in_attesa());
}

TEST(Attesa, ALoneEscIsEscOnceTheWaitIsOver)
{
    CodaTasti coda(Sorgente::terminale);
    aggiungi(coda, "\x1b");
    EXPECT_EQ(coda.prendi(true), std::nullopt);
    EXPECT_EQ(coda.prendi(false), esc);
    EXPECT_FALSE(coda.in_attesa());
}

TEST(Attesa, LookingForAKeyRemovesNothing)
{
    CodaTasti coda(Sorgente::terminale);
    aggiungi(coda, "\r");
    EXPECT_TRUE(coda.in_attesa());
    EXPECT_TRUE(coda.in_attesa());
    EXPECT_EQ(coda.prendi(true), invio);
    EXPECT_FALSE(coda.in_attesa());
    EXPECT_EQ(coda.prendi(false), std::nullopt);
}

// The LF of a CR LF pair is no key, also when it comes in a later read: it
// must not pass for a key waiting, or a wait for the next key would begin
// where the caller was told one was there.
TEST(Attesa, TheLineFeedOfACrLfPairIsNoKeyWhenItComesLater)
{
    CodaTasti coda(Sorgente::terminale);
    aggiungi(coda, "\r");
    EXPECT_EQ(coda.prendi(true), invio);
    aggiungi(coda, "\n");
    EXPECT_FALSE(coda.in_attesa());
    aggiungi(coda, "\n");
    EXPECT_EQ(coda.prendi(true), invio);
}

// Bytes that never end a sequence must not fill the queue and hold it: the
// sequence is cut, taken as one key, and the bytes after it still come.
TEST(Attesa, ASequenceThatNeverEndsIsCutAndTheQueueGoesOn)
{
    CodaTasti coda(Sorgente::terminale);
    aggiungi(coda, "\x1b[" + std::string(CodaTasti::capienza - 2, '1'));
    ASSERT_EQ(coda.spazio(), 0u);
    EXPECT_EQ(coda.prendi(true), composto);
    EXPECT_GT(coda.spazio(), 0u);
    int altri = 0;
    while (const auto tasto = coda.prendi(false)) {
        EXPECT_NE(*tasto, invio);
        EXPECT_NE(*tasto, esc);
        ++altri;
    }
    EXPECT_GT(altri, 0);
    EXPECT_FALSE(coda.in_attesa());
}

} // namespace
