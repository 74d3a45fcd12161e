// The printable page's text: its sheets, captions and grids read back from
// the HTML, and what it may and may not hold.
#include "leggisudoku/page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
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

// Each piece of `testo` between an `apertura` and the next `chiusura`.
std::vector<std::string> tra(const std::string& testo, const std::string& apertura,
                             const std::string& chiusura)
{
    std::vector<std::string> pezzi;
    for (auto inizio = testo.find(apertura); inizio != std::string::npos;
         inizio = testo.find(apertura, inizio)) {
        inizio += apertura.size();
        const auto fine = testo.find(chiusura, inizio);
        if (fine == std::string::npos)
            break;
        pezzi.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + chiusura.size();
    }
    return pezzi;
}

// The words of a piece of HTML, one space apart, its tags taken for spaces.
std::string parole(const std::string& html)
{
    std::string testo;
    bool in_etichetta = false, spazio = false;
    for (const char c : html) {
        if (c == '<' || c == '>' || c == ' ' || c == '\n') {
            in_etichetta = c == '<' || (in_etichetta && c != '>');
            spazio = !testo.empty();
            continue;
        }
        if (in_etichetta)
            continue;
        if (spazio)
            testo += ' ';
        spazio = false;
        testo += c;
    }
    return testo;
}

// The table's cells in the order HTML lays them, row by row; a cell that
// is not empty and not one digit 1-9 fails the test.
Griglia griglia_della_tabella(const std::string& tabella)
{
    Griglia griglia{};
    const auto caselle = tra(tabella, "<td>", "</td>");
    EXPECT_EQ(caselle.size(), 81U) << tabella;
    for (std::size_t i = 0; i < caselle.size() && i < 81; ++i) {
        const std::string& contenuto = caselle[i];
        EXPECT_TRUE(contenuto.empty()
                    || (contenuto.size() == 1 && contenuto[0] >= '1' && contenuto[0] <= '9'))
            << "a cell holds \"" << contenuto << '"';
        if (contenuto.size() == 1)
            griglia[cella(static_cast<int>(i % 9), static_cast<int>(i / 9))] =
                static_cast<Cella>(contenuto[0] - '0');
    }
    return griglia;
}

std::vector<Foglio> fogli(const std::string& pagina)
{
    std::vector<Foglio> risultato;
    for (const auto& sezione : tra(pagina, "<section class=\"foglio\">", "</section>")) {
        Foglio foglio;
        for (const auto& figura : tra(sezione, "<figure>", "</figure>")) {
            const auto didascalie = tra(figura, "<figcaption>", "</figcaption>");
            const auto tabelle = tra(figura, "<table>", "</table>");
            EXPECT_EQ(didascalie.size(), 1U) << figura;
            EXPECT_EQ(tabelle.size(), 1U) << figura;
            EXPECT_LT(figura.find("<figcaption>"), figura.find("<table>")) << "a caption below its grid";
            if (didascalie.size() != 1 || tabelle.size() != 1)
                continue;
            foglio.didascalie.push_back(parole(didascalie[0]));
            foglio.griglie.push_back(griglia_della_tabella(tabelle[0]));
        }
        risultato.push_back(foglio);
    }
    return risultato;
}

// The declarations of the CSS rule whose selector starts a line as given.
std::string regola(const std::string& pagina, const std::string& selettore)
{
    const auto pezzi = tra(pagina, "\n" + selettore + " {", "}");
    return pezzi.empty() ? std::string("(no rule)") : pezzi[0];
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
    std::string minuscole = pagina;
    std::transform(minuscole.begin(), minuscole.end(), minuscole.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* esterno :
         {"<script", "src=", "href=", "url(", "@import", "<link", "<img", "<object", "<iframe", "//"})
        EXPECT_EQ(minuscole.find(esterno), std::string::npos) << esterno;
    EXPECT_NE(pagina.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(regola(pagina, "@page").find(" size: A4;"), std::string::npos) << regola(pagina, "@page");
    EXPECT_NE(regola(pagina, ".foglio + .foglio").find(" break-before: page;"), std::string::npos);
    EXPECT_NE(regola(pagina, "figure").find(" break-inside: avoid;"), std::string::npos);
}

} // namespace
