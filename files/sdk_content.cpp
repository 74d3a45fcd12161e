/*
 * Formats the .sdk bytes through impagina, shared by the DOS save and salva_coppia.
 */
#include "files/puzzle_files.h"

TestoGriglia contenuto_sdk(const Griglia& griglia) { return impagina(griglia, "\r\n"); }
