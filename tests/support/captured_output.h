// What the code under test prints on standard output, caught by the test
// through a pipe of its own and kept up to a cap, in place of a capture that
// keeps everything in a file. The code runs in the test's own process, so
// past the cap, or past the time limit, nothing can stop it but the end of
// the test program: it ends at once, with a line on standard error that
// says why, rather than fill the disk or hang.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/output_cap.h"

namespace prova {

class UscitaCatturata {
public:
    explicit UscitaCatturata(std::chrono::milliseconds limite = std::chrono::seconds(20),
                             std::size_t massimo = uscita_massima);
    ~UscitaCatturata();
    UscitaCatturata(const UscitaCatturata&) = delete;
    UscitaCatturata& operator=(const UscitaCatturata&) = delete;

    // Ends the capture, standard output the test's own again: what was
    // printed meanwhile.
    std::string testo();

private:
    void chiudi();

    std::size_t massimo_;
    int lettore_ = -1; // the pipe's read end
    int salvata_ = -1; // standard output as it was
    std::string tenuto_;
    std::mutex mutex_;
    std::condition_variable chiusa_;
    bool aperta_ = true;
    std::thread lettura_;
    std::thread guardia_;
};

// Each platform's calls on its C runtime's file descriptors.
namespace descrittori {

// Standard output into a new pipe: the pipe's read end, and a copy of
// standard output as it was.
struct Deviazione {
    int lettore;
    int salvata;
};
Deviazione devia_l_uscita();
// Standard output as it was; the pipe's write end goes.
void rimetti_l_uscita(int salvata);
// As read(2): the count read, 0 at the end, negative on an error.
long leggi(int fd, char* byte, unsigned quanti);
void chiudi(int fd);

} // namespace descrittori

} // namespace prova
