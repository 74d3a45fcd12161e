/*
 * Diverts standard output into a pipe that one thread drains into a string, while a second ends
 * the whole process if the capture outlasts its limit. Closing restores the output and joins the
 * reader before the text is handed out, then releases the guard.
 */
#include "tests/support/captured_output.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace prova {

namespace {

[[noreturn]] void termina(const std::string& perche)
{
    std::fprintf(stderr, "\n%s (in the test program itself, which ends here)\n", perche.c_str());
    std::fflush(stderr);
    // Skips destructors and exit handlers, which could wait on threads still running.
    std::_Exit(1);
}

} // namespace

UscitaCatturata::UscitaCatturata(std::chrono::milliseconds limite, std::size_t massimo) : massimo_(massimo)
{
    // What was printed before belongs to the test.
    std::fflush(stdout);
    const auto deviazione = descrittori::devia_l_uscita();
    lettore_ = deviazione.lettore;
    salvata_ = deviazione.salvata;
    lettura_ = std::thread([this] {
        std::array<char, 65536> byte{};
        for (long letti = 0; (letti = descrittori::leggi(lettore_, byte.data(), byte.size())) > 0;)
            if (!tieni(tenuto_, byte.data(), static_cast<std::size_t>(letti), massimo_))
                termina(troppa_uscita(massimo_));
    });
    guardia_ = std::thread([this, limite] {
        std::unique_lock<std::mutex> blocco(mutex_);
        // The predicate also covers a close that comes before this wait begins.
        if (!chiusa_.wait_for(blocco, limite, [this] { return !aperta_; }))
            termina(tempo_scaduto);
    });
}

UscitaCatturata::~UscitaCatturata() { chiudi(); }

std::string UscitaCatturata::testo()
{
    chiudi();
    return tenuto_;
}

void UscitaCatturata::chiudi()
{
    // The destructor after testo() finds the reader already joined.
    if (!lettura_.joinable())
        return;
    // Text still buffered must enter the pipe before the output is put back.
    std::fflush(stdout);
    // The pipe's last writer goes, so its reader finds the end.
    descrittori::rimetti_l_uscita(salvata_);
    lettura_.join();
    descrittori::chiudi(lettore_);
    {
        const std::lock_guard<std::mutex> blocco(mutex_);
        aperta_ = false;
    }
    chiusa_.notify_one();
    guardia_.join();
}

} // namespace prova
