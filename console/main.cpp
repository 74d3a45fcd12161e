#include "console/driver.h"
#include "terminal/terminal.h"

int main(int argc, char* argv[])
{
    // Lives until main returns, so the console is given back on every way out.
    const terminale::SessioneConsole sessione;
    return esegui(argc, argv);
}
