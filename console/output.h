// When standard output is written out: before each wait for a key, and at
// the end of the run. Output to a terminal has no buffer; into a pipe or a
// file it is written out in blocks, and only these flushes make sure that
// what the user is asked to read is there.
#pragma once

// Waits for a key, with everything printed so far written out first, so
// that `creasudoku e | tee log` shows what the wait is about before the key.
void attendi_tasto();

// Writes out what standard output still holds; false when that fails.
bool svuota_uscita();

// The reason (an errno) the first of these flushes failed for in this run;
// 0 when none failed, or the one that did gave no reason.
int primo_errore_di_uscita();
