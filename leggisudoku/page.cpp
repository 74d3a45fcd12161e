#include "leggisudoku/page.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "leggisudoku/listing.h"

namespace {

// A sheet is a fixed two-by-two frame of slots: a grid takes the same place
// and size whatever else its sheet holds, and the frame is well inside the
// A4 page's printable height, so a browser has no reason to split it.
// Every grid is a table of fixed cells whose borders collapse: the thick
// lines come from the table's own border and from every third column's and
// row's cells.
constexpr std::string_view inizio = R"(<!DOCTYPE html>
<html lang="it">
<head>
<meta charset="utf-8">
<title>Sudoku</title>
<style>
@page { size: A4; margin: 15mm; }
html { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; color: #000; background: #fff; }
body { margin: 0; }
.foglio { display: grid; grid-template-columns: repeat(2, 82mm); grid-template-rows: repeat(2, 94mm);
  gap: 24mm 14mm; justify-content: center; align-content: center; height: 250mm; break-inside: avoid; }
.foglio + .foglio { break-before: page; }
figure { margin: 0; break-inside: avoid; }
figcaption { display: flex; justify-content: space-between; align-items: baseline;
  height: 9mm; font-size: 13pt; }
figcaption .livello { font-style: italic; }
table { border-collapse: collapse; table-layout: fixed; border: 2.4pt solid #000; }
td { width: 9mm; height: 9mm; padding: 0; border: 0.6pt solid #000;
  text-align: center; vertical-align: middle; font-size: 19pt; line-height: 1; }
td:nth-child(3n) { border-right-width: 2.4pt; }
tr:nth-child(3n) td { border-bottom-width: 2.4pt; }
@media screen { .foglio { margin: 0 auto 20mm; } }
</style>
</head>
<body>
)";

constexpr std::string_view fine = "</body>\n</html>\n";

constexpr std::ptrdiff_t per_foglio = 4;

// A cell holds a digit from 1 to 9 or nothing: only those ten cases reach
// the page, whatever the byte.
void aggiungi_tabella(std::string& pagina, const Griglia& griglia)
{
    pagina += "<table>\n";
    for (int y = 0; y < 9; ++y) {
        pagina += "<tr>";
        for (int x = 0; x < 9; ++x) {
            const int valore = griglia[cella(x, y)];
            pagina += "<td>";
            if (valore >= 1 && valore <= 9)
                pagina += static_cast<char>('0' + valore);
            pagina += "</td>";
        }
        pagina += "</tr>\n";
    }
    pagina += "</table>\n";
}

void aggiungi_schema(std::string& pagina, const SchemaDaStampare& coppia)
{
    pagina += "<figure><figcaption><span>Schema ";
    pagina += numero_in_quattro_cifre(coppia.numero);
    pagina += "</span><span class=\"livello\">";
    pagina += nome_livello(coppia.livello);
    pagina += "</span></figcaption>\n";
    aggiungi_tabella(pagina, coppia.schema);
    pagina += "</figure>\n";
}

void aggiungi_soluzione(std::string& pagina, const SchemaDaStampare& coppia)
{
    pagina += "<figure><figcaption><span>Soluzione ";
    pagina += numero_in_quattro_cifre(coppia.numero);
    pagina += "</span></figcaption>\n";
    aggiungi_tabella(pagina, coppia.soluzione);
    pagina += "</figure>\n";
}

// The pairs, four a sheet, each drawn by `aggiungi`.
void aggiungi_fogli(std::string& pagina, std::span<const SchemaDaStampare> schemi,
                    void (*aggiungi)(std::string&, const SchemaDaStampare&))
{
    for (std::ptrdiff_t primo = 0; primo < std::ssize(schemi); primo += per_foglio) {
        pagina += "<section class=\"foglio\">\n";
        const auto ultimo = std::min(primo + per_foglio, std::ssize(schemi));
        for (auto i = primo; i < ultimo; ++i)
            aggiungi(pagina, schemi[static_cast<std::size_t>(i)]);
        pagina += "</section>\n";
    }
}

} // namespace

std::string pagina_html(std::span<const SchemaDaStampare> schemi)
{
    std::string pagina(inizio);
    aggiungi_fogli(pagina, schemi, aggiungi_schema);
    aggiungi_fogli(pagina, schemi, aggiungi_soluzione);
    pagina += fine;
    return pagina;
}
