/*
 * Counts solutions through ricerca::leggi and ricerca::cerca; a `limite` below 1 gives 0 at once.
 */
#include "engine/search.h"

int conta_soluzioni(int limite)
{
    if (limite <= 0)
        return 0;
    ricerca::Stato s;
    const bool per_quadrato = ricerca::leggi(s);
    int trovate = 0;
    ricerca::cerca(s, per_quadrato, limite, trovate);
    return trovate;
}
