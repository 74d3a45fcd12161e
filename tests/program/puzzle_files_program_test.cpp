#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/sudoku.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/grids.h"
#include "tests/support/program_texts.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

using prova::elenco;
using prova::leggi;
using prova::nome;

// The removed count of the summary, or -1 when there is none, or when its
// two lines are not exactly the two numbers in plain digits.
int tolti_nel_riepilogo(const std::string& uscita)
{
    const auto dove = uscita.find(prova::testo::riepilogo);
    int tolti = -1;
    int rimanenti = -1;
    if (dove == std::string::npos
        || std::sscanf(uscita.c_str() + dove, "\nElementi tolti: %d\nRimanenti: %d", &tolti, &rimanenti) != 2
        || tolti + rimanenti != 81)
        return -1;
    const std::string righe =
        "\nElementi tolti: " + std::to_string(tolti) + "\nRimanenti: " + std::to_string(rimanenti) + "\n";
    return uscita.compare(dove, righe.size(), righe) == 0 ? tolti : -1;
}

// The pair of one number: both files laid out exactly as a grid's .sdk text,
// the solution a valid complete grid and the only solution of the puzzle,
// every clue its digit. Gives the number of empty cells of the puzzle.
int verifica_coppia(const fs::path& data, int numero)
{
    const std::string testo_schema = leggi(data / nome("game", numero));
    const std::string testo_soluzione = leggi(data / nome("solu", numero));
    const Griglia schema = prova::griglia(testo_schema);
    const Griglia soluzione = prova::griglia(testo_soluzione);
    EXPECT_EQ(testo_schema, impagina(schema, "\r\n").testo()) << numero;
    EXPECT_EQ(testo_soluzione, impagina(soluzione, "\r\n").testo()) << numero;
    EXPECT_TRUE(prova::completa_e_valida(soluzione)) << numero;
    int vuote = 0;
    for (int i = 0; i < 81; ++i) {
        if (schema[i] == 0)
            ++vuote;
        else
            EXPECT_EQ(schema[i], soluzione[i]) << numero << " cell " << i;
    }
    originale = schema;
    EXPECT_EQ(conta_soluzioni(2), 1) << numero;
    return vuote;
}

TEST(CoppiaDiFile, EscDuringTheRemovalWritesNothing)
{
    const prova::CartellaTemporanea cartella;
    const auto esito = prova::esegui({}, cartella.percorso(), {prova::Ingresso::Tipo::tubo, "\x1b"});
    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    EXPECT_NE(esito.uscita.find("Diciamo che ho finito"), std::string::npos) << esito.uscita;
    EXPECT_EQ(esito.errori, "");
    EXPECT_TRUE(fs::is_empty(cartella.percorso()));
}

TEST(CoppiaDiFile, ARunStoresThePuzzleItShowsWithItsOnlySolutionSilently)
{
    const prova::CartellaTemporanea cartella;
    const auto esito = prova::esegui({}, cartella.percorso());
    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.errori, "");
    const fs::path data = cartella.percorso() / "data";
    ASSERT_EQ(elenco(data), (std::set<std::string>{"game0000.sdk", "solu0000.sdk"}));

    EXPECT_EQ(verifica_coppia(data, 0), tolti_nel_riepilogo(esito.uscita));
    // The last grid drawn, right before the summary, is the one stored.
    const std::string disegno(impagina(prova::griglia(leggi(data / "game0000.sdk")), "\n").testo());
    EXPECT_NE(esito.uscita.find(disegno + prova::testo::riepilogo), std::string::npos) << esito.uscita;
}

TEST(CoppiaDiFile, APairThatCannotBeStoredFailsTheRunWithOneLineOnStandardError)
{
    const prova::CartellaTemporanea cartella;
    std::ofstream(cartella.percorso() / "data") << "un file";

    const auto esito = prova::esegui({}, cartella.percorso());
    ASSERT_FALSE(esito.scaduto);
    EXPECT_EQ(esito.stato, 1);
    EXPECT_EQ(esito.errori, "Schema non salvato: impossibile creare la cartella data: "
                            "un file sta al posto di una cartella\n");
    // The user still has the puzzle on the screen.
    EXPECT_GE(tolti_nel_riepilogo(esito.uscita), 1);
    EXPECT_EQ(leggi(cartella.percorso() / "data"), "un file");
    EXPECT_EQ(elenco(cartella.percorso()), std::set<std::string>{"data"});
    EXPECT_EQ(esito.uscita.find(prova::testo::saluto), std::string::npos);

    // The explicit mode still waits at the end, with the reason to read.
    const auto esplicito = prova::esegui({"e"}, cartella.percorso());
    ASSERT_FALSE(esplicito.scaduto);
    EXPECT_EQ(esplicito.stato, 1);
    EXPECT_EQ(esplicito.errori, esito.errori);
    ASSERT_GE(esplicito.uscita.size(), prova::testo::saluto.size());
    EXPECT_EQ(esplicito.uscita.substr(esplicito.uscita.size() - prova::testo::saluto.size()),
              prova::testo::saluto);
}

TEST(CoppiaDiFile, RunsStartedTogetherInOneDirectoryEachStoreTheirOwnPair)
{
    constexpr int quante = 30;
    const prova::CartellaTemporanea cartella;
    const auto esiti = prova::esegui_insieme(std::vector<fs::path>(quante, cartella.percorso()));

    for (const auto& esito : esiti) {
        ASSERT_FALSE(esito.scaduto);
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(esito.errori, "");
    }
    const fs::path data = cartella.percorso() / "data";
    std::set<std::string> attesi;
    for (int numero = 0; numero < quante; ++numero)
        attesi.insert({nome("game", numero), nome("solu", numero)});
    ASSERT_EQ(elenco(data), attesi);

    // Every run makes a puzzle of its own, so each stored pair is the one
    // exactly one run showed, drawn right before its summary, with that
    // puzzle's own solution.
    for (int numero = 0; numero < quante; ++numero) {
        verifica_coppia(data, numero);
        const Griglia schema = prova::griglia(leggi(data / nome("game", numero)));
        const std::string disegno = std::string(impagina(schema, "\n").testo()) + prova::testo::riepilogo;
        const auto mostrato =
            std::count_if(esiti.begin(), esiti.end(), [&disegno](const prova::Esito& esito) {
                return esito.uscita.find(disegno) != std::string::npos;
            });
        EXPECT_EQ(mostrato, 1) << numero;
    }
}

} // namespace
