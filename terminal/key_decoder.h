// From the bytes that a keyboard sends to the key codes that the program
// reads. No input or output here: the platform file reads the bytes and
// hands them over, so every rule below can be tried on plain byte strings.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "terminal/terminal.h"

namespace terminale {

// Bytes read from the keyboard and not yet taken as keys.
//
// Enter is 13, whether it came as CR or as LF; CR followed by LF is a single
// Enter, as a file written on Windows or a terminal in newline mode ends its
// lines. From a terminal, Esc is 27 only when it comes alone: ESC [ ... and
// ESC O ... are the keys that terminals send as sequences, and ESC with a
// printable byte is Alt with that key. Whether an ESC comes alone is known
// only when no byte follows it within a short wait, which the caller makes.
// From anything else (a pipe, a file) each byte is one key, but for the LF
// of a CR LF.
class CodaTasti {
public:
    enum class Sorgente { terminale, flusso };

    // More bytes than the longest sequence, so a sequence always fits.
    static constexpr std::size_t capienza = 64;

    explicit CodaTasti(Sorgente sorgente) : sorgente_(sorgente) {}

    // How many bytes there is room for now.
    [[nodiscard]] std::size_t spazio() const { return capienza - quanti_; }

    // Bytes as they were read, at most spazio() of them.
    void aggiungi(std::span<const unsigned char> byte);

    // True when a key is waiting, or the first bytes of one have come.
    bool in_attesa();

    // The next key. With `altri_in_arrivo`, bytes that may be the start of a
    // longer key are kept until the rest comes; without it (the wait for the
    // rest is over, or the input has ended) they are taken as they stand.
    std::optional<int> prendi(bool altri_in_arrivo);

private:
    void decodifica(bool altri_in_arrivo);

    Sorgente sorgente_;
    std::array<unsigned char, capienza> byte_{};
    std::size_t quanti_ = 0;
    std::optional<int> pronto_; // a key already taken from the bytes
    bool dopo_cr_ = false;      // the last byte taken was a CR
};

} // namespace terminale
