#include "console/driver.h"
#include "console/terminal.h"

int main(int argc, char* argv[])
{
    // Lives until main returns, so the console is given back on every way out.
    const console::SessioneConsole sessione;
    return esegui(argc, argv);
}
