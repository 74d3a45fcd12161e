// The bytes of the letter u with a grave accent in the console's own
// character set, the one letter of the program's texts outside ASCII.
#pragma once

#include <string_view>

namespace terminale {

// For the character set that a POSIX locale names (nl_langinfo(CODESET)),
// such as "UTF-8", "ANSI_X3.4-1968" or "ISO-8859-15".
const char* u_grave_del_codeset(std::string_view nome);

// The locale that the environment names for the character set: LC_ALL,
// else LC_CTYPE, else LANG, the first that is set and not empty; "" for
// none. (An unset variable is given as "".)
std::string_view locale_del_carattere(std::string_view lc_all, std::string_view lc_ctype,
                                      std::string_view lang);

// For the locale that the environment names (locale_del_carattere), when
// the name alone tells: a name whose
// character set is UTF-8, such as "it_IT.UTF-8", or the C locale. nullptr
// when only the system's locale data can tell, as for "it_IT" or
// "it_IT.ISO-8859-15", which may not be installed.
const char* u_grave_dal_nome_del_locale(std::string_view nome);

// For the output code page of a Windows console (GetConsoleOutputCP), such
// as 850, 1252 or 65001.
const char* u_grave_della_code_page(unsigned code_page);

} // namespace terminale
