// A process that holds a console for the tests and does nothing in it: a
// console lets others attach only through a process of its own. It reads no
// key, so every key written into the console is left for the program under
// test. It ends when the test kills it, or after ten minutes, so that a test
// that died leaves nothing running for long.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main()
{
    Sleep(10 * 60 * 1000);
    return 0;
}
