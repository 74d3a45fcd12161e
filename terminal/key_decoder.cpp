#include "terminal/key_decoder.h"

#include <algorithm>

namespace terminale {

namespace {

constexpr unsigned char cr = 0x0D;
constexpr unsigned char lf = 0x0A;
constexpr unsigned char esc = 0x1B;
constexpr int nessun_tasto = -1;

// Real sequences are a dozen bytes at most. One that runs on is cut here and
// taken as one key, so that it always fits and never holds the keys after it.
constexpr std::size_t sequenza_massima = 32;

struct Passo {
    int tasto;             // nessun_tasto: these bytes carry no key
    std::size_t consumati; // 0: more bytes are needed to tell
};

Passo servono_altri() { return {nessun_tasto, 0}; }

bool parametro(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool finale(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// ESC [ or ESC O, then parameter bytes, then one final byte. A byte that can
// belong to no sequence ends it early; what came before it is the key.
Passo sequenza(std::span<const unsigned char> byte, bool altri_in_arrivo)
{
    // The Linux console sends F1 to F5 as ESC [ [ and a letter, whose second
    // [ would otherwise pass for a final byte and leave the letter behind.
    if (byte[1] == '[' && byte.size() >= 3 && byte[2] == '[') {
        if (byte.size() == 3)
            return altri_in_arrivo ? servono_altri() : Passo{tasto_composto, 3};
        return {tasto_composto, finale(byte[3]) ? 4u : 3u};
    }
    std::size_t i = 2;
    for (; i < byte.size() && i < sequenza_massima; ++i) {
        if (finale(byte[i]))
            return {tasto_composto, i + 1};
        if (!parametro(byte[i]))
            return {tasto_composto, i};
    }
    if (i < sequenza_massima && altri_in_arrivo)
        return servono_altri();
    return {tasto_composto, i};
}

Passo decodifica_da(std::span<const unsigned char> byte, CodaTasti::Sorgente sorgente, bool dopo_cr,
                    bool altri_in_arrivo)
{
    const unsigned char primo = byte[0];
    if (primo == lf)
        return {dopo_cr ? nessun_tasto : tasto_invio, 1};
    if (primo == cr)
        return {tasto_invio, 1};
    if (primo != esc || sorgente == CodaTasti::Sorgente::flusso)
        return {primo, 1};
    if (byte.size() == 1)
        return altri_in_arrivo ? servono_altri() : Passo{tasto_esc, 1};
    const unsigned char secondo = byte[1];
    if (secondo == '[' || secondo == 'O')
        return sequenza(byte, altri_in_arrivo);
    // Before another ESC or a control byte such as Enter, an ESC is a key of
    // its own: Esc pressed twice, or Esc and then Enter, typed ahead.
    if (secondo < 0x20)
        return {tasto_esc, 1};
    return {tasto_composto, 2};
}

} // namespace

void CodaTasti::aggiungi(std::span<const unsigned char> byte)
{
    const std::size_t quanti = std::min(byte.size(), spazio());
    std::copy_n(byte.begin(), quanti, byte_.begin() + static_cast<std::ptrdiff_t>(quanti_));
    quanti_ += quanti;
}

void CodaTasti::decodifica(bool altri_in_arrivo)
{
    while (!pronto_ && quanti_ > 0) {
        const Passo passo = decodifica_da({byte_.data(), quanti_}, sorgente_, dopo_cr_, altri_in_arrivo);
        if (passo.consumati == 0)
            return;
        dopo_cr_ = passo.consumati == 1 && byte_[0] == cr;
        const std::size_t resto = quanti_ - passo.consumati;
        std::copy_n(byte_.data() + passo.consumati, resto, byte_.data());
        quanti_ = resto;
        if (passo.tasto != nessun_tasto)
            pronto_ = passo.tasto;
    }
}

bool CodaTasti::in_attesa()
{
    decodifica(true);
    return pronto_.has_value() || quanti_ > 0;
}

std::optional<int> CodaTasti::prendi(bool altri_in_arrivo)
{
    decodifica(altri_in_arrivo);
    const std::optional<int> tasto = pronto_;
    pronto_.reset();
    return tasto;
}

} // namespace terminale
