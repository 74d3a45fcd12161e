// Why a call of the system failed, in words the user reads on standard error.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

// The program's own Italian text for the reasons a save or the output can
// meet (a missing name, a full disk, no permission and the like), plain
// ASCII so that any console shows it; empty for any other reason.
std::string_view motivo_in_italiano(const std::error_code& errore);

// The reason for one line of ASCII: the Italian text where there is one,
// else the system's, with any letter outside ASCII as '?' (the texts of some
// systems are translated, in a character set the console may not share).
std::string motivo(const std::error_code& errore);

// The same for an error number of the C library, for a caller that has no
// error_code: the Italian text where there is one, else the C library's.
const char* motivo_di_errno(int errore);
