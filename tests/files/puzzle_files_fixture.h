// What the tests of the file pair share: the worked example's two files as
// they must be on disk, and a directory of each test's own to store them in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <latch>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/puzzle_files.h"
#include "tests/support/exact_path.h"
#include "tests/support/files_on_disk.h"
#include "tests/support/grids.h"
#include "tests/support/run_program.h"

namespace prova {

inline const std::string schema_sdk = "\r\n"
                                      "\r\n"
                                      " 1 . .  . . 2  . . . \r\n"
                                      " 5 . 4  . . 8  . 9 7 \r\n"
                                      " 8 . .  . . 1  . . 4 \r\n"
                                      "\r\n"
                                      " . . 3  . . .  . 2 9 \r\n"
                                      " 7 . .  . 2 .  . . 8 \r\n"
                                      " . . 5  . 3 9  4 . . \r\n"
                                      "\r\n"
                                      " . . .  . . .  . . . \r\n"
                                      " 6 . .  . . .  . 4 1 \r\n"
                                      " . . .  . . .  3 8 . \r\n";

inline const std::string soluzione_sdk = "\r\n"
                                         "\r\n"
                                         " 1 9 7  5 4 2  8 6 3 \r\n"
                                         " 5 2 4  3 6 8  1 9 7 \r\n"
                                         " 8 3 6  9 7 1  2 5 4 \r\n"
                                         "\r\n"
                                         " 4 6 3  1 8 5  7 2 9 \r\n"
                                         " 7 1 9  4 2 6  5 3 8 \r\n"
                                         " 2 8 5  7 3 9  4 1 6 \r\n"
                                         "\r\n"
                                         " 3 5 1  8 9 4  6 7 2 \r\n"
                                         " 6 7 8  2 5 3  9 4 1 \r\n"
                                         " 9 4 2  6 1 7  3 8 5 \r\n";

inline EsitoSalvataggio salva_esempio(const std::filesystem::path& cartella)
{
    return salva_coppia(cartella.string(), prova::schema_esempio, prova::soluzione_esempio);
}

// An outcome as a save would give it, for one that comes from elsewhere.
inline EsitoSalvataggio esito_di(int numero, std::string_view errore)
{
    EsitoSalvataggio esito;
    esito.numero = numero;
    esito.errore << errore;
    return esito;
}

inline std::string errore_di(const EsitoSalvataggio& esito) { return std::string(esito.errore.testo()); }

// The directory of a test, with `data` inside it, and what it held before
// the pair was stored.
class Salvataggio : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(data()); }

    [[nodiscard]] const std::filesystem::path& radice() const { return radice_.percorso(); }
    [[nodiscard]] const std::filesystem::path& data() const { return data_; }

    // A file the test puts there, made by a path under which ten thousand
    // of them take no longer on any platform than they must.
    void metti(const std::string& nome_file, const std::string& contenuto)
    {
        scrivi(percorso_esatto(data_) / nome_file, contenuto);
        prima_[nome_file] = contenuto;
    }

    // Every file put there beforehand, but for `rimpiazzato`, is as it was,
    // and nothing but `nuovi` has appeared beside them.
    void verifica_il_resto(const std::set<std::string>& nuovi, const std::string& rimpiazzato = "")
    {
        std::set<std::string> attesi = nuovi;
        for (const auto& [nome_file, contenuto] : prima_) {
            attesi.insert(nome_file);
            if (nome_file != rimpiazzato) {
                EXPECT_EQ(leggi(data_ / nome_file), contenuto) << nome_file;
            }
        }
        EXPECT_EQ(elenco(data_), attesi);
    }

    // The pair stands under `numero` and nothing else has changed.
    void verifica_coppia(const EsitoSalvataggio& esito, int numero)
    {
        ASSERT_EQ(esito.numero, numero) << errore_di(esito);
        EXPECT_EQ(errore_di(esito), "");
        EXPECT_EQ(leggi(data_ / nome("game", numero)), schema_sdk);
        EXPECT_EQ(leggi(data_ / nome("solu", numero)), soluzione_sdk);
        verifica_il_resto({nome("game", numero), nome("solu", numero)}, nome("solu", numero));
    }

    // As many saves as `quanti`, started at once, each of a pair of its own
    // beside a puzzle file of an earlier run at 0001: each takes a number of
    // its own, from 0000 up, for its own two files.
    void salva_insieme(int quanti)
    {
        metti(nome("game", 1), "schema vecchio");
        std::vector<EsitoSalvataggio> esiti(static_cast<std::size_t>(quanti));
        std::latch via(quanti);
        std::vector<std::thread> corse;
        corse.reserve(esiti.size());
        for (int k = 0; k < quanti; ++k)
            corse.emplace_back([&, k] {
                const auto [schema, soluzione] = coppia_numero(k);
                via.arrive_and_wait();
                esiti[static_cast<std::size_t>(k)] = salva_coppia(data().string(), schema, soluzione);
            });
        for (auto& corsa : corse)
            corsa.join();

        std::set<int> numeri;
        for (int k = 0; k < quanti; ++k) {
            const auto& esito = esiti[static_cast<std::size_t>(k)];
            ASSERT_GE(esito.numero, 0) << errore_di(esito);
            numeri.insert(esito.numero);
            const auto [schema, soluzione] = coppia_numero(k);
            EXPECT_EQ(leggi(data() / nome("game", esito.numero)), contenuto_sdk(schema).testo());
            EXPECT_EQ(leggi(data() / nome("solu", esito.numero)), contenuto_sdk(soluzione).testo());
        }
        std::set<int> attesi;
        for (int numero = 0; numero <= quanti; ++numero)
            if (numero != 1)
                attesi.insert(numero);
        EXPECT_EQ(numeri, attesi);
        verifica_il_resto(insieme_di_nomi(attesi));
    }

private:
    // The example grids with their digits renamed by the k-th permutation
    // of 1-9: as many different pairs as there are runs, so that a solution
    // stored beside another run's puzzle shows.
    static std::array<Griglia, 2> coppia_numero(int k)
    {
        std::array<Cella, 10> nuova{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (int i = 0; i < k; ++i)
            std::next_permutation(nuova.begin() + 1, nuova.end());
        std::array<Griglia, 2> coppia{prova::schema_esempio, prova::soluzione_esempio};
        for (Griglia& una : coppia)
            for (Cella& c : una)
                c = nuova[static_cast<std::size_t>(c)];
        return coppia;
    }

    static std::set<std::string> insieme_di_nomi(const std::set<int>& numeri)
    {
        std::set<std::string> nomi;
        for (const int numero : numeri)
            nomi.insert({nome("game", numero), nome("solu", numero)});
        return nomi;
    }

    prova::CartellaTemporanea radice_;
    std::filesystem::path data_ = radice_.percorso() / "data";
    std::map<std::string, std::string> prima_;
};

// A failure says why in one line of plain ASCII that names the place.
inline void verifica_errore(const EsitoSalvataggio& esito, const std::string& nominato)
{
    const std::string errore = errore_di(esito);
    EXPECT_EQ(esito.numero, -1);
    EXPECT_EQ(errore.rfind("Schema non salvato: ", 0), 0u) << errore;
    EXPECT_NE(errore.find(nominato), std::string::npos) << errore;
    EXPECT_TRUE(std::all_of(errore.begin(), errore.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        << errore;
}

} // namespace prova
