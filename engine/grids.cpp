#include "engine/sudoku.h"

Griglia originale{};
Griglia completo{};

void inizializza()
{
    originale.fill(0);
    completo.fill(0);
}
