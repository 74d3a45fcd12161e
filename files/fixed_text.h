// A text of bounded length, built in place: the paths and the lines of a
// save, which allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A number of 0 or more as its decimal digits, with zeros in front up to
// `almeno` of them, for a TestoFisso: the four digits of a pair's names and
// the number of a provisional directory, written into the path in place, as
// the rest of it is.
struct InCifre {
    int valore = 0;
    int almeno = 1;
};

template <std::size_t capienza>
class TestoFisso {
public:
    TestoFisso() { caratteri_[0] = '\0'; }

    // Appends as much of `pezzo` as there is room for; what does not fit is
    // left out, and troncato() says so.
    TestoFisso& operator<<(std::string_view pezzo)
    {
        for (const char c : pezzo) {
            if (lunghezza_ == capienza) {
                troncato_ = true;
                break;
            }
            caratteri_[lunghezza_++] = c;
        }
        caratteri_[lunghezza_] = '\0';
        return *this;
    }
    TestoFisso& operator<<(char c) { return *this << std::string_view(&c, 1); }
    TestoFisso& operator<<(InCifre numero)
    {
        std::array<char, 10> cifre{}; // as many as an int of 32 bits has
        std::size_t quante = 0;
        for (int resto = numero.valore;
             quante < cifre.size() && (resto > 0 || quante < static_cast<std::size_t>(numero.almeno));
             resto /= 10)
            cifre[cifre.size() - ++quante] = static_cast<char>('0' + resto % 10);
        return *this << std::string_view(cifre.data() + cifre.size() - quante, quante);
    }

    // Ended by a NUL, for the system's calls.
    [[nodiscard]] const char* c_str() const { return caratteri_.data(); }
    [[nodiscard]] std::string_view testo() const { return {caratteri_.data(), lunghezza_}; }
    [[nodiscard]] bool vuoto() const { return lunghezza_ == 0; }
    [[nodiscard]] bool troncato() const { return troncato_; }
    // Keeps the first `lunghezza` characters (no more than it has).
    void accorcia(std::size_t lunghezza)
    {
        if (lunghezza < lunghezza_)
            lunghezza_ = lunghezza;
        caratteri_[lunghezza_] = '\0';
    }

private:
    // Only what is written is touched: a path has room for thousands of
    // bytes and holds a few dozen, and the rest of its room is never read.
    std::size_t lunghezza_ = 0;
    bool troncato_ = false;
    std::array<char, capienza + 1> caratteri_; // NOLINT(cppcoreguidelines-pro-type-member-init)
};
