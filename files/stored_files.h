// What a directory of stored pairs holds, read without changing anything in
// it and without waiting on anything in it: one file per platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/durable.h"

// The names of the entries of `cartella`, but for "." and "..", in no order;
// or why it could not be read.
struct NomiDellaCartella {
    Errore errore;
    std::vector<std::string> nomi;
};
NomiDellaCartella nomi_della_cartella(const std::string& cartella);

// How much of a file is read: one byte past the 215 of a stored grid's
// layout (lunghezza_sdk), which tells a longer file from a whole one.
inline constexpr std::size_t inizio_massimo = 216;

// The beginning of a file, as much as a reader needs of it.
struct InizioDelFile {
    // A link to nothing, where the platform tells one apart: `errore` then
    // says that the file is missing, though the name is there.
    bool collegamento_rotto = false;
    Errore errore;         // opening, asking after or reading it failed
    bool regolare = false; // a plain file: nothing else is read
    bool cartella = false; // a directory, where a file was looked for
    std::array<char, inizio_massimo> contenuto{};
    std::size_t letti = 0; // how many of `contenuto` were read

    // Its first bytes, up to inizio_massimo.
    [[nodiscard]] std::string_view byte() const { return {contenuto.data(), letti}; }
};

// A directory held open while its files are read. Where the system finds a
// file from an open directory (POSIX's openat), each is found by its name
// alone, and the path to the directory is walked once rather than at every
// file; elsewhere the path and the name are joined. Closed when it goes.
class CartellaAperta {
public:
    explicit CartellaAperta(std::string percorso);
    ~CartellaAperta();
    CartellaAperta(const CartellaAperta&) = delete;
    CartellaAperta& operator=(const CartellaAperta&) = delete;

    // Reads at most inizio_massimo bytes from the start of the file `nome`
    // in the directory, following links. Whatever stands under the name, it never
    // waits: not for a writer of a FIFO, nor for a device; anything but a
    // plain file is opened, looked at and closed unread. A directory that
    // could not be opened gives its error for every file.
    [[nodiscard]] InizioDelFile leggi_inizio(const std::string& nome) const;

private:
    std::string percorso_;
    Errore errore_;               // opening the directory failed
    std::intptr_t maniglia_ = -1; // the open directory, where the platform finds files from one
};
