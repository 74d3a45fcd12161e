// The program allocates nothing and is built without exceptions, so nothing
// can throw past here: a run ends through esegui, or by a signal, which the
// terminal layer answers itself. On DOS, whose C library the program brings
// with it, the C++ library's own failures end the run from dos/arena.cpp.
#include "console/driver.h"
#include "terminal/terminal.h"

int main(int argc, char* argv[])
{
    // Lives until the run is over, so the console is given back on every
    // way out of esegui.
    const terminale::SessioneConsole sessione;
    return esegui(argc, argv);
}
