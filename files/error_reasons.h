// Why a call of the system failed, in words the user reads on standard error.
#pragma once

#include <string_view>

#include "files/durable.h"
#include "files/fixed_text.h"

// One line of ASCII, as short as any reason is.
using Motivo = TestoFisso<255>;

// The program's own Italian text for the reasons a save or the output can
// meet (a missing name, a full disk, no permission and the like), plain
// ASCII so that any console shows it; empty for any other reason.
std::string_view motivo_in_italiano(const Errore& errore);

// The reason for one line of ASCII: the Italian text where there is one,
// else the system's, made one line by in_una_riga.
Motivo motivo(const Errore& errore);

// `testo` on one line of ASCII: each line end a space, any letter outside
// ASCII '?' (the texts of some systems are translated, in a character set
// the console may not share), and no spaces at the end.
Motivo in_una_riga(std::string_view testo);

// The same for an error number of the C library, for a caller that has no
// Errore: the Italian text where there is one, else the C library's.
const char* motivo_di_errno(int errore);
