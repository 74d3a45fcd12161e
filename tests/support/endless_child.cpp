// A child that goes wrong the ways a faulty program can, for the tests of
// the limits the tests' runners set: `uscita` prints without end on
// standard output, `errori` on standard error, `aspetta` prints nothing and
// never ends.
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

int main(int argc, char** argv)
{
    const std::string_view modo = argc > 1 ? argv[1] : "";
    if (modo == "aspetta")
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    std::FILE* const flusso = modo == "errori" ? stderr : stdout;
    for (;;)
        std::fputs("\n\nSta bene. Provo un'altra strada\n", flusso);
}
