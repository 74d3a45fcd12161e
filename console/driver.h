// One run of the program, from the seed to the exit status.
#pragma once

// Non-zero in the explicit mode, which the argument `e` switches on: the
// complete grid and every removal pass are drawn, and the run waits for a key
// before it ends.
extern char esplicito;

// Runs the program on its command line and gives its exit status: 1 also
// when the output could not be written in full, after saying so on standard
// error.
int esegui(int argc, const char* const argv[]);
