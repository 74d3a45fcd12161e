// main on DOS, where the program is built without exceptions: the C++
// library's failures end the run from dos/arena.cpp instead, with the same
// line and status as the catch of main.cpp.
#include "console/driver.h"
#include "terminal/terminal.h"

int main(int argc, char* argv[])
{
    const terminale::SessioneConsole sessione;
    return esegui(argc, argv);
}
