// The printable page's text: its sheets, captions and grids read back from
// the HTML, and what it may and may not hold.
#include "leggisudoku/page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/grids.h"

namespace {

// What one sheet of the page holds: each grid's caption, its tags taken out
// and its words one space apart, and the grid its table draws.
struct Foglio {
    std::vector<std::string> didascalie;
    std::vector<Griglia> griglie;
};

// The table's cells in the order HTML lays them, row by row; a cell that
// is not empty and not one digit 1-9 fails the test.
Griglia griglia_della_tabella(const std::string& tabella)
{
    static const std::regex casella("<td>([^<]*)</td>");
    Griglia griglia{};
    int letti = 0;
    for (std::sregex_iterator i(tabella.begin(), tabella.end(), casella), fine; i != fine; ++i) {
        const std::string contenuto = (*i)[1];
        EXPECT_TRUE(contenuto.empty()
                    || (contenuto.size() == 1 && contenuto[0] >= '1' && contenuto[0] <= '9'))
            << "a cell holds \"" << contenuto << '"';
        if (letti < 81 && contenuto.size() == 1)
            griglia[cella(letti % 9, letti / 9)] = static_cast<Cella>(contenuto[0] - '0');
        ++letti;
    }
    EXPECT_EQ(letti, 81) << tabella;
    return griglia;
}

std::vector<Foglio> fogli(const std::string& pagina)
{
    static const std::regex sezione(R"(<section class="foglio">([\s\S]*?)</section>)");
    static const std::regex figura(
        R"(<figure><figcaption>([\s\S]*?)</figcaption>\s*(<table>[\s\S]*?</table>))");
    static const std::regex etichetta("<[^>]*>");
    std::vector<Foglio> risultato;
    for (std::sregex_iterator s(pagina.begin(), pagina.end(), sezione), fine; s != fine; ++s) {
        Foglio foglio;
        const std::string dentro = (*s)[1];
        for (std::sregex_iterator f(dentro.begin(), dentro.end(), figura); f != fine; ++f) {
            std::string didascalia = std::regex_replace((*f)[1].str(), etichetta, " ");
            didascalia = std::regex_replace(didascalia, std::regex(" +"), " ");
            didascalia = std::regex_replace(didascalia, std::regex("^ | $"), "");
            foglio.didascalie.push_back(didascalia);
            foglio.griglie.push_back(griglia_della_tabella((*f)[2]));
        }
        risultato.push_back(foglio);
    }
    return risultato;
}

std::string quattro_cifre(int numero)
{
    std::string testo = std::to_string(numero);
    return std::string(testo.size() < 4 ? 4 - testo.size() : 0, '0') + testo;
}

// n pairs, each grid different, numbered out of order and across the whole
// range, the levels in turn.
std::vector<SchemaDaStampare> coppie(int n)
{
    static const std::array numeri{9999, 0, 7, 42, 123, 1000, 5, 6, 8000, 3, 77, 4321};
    std::mt19937 caso(2027);
    std::vector<SchemaDaStampare> risultato;
    for (int i = 0; i < n; ++i) {
        const Griglia soluzione = prova::mescolata(caso);
        Griglia schema = soluzione;
        for (int c = 0; c < 81; ++c)
            if (caso() % 3 != 0)
                schema[c] = 0;
        risultato.push_back(
            {numeri[static_cast<std::size_t>(i)], schema, soluzione, static_cast<Livello>(i % 4)});
    }
    return risultato;
}

TEST(PaginaHtml, QuattroSchemiAFoglioInOrdinePoiLeSoluzioni)
{
    for (const std::size_t n : {0, 1, 3, 4, 5, 8, 9, 12}) {
        SCOPED_TRACE("pairs: " + std::to_string(n));
        const auto schemi = coppie(static_cast<int>(n));
        const auto letti = fogli(pagina_html(schemi));
        const std::size_t per_meta = (n + 3) / 4;
        ASSERT_EQ(letti.size(), 2 * per_meta);
        for (std::size_t i = 0; i < n; ++i) {
            const auto& coppia = schemi[i];
            const auto posto = i % 4;
            const auto& foglio_schemi = letti[i / 4];
            const auto& foglio_soluzioni = letti[per_meta + i / 4];
            ASSERT_EQ(foglio_schemi.griglie.size(), std::min<std::size_t>(4, n - i / 4 * 4));
            ASSERT_EQ(foglio_soluzioni.griglie.size(), foglio_schemi.griglie.size());
            EXPECT_EQ(foglio_schemi.didascalie[posto], "Schema " + quattro_cifre(coppia.numero) + " "
                                                           + std::string(nome_livello(coppia.livello)));
            EXPECT_EQ(foglio_schemi.griglie[posto], coppia.schema) << "puzzle " << i;
            EXPECT_EQ(foglio_soluzioni.didascalie[posto], "Soluzione " + quattro_cifre(coppia.numero));
            EXPECT_EQ(foglio_soluzioni.griglie[posto], coppia.soluzione) << "solution " << i;
        }
    }
}

// The grids are the only data on the page: whatever a cell holds, the page
// shows a digit 1-9 or nothing.
TEST(PaginaHtml, UnaCasellaMostraUnaCifraONulla)
{
    auto schemi = coppie(1);
    Griglia& schema = schemi[0].schema;
    const std::array<Cella, 6> fuori{0, -1, 10, '<', '&', '"'};
    for (std::size_t i = 0; i < fuori.size(); ++i)
        schema[cella(static_cast<int>(i), 4)] = fuori[i];
    Griglia atteso = schema;
    for (std::size_t i = 0; i < fuori.size(); ++i)
        atteso[cella(static_cast<int>(i), 4)] = 0;
    const auto letti = fogli(pagina_html(schemi));
    ASSERT_EQ(letti.size(), 2U);
    ASSERT_EQ(letti[0].griglie.size(), 1U);
    EXPECT_EQ(letti[0].griglie[0], atteso);
}

// Printed from any browser as it is: nothing fetched, nothing run, A4, a
// sheet to a page and no grid across two.
TEST(PaginaHtml, AutonomaSuFogliA4)
{
    const std::string pagina = pagina_html(coppie(5));
    EXPECT_TRUE(pagina.starts_with("<!DOCTYPE html>\n"));
    EXPECT_TRUE(pagina.ends_with("</html>\n"));
    for (const std::regex& esterno :
         {std::regex("<script", std::regex::icase), std::regex(R"(\b(src|href)\s*=)"),
          std::regex(R"(url\s*\()"), std::regex("@import"), std::regex("<link"), std::regex("//")})
        EXPECT_FALSE(std::regex_search(pagina, esterno)) << pagina;
    EXPECT_TRUE(std::regex_search(pagina, std::regex(R"(@page \{[^}]*size: A4[;\s])")));
    EXPECT_TRUE(std::regex_search(pagina, std::regex(R"(\.foglio \+ \.foglio \{[^}]*break-before: page)")));
    EXPECT_TRUE(std::regex_search(pagina, std::regex(R"(\nfigure \{[^}]*break-inside: avoid)")));
    EXPECT_TRUE(std::regex_search(pagina, std::regex(R"(<meta charset="utf-8">)")));
}

} // namespace
