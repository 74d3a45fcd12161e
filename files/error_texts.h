// The program's own words for the reasons a save or the output can fail
// for, shared by every platform's table of its error codes. They keep to
// ASCII: the line goes to standard error, where the console's character set
// is not the program's to choose, and these read well in Italian without an
// accented letter.
#pragma once

namespace motivi_italiani {

inline constexpr const char* inesistente = "file o cartella inesistente";
inline constexpr const char* non_cartella = "un file sta al posto di una cartella";
inline constexpr const char* permesso_negato = "permesso negato";
inline constexpr const char* sola_lettura = "file system di sola lettura";
inline constexpr const char* disco_pieno = "spazio esaurito sul disco";
inline constexpr const char* file_troppo_grande = "file troppo grande";
inline constexpr const char* ingresso_uscita = "errore di ingresso/uscita";
inline constexpr const char* troppi_collegamenti = "troppi collegamenti";
inline constexpr const char* nome_troppo_lungo = "nome troppo lungo";
inline constexpr const char* troppi_file_aperti = "troppi file aperti";
inline constexpr const char* troppi_file_nel_sistema = "troppi file aperti nel sistema";
inline constexpr const char* memoria_esaurita = "memoria esaurita";
inline constexpr const char* quota_superata = "quota del disco superata";
inline constexpr const char* in_uso = "file in uso da un altro programma";
inline constexpr const char* lettore_andato = "il programma che leggeva l'uscita l'ha chiusa";

} // namespace motivi_italiani
