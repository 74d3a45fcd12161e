// The printable page as a user meets it: pairs stored by creasudoku, the page
// leggisudoku --html makes of them, printed to PDF by a real browser
// (headless Chromium), and the PDF read back from the positions of its words
// (pdftotext -bbox) and from its pages drawn as pixels (pdftoppm).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/rating.h"
#include "engine/sudoku.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/grids.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

constexpr int coppie_salvate = 9;

// A word of the PDF and its box, in points from the page's top left corner.
struct Parola {
    std::string testo;
    double x_min, y_min, x_max, y_max;
    [[nodiscard]] double x() const { return (x_min + x_max) / 2; }
    [[nodiscard]] double y() const { return (y_min + y_max) / 2; }
};

struct PaginaPdf {
    double larghezza = 0, altezza = 0;
    std::vector<Parola> parole;
};

// The lines of a program's output.
std::vector<std::string> righe_di(const std::string& testo)
{
    std::vector<std::string> righe;
    std::istringstream flusso(testo);
    for (std::string riga; std::getline(flusso, riga);)
        righe.push_back(riga);
    return righe;
}

// pdftotext -bbox's XHTML: each page with its size, then its words, one a
// line.
std::vector<PaginaPdf> pagine_di(const std::string& xhtml)
{
    std::vector<PaginaPdf> pagine;
    for (const std::string& riga : righe_di(xhtml)) {
        const char* inizio = riga.c_str() + std::min(riga.find_first_not_of(' '), riga.size());
        PaginaPdf pagina;
        Parola parola{};
        int dopo = 0;
        if (std::sscanf(inizio, R"(<page width="%lf" height="%lf">)", &pagina.larghezza, &pagina.altezza)
            == 2)
            pagine.push_back(pagina);
        else if (std::sscanf(inizio, R"(<word xMin="%lf" yMin="%lf" xMax="%lf" yMax="%lf">%n)", &parola.x_min,
                             &parola.y_min, &parola.x_max, &parola.y_max, &dopo)
                     == 4
                 && dopo > 0 && !pagine.empty()) {
            const std::string resto(inizio + dopo);
            parola.testo = resto.substr(0, resto.find("</word>"));
            pagine.back().parole.push_back(parola);
        }
    }
    return pagine;
}

bool solo_cifre(const std::string& testo, char da)
{
    return !testo.empty()
           && std::all_of(testo.begin(), testo.end(), [da](char c) { return c >= da && c <= '9'; });
}

// A caption as printed: its first word's box, its kind, its number and what
// follows them on its line (the level, for a puzzle).
struct Didascalia {
    Parola parola;
    std::string tipo;
    int numero = -1;
    std::vector<std::string> resto;
};

// The digits of a grid, each with the centre of its box. A word of several
// digits (cells close enough for the reader to join them) is split evenly.
struct Cifra {
    int valore;
    double x, y;
};

std::vector<Cifra> cifre_di(const PaginaPdf& pagina)
{
    std::vector<Cifra> cifre;
    for (const auto& parola : pagina.parole) {
        if (!solo_cifre(parola.testo, '1') || parola.testo.size() > 9)
            continue;
        const double passo = (parola.x_max - parola.x_min) / static_cast<double>(parola.testo.size());
        for (std::size_t i = 0; i < parola.testo.size(); ++i)
            cifre.push_back(
                {parola.testo[i] - '0', parola.x_min + passo * (static_cast<double>(i) + 0.5), parola.y()});
    }
    return cifre;
}

std::vector<Didascalia> didascalie_di(const PaginaPdf& pagina)
{
    const auto sulla_riga = [](const Parola& a, const Parola& b) { return std::abs(a.y_min - b.y_min) < 2; };
    std::vector<Didascalia> didascalie;
    for (const auto& parola : pagina.parole) {
        if (parola.testo != "Schema" && parola.testo != "Soluzione")
            continue;
        Didascalia didascalia{parola, parola.testo, -1, {}};
        // The words after it on its line, up to the next caption's.
        std::vector<const Parola*> dopo;
        for (const auto& altra : pagina.parole)
            if (sulla_riga(altra, parola) && altra.x_min > parola.x_max)
                dopo.push_back(&altra);
        std::sort(dopo.begin(), dopo.end(),
                  [](const Parola* a, const Parola* b) { return a->x_min < b->x_min; });
        for (const Parola* altra : dopo) {
            if (altra->testo == "Schema" || altra->testo == "Soluzione")
                break;
            if (didascalia.numero < 0 && solo_cifre(altra->testo, '0') && altra->testo.size() == 4)
                didascalia.numero = std::stoi(altra->testo);
            else
                didascalia.resto.push_back(altra->testo);
        }
        didascalie.push_back(didascalia);
    }
    // Reading order: by line, then from the left.
    std::sort(didascalie.begin(), didascalie.end(), [](const Didascalia& a, const Didascalia& b) {
        if (std::abs(a.parola.y_min - b.parola.y_min) >= 2)
            return a.parola.y_min < b.parola.y_min;
        return a.parola.x_min < b.parola.x_min;
    });
    return didascalie;
}

// The caption a digit belongs to: of those above it and to its left, the
// lowest, then the rightmost. None for a digit above or left of every
// caption.
std::optional<std::size_t> didascalia_di(const std::vector<Didascalia>& didascalie, const Cifra& cifra)
{
    std::optional<std::size_t> scelta;
    for (std::size_t i = 0; i < didascalie.size(); ++i) {
        const Parola& p = didascalie[i].parola;
        if (p.y_max > cifra.y || p.x_min > cifra.x)
            continue;
        if (!scelta)
            scelta = i;
        const Parola& s = didascalie[*scelta].parola;
        if (p.y_min > s.y_min + 2 || (std::abs(p.y_min - s.y_min) < 2 && p.x_min > s.x_min))
            scelta = i;
    }
    return scelta;
}

// Where a grid's nine columns and nine rows fall, as distances from its
// caption's first word: learnt from a solution, whose 81 cells all hold a
// digit, and the same for every grid of the page.
struct Disegno {
    std::array<double, 9> colonne{}, righe{};
    double passo = 0;
};

// The centres of the nine groups that the values fall into, or nothing when
// they do not fall into nine groups of nine.
std::optional<std::array<double, 9>> nove_gruppi(std::vector<double> valori)
{
    std::sort(valori.begin(), valori.end());
    std::array<double, 9> centri{};
    std::size_t gruppo = 0, inizio = 0;
    for (std::size_t i = 1; i <= valori.size(); ++i)
        if (i == valori.size() || valori[i] - valori[i - 1] > 3) {
            if (gruppo == 9 || i - inizio != 9)
                return std::nullopt;
            centri[gruppo++] = (valori[inizio] + valori[i - 1]) / 2;
            inizio = i;
        }
    if (gruppo != 9)
        return std::nullopt;
    return centri;
}

std::optional<Disegno> disegno_di(const std::vector<Cifra>& cifre, const Parola& didascalia)
{
    if (cifre.size() != 81)
        return std::nullopt;
    std::vector<double> x, y;
    for (const auto& cifra : cifre) {
        x.push_back(cifra.x - didascalia.x_min);
        y.push_back(cifra.y - didascalia.y_min);
    }
    const auto colonne = nove_gruppi(x);
    const auto righe = nove_gruppi(y);
    if (!colonne || !righe)
        return std::nullopt;
    return Disegno{*colonne, *righe, ((*colonne)[8] - (*colonne)[0]) / 8};
}

// The index of the nearest of the nine, when within a third of a cell.
std::optional<int> posto(const std::array<double, 9>& centri, double valore, double passo)
{
    for (int i = 0; i < 9; ++i)
        if (std::abs(centri[static_cast<std::size_t>(i)] - valore) < passo / 3)
            return i;
    return std::nullopt;
}

std::string riga_di_81(const Griglia& griglia)
{
    std::string testo;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            testo += griglia[cella(x, y)] == 0 ? '.' : static_cast<char>('0' + griglia[cella(x, y)]);
    return testo;
}

// A page as pdftoppm draws it in grey: one byte a pixel, 0 black, 255 white.
struct Immagine {
    int larghezza = 0, altezza = 0;
    double pixel_per_punto = 0;
    std::string pixel;
};

constexpr int punti_per_pollice = 72;
constexpr int risoluzione = 300; // pixels an inch

std::optional<Immagine> immagine_di(const std::string& pgm)
{
    int larghezza = 0, altezza = 0, massimo = 0, dopo = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &larghezza, &altezza, &massimo, &dopo) != 3
        || massimo != 255 || larghezza <= 0 || altezza <= 0)
        return std::nullopt;
    // One blank after the header's last number, then the pixels.
    const auto inizio = static_cast<std::size_t>(dopo) + 1;
    const auto quanti = static_cast<std::size_t>(larghezza) * static_cast<std::size_t>(altezza);
    if (pgm.size() < inizio + quanti)
        return std::nullopt;
    return Immagine{larghezza, altezza, static_cast<double>(risoluzione) / punti_per_pollice,
                    pgm.substr(inizio, quanti)};
}

// The ink on the pixels from (x, y) for `lunghezza` points to the right or
// downwards, in pixels' worth: a black pixel counts 1, a grey one less.
double inchiostro(const Immagine& immagine, double x, double y, double lunghezza, bool verso_destra)
{
    const auto px = static_cast<long>(std::lround(x * immagine.pixel_per_punto));
    const auto py = static_cast<long>(std::lround(y * immagine.pixel_per_punto));
    const auto quanti = static_cast<long>(std::lround(lunghezza * immagine.pixel_per_punto));
    double somma = 0;
    for (long i = 0; i < quanti; ++i) {
        const long cx = verso_destra ? px + i : px;
        const long cy = verso_destra ? py : py + i;
        if (cx < 0 || cy < 0 || cx >= immagine.larghezza || cy >= immagine.altezza)
            continue;
        const auto valore = static_cast<unsigned char>(
            immagine.pixel[static_cast<std::size_t>(cy) * static_cast<std::size_t>(immagine.larghezza)
                           + static_cast<std::size_t>(cx)]);
        somma += (255.0 - valore) / 255.0;
    }
    return somma;
}

// Where the ten lines across one direction of a grid fall, from its nine
// cells' centres: the outer two half a cell past the outer centres, the
// others halfway between two.
std::array<double, 10> linee(const std::array<double, 9>& centri, double passo)
{
    std::array<double, 10> posti{};
    posti[0] = centri[0] - passo / 2;
    posti[9] = centri[8] + passo / 2;
    for (std::size_t i = 1; i < 9; ++i)
        posti[i] = (centri[i - 1] + centri[i]) / 2;
    return posti;
}

// How thick each of a grid's ten columns' lines and ten rows' lines is
// drawn, in pixels: the ink across a fifth of a cell each side of the line,
// taken at each of the nine cells along it, the median of the nine. A digit
// stays within a quarter of a cell of its centre across, so a column's line
// is read level with the cells' centres; a row's line is read a little short
// of the next column's line, clear of the digits' height.
struct Spessori {
    std::array<double, 10> colonne{}, righe{};
};

Spessori spessori(const Immagine& immagine, const Disegno& disegno, double x0, double y0)
{
    const auto mediana = [](std::array<double, 9> valori) {
        std::nth_element(valori.begin(), valori.begin() + 4, valori.end());
        return valori[4];
    };
    const double finestra = disegno.passo / 5;
    const auto verticali = linee(disegno.colonne, disegno.passo);
    const auto orizzontali = linee(disegno.righe, disegno.passo);
    Spessori risultato;
    for (std::size_t l = 0; l < 10; ++l) {
        std::array<double, 9> lungo_la_colonna{}, lungo_la_riga{};
        for (std::size_t c = 0; c < 9; ++c) {
            lungo_la_colonna[c] =
                inchiostro(immagine, x0 + verticali[l] - finestra, y0 + disegno.righe[c], 2 * finestra, true);
            lungo_la_riga[c] = inchiostro(immagine, x0 + disegno.colonne[c] + disegno.passo * 0.38,
                                          y0 + orizzontali[l] - finestra, 2 * finestra, false);
        }
        risultato.colonne[l] = mediana(lungo_la_colonna);
        risultato.righe[l] = mediana(lungo_la_riga);
    }
    return risultato;
}

// The lines around the boxes, the outer ones among them, at least twice as
// thick as the thickest line inside a box, and those there at all. (A line
// is drawn a whole number of pixels thick: at this resolution the page's are
// 3 or 4 inside the boxes and 9 or 10 around them.)
void linee_dei_riquadri(const std::array<double, 10>& spessore, const char* quali)
{
    double sottile = 0;
    for (std::size_t l = 0; l < 10; ++l)
        if (l % 3 != 0) {
            EXPECT_GT(spessore[l], 0.4) << quali << " line " << l << " is missing";
            sottile = std::max(sottile, spessore[l]);
        }
    for (std::size_t l = 0; l < 10; l += 3)
        EXPECT_GE(spessore[l], 2 * sottile) << quali << " line " << l << " is not thick";
}

// A program, found when the build was configured, run with the limits the
// tests' runner holds every child to.
prova::Esito esegui_strumento(const std::vector<std::string>& comando, const fs::path& cartella)
{
    prova::Limiti limiti;
    limiti.tempo = std::chrono::seconds(120);
    return prova::esegui_comando(comando, cartella, {}, limiti);
}

// The numbers on leggisudoku's command line, and the pairs the page should
// show for them, in its order.
struct Caso {
    std::vector<std::string> argomenti;
    std::vector<int> numeri;
};

class PaginaStampata : public testing::TestWithParam<Caso> {
protected:
    // Nine pairs, stored by the program itself.
    static void SetUpTestSuite()
    {
        cartella.emplace();
        for (int i = 0; i < coppie_salvate; ++i) {
            const auto esito = prova::esegui({}, cartella->percorso());
            ASSERT_EQ(esito.stato, 0) << esito.errori;
        }
    }
    static void TearDownTestSuite() { cartella.reset(); }
    static std::optional<prova::CartellaTemporanea> cartella;
};
std::optional<prova::CartellaTemporanea> PaginaStampata::cartella;

TEST_P(PaginaStampata, OgniGrigliaRilettaDalPdfEUgualeAlSuoFile)
{
    if (std::string(CREASUDOKU_CHROMIUM).empty() || std::string(CREASUDOKU_PDFTOTEXT).empty()
        || std::string(CREASUDOKU_PDFINFO).empty() || std::string(CREASUDOKU_PDFTOPPM).empty())
        GTEST_SKIP() << "chromium, or pdftotext, pdfinfo or pdftoppm (poppler-utils), is not installed: CI "
                        "installs them";
    const std::vector<int>& numeri = GetParam().numeri;
    const fs::path data = cartella->percorso() / "data";

    struct Coppia {
        Griglia schema, soluzione;
    };
    std::map<int, Coppia> file;
    for (const int numero : numeri) {
        const Coppia coppia{prova::griglia(prova::leggi(data / prova::nome("game", numero))),
                            prova::griglia(prova::leggi(data / prova::nome("solu", numero)))};
        ASSERT_TRUE(prova::completa_e_valida(coppia.soluzione)) << numero;
        file[numero] = coppia;
    }

    std::vector<std::string> comando{LEGGISUDOKU_PROGRAMMA, "--html"};
    comando.insert(comando.end(), GetParam().argomenti.begin(), GetParam().argomenti.end());
    const auto leggisudoku = prova::esegui_comando(comando, cartella->percorso());
    ASSERT_FALSE(leggisudoku.scaduto || leggisudoku.troppa_uscita);
    ASSERT_EQ(leggisudoku.stato, 0) << leggisudoku.errori;
    EXPECT_EQ(leggisudoku.errori, "");

    const prova::CartellaTemporanea stampa;
    const fs::path html = stampa.percorso() / "schemi.html";
    const fs::path pdf = stampa.percorso() / "schemi.pdf";
    {
        std::ofstream uscita(html, std::ios::binary);
        uscita << leggisudoku.uscita;
    }
    ASSERT_EQ(
        html.string().find_first_not_of("/-_.0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
        std::string::npos)
        << "a path that would need escaping in a file URL: " << html;
    // Running as root in CI, without a display: no sandbox, no GPU, a
    // profile of its own, and the page as is, with no header or footer.
    const auto browser =
        esegui_strumento({CREASUDOKU_CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu",
                          "--disable-dev-shm-usage", "--no-first-run", "--no-pdf-header-footer",
                          "--user-data-dir=" + (stampa.percorso() / "profilo").string(),
                          "--print-to-pdf=" + pdf.string(), "file://" + html.string()},
                         stampa.percorso());
    ASSERT_FALSE(browser.scaduto || browser.troppa_uscita) << browser.errori.substr(0, 4096);
    ASSERT_EQ(browser.stato, 0) << browser.errori.substr(0, 4096);
    ASSERT_TRUE(fs::is_regular_file(pdf)) << browser.errori.substr(0, 4096);

    const std::size_t fogli = 2 * ((numeri.size() + 3) / 4);
    const auto info = esegui_strumento({CREASUDOKU_PDFINFO, "-box", "-f", "1", "-l", "1000", pdf.string()},
                                       stampa.percorso());
    ASSERT_EQ(info.stato, 0) << info.errori;
    EXPECT_NE(info.uscita.find("\nPages:           " + std::to_string(fogli) + "\n"), std::string::npos)
        << info.uscita;
    std::size_t scatole = 0;
    for (const std::string& riga : righe_di(info.uscita)) {
        int numero = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(riga.c_str(), "Page %d MediaBox: %lf %lf %lf %lf", &numero, &x0, &y0, &x1, &y1) != 5)
            continue;
        ++scatole;
        // A4 is 210 mm by 297 mm: 595.3 by 841.9 points.
        EXPECT_NEAR(x1 - x0, 595.3, 1) << riga;
        EXPECT_NEAR(y1 - y0, 841.9, 1) << riga;
    }
    EXPECT_EQ(scatole, fogli) << info.uscita;

    const auto testo =
        esegui_strumento({CREASUDOKU_PDFTOTEXT, "-bbox", pdf.string(), "-"}, stampa.percorso());
    ASSERT_EQ(testo.stato, 0) << testo.errori;
    const auto pagine = pagine_di(testo.uscita);
    ASSERT_EQ(pagine.size(), fogli);

    // Each page's captions, and its digits by the caption they fall under.
    struct Foglio {
        std::vector<Didascalia> didascalie;
        std::vector<std::vector<Cifra>> cifre;
    };
    std::vector<Foglio> letti;
    for (std::size_t p = 0; p < pagine.size(); ++p) {
        Foglio foglio{didascalie_di(pagine[p]), {}};
        foglio.cifre.resize(foglio.didascalie.size());
        for (const auto& cifra : cifre_di(pagine[p])) {
            const auto sotto = didascalia_di(foglio.didascalie, cifra);
            if (sotto)
                foglio.cifre[*sotto].push_back(cifra);
            else
                ADD_FAILURE() << "page " << p + 1 << ": the digit " << cifra.valore << " at " << cifra.x
                              << ", " << cifra.y << " is under no caption";
        }
        letti.push_back(foglio);
    }

    // How a grid is drawn, from the first solution, and then every solution
    // drawn the same.
    const std::size_t prima_delle_soluzioni = fogli / 2;
    ASSERT_FALSE(letti[prima_delle_soluzioni].didascalie.empty());
    const auto disegno =
        disegno_di(letti[prima_delle_soluzioni].cifre[0], letti[prima_delle_soluzioni].didascalie[0].parola);
    ASSERT_TRUE(disegno) << "the first solution is not nine columns and nine rows of digits";

    for (std::size_t p = 0; p < letti.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const fs::path radice = stampa.percorso() / ("pagina" + std::to_string(p + 1));
        const auto disegnata = esegui_strumento(
            {CREASUDOKU_PDFTOPPM, "-gray", "-r", std::to_string(risoluzione), "-f", std::to_string(p + 1),
             "-l", std::to_string(p + 1), "-singlefile", pdf.string(), radice.string()},
            stampa.percorso());
        ASSERT_EQ(disegnata.stato, 0) << disegnata.errori;
        const auto immagine = immagine_di(prova::leggi(radice.string() + ".pgm"));
        ASSERT_TRUE(immagine) << "pdftoppm drew no greyscale image of the page";
        const bool soluzioni = p >= prima_delle_soluzioni;
        const std::size_t primo = (soluzioni ? p - prima_delle_soluzioni : p) * 4;
        const std::size_t quanti = std::min<std::size_t>(4, numeri.size() - primo);
        ASSERT_EQ(letti[p].didascalie.size(), quanti);
        for (std::size_t g = 0; g < quanti; ++g) {
            const Didascalia& didascalia = letti[p].didascalie[g];
            const int numero = numeri[primo + g];
            SCOPED_TRACE("pair " + std::to_string(numero));
            EXPECT_EQ(didascalia.tipo, soluzioni ? "Soluzione" : "Schema");
            EXPECT_EQ(didascalia.numero, numero);
            const Coppia& coppia = file[numero];
            if (soluzioni)
                EXPECT_TRUE(didascalia.resto.empty());
            else
                EXPECT_EQ(didascalia.resto,
                          std::vector<std::string>{std::string(nome_livello(livello(coppia.schema)))});

            if (soluzioni) {
                const auto suo = disegno_di(letti[p].cifre[g], didascalia.parola);
                ASSERT_TRUE(suo) << "a solution that is not nine columns and nine rows of digits";
                for (std::size_t i = 0; i < 9; ++i) {
                    EXPECT_NEAR(suo->colonne[i], disegno->colonne[i], 0.5) << "column " << i;
                    EXPECT_NEAR(suo->righe[i], disegno->righe[i], 0.5) << "row " << i;
                }
            }
            Griglia griglia{};
            for (const auto& cifra : letti[p].cifre[g]) {
                const auto x = posto(disegno->colonne, cifra.x - didascalia.parola.x_min, disegno->passo);
                const auto y = posto(disegno->righe, cifra.y - didascalia.parola.y_min, disegno->passo);
                if (!x || !y) {
                    ADD_FAILURE() << "the digit " << cifra.valore << " at " << cifra.x << ", " << cifra.y
                                  << " is in no cell of its grid";
                    continue;
                }
                EXPECT_EQ(griglia[cella(*x, *y)], 0) << "two digits in one cell";
                griglia[cella(*x, *y)] = static_cast<Cella>(cifra.valore);
            }
            EXPECT_EQ(riga_di_81(griglia), riga_di_81(soluzioni ? coppia.soluzione : coppia.schema));

            const auto spessore =
                spessori(*immagine, *disegno, didascalia.parola.x_min, didascalia.parola.y_min);
            linee_dei_riquadri(spessore.colonne, "column");
            linee_dei_riquadri(spessore.righe, "row");

            // The whole grid on its page, a half cell around its outer
            // digits' centres.
            const double mezza = disegno->passo / 2;
            EXPECT_GE(didascalia.parola.y_min, 0);
            EXPECT_GE(didascalia.parola.x_min + disegno->colonne[0] - mezza, 0);
            EXPECT_LE(didascalia.parola.x_min + disegno->colonne[8] + mezza, pagine[p].larghezza);
            EXPECT_LE(didascalia.parola.y_min + disegno->righe[8] + mezza, pagine[p].altezza);
        }
    }
}

// One pair alone, a full sheet, one past it in an order of the user's, and
// all of them, in ascending order.
INSTANTIATE_TEST_SUITE_P(Coppie, PaginaStampata,
                         testing::Values(Caso{{"4"}, {4}}, Caso{{"0000", "1", "2", "0003"}, {0, 1, 2, 3}},
                                         Caso{{"8", "3", "5", "0", "1"}, {8, 3, 5, 0, 1}},
                                         Caso{{}, {0, 1, 2, 3, 4, 5, 6, 7, 8}}));

} // namespace
