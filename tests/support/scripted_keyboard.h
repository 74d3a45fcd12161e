// A keyboard for tests: keys that become waiting at chosen keyboard checks.
//
// A check of the removal phase reads keys while kbhit, and then
// tasto_gia_arrivato, reports one, and ends with the call that reports none,
// so checks are counted by those calls: the first check is check 1, and a key
// set for check k is waiting from the start of check k on. Keys set for check
// 1 are the ones typed before the phase.
#pragma once

#include <utility>
#include <vector>

namespace tastiera_di_prova {

// Replaces the script with these (check, key) pairs, in the order typed.
void prepara(std::vector<std::pair<int, int>> tasti);

// How many checks have ended since the last prepara.
int controlli();

// How many keys getch has been asked for while none was waiting, as a wait
// for a key does.
int attese();

} // namespace tastiera_di_prova
