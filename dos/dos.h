// What the DOS build asks of DOS itself (int 21h): the start-up, the small C
// library of dos/ and the DOS files of terminal/ and files/ call it through
// here. Every address is an offset in the program's one segment, which DS,
// ES and SS all hold.
#pragma once

#include <cstdint>

namespace dos {

// The registers of a call, as DOS takes and gives them.
struct Registri {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    std::uint16_t si = 0;
    std::uint16_t di = 0;
    bool riporto = false; // carry set: the call failed, its error code in ax
};

// Calls int 21h with these registers and gives them back as DOS left them.
// Through `int21`, which the tests of the save replace with one that
// records or fails DOS's calls; `int21_con_dos` is the call itself.
Registri int21(Registri registri);
Registri int21_con_dos(Registri registri);

// The offset of an object of the program, as DOS takes it in DX, DI or SI.
inline std::uint16_t indirizzo(const void* dato)
{
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(dato));
}

// The address an interrupt vector holds, segment and offset.
struct Vettore {
    std::uint16_t segmento = 0;
    std::uint16_t posizione = 0;
};
void imposta_vettore(std::uint8_t numero, Vettore vettore);
// A routine of the program, as a vector takes it.
Vettore del_programma(void (*routine)());

// Some of DOS's error codes, which errno holds in the DOS build.
inline constexpr int errore_non_trovato = 0x02;
inline constexpr int errore_percorso = 0x03;
inline constexpr int errore_accesso = 0x05;
inline constexpr int errore_disco_pieno = 0x27;

// The code of the last failed call, which DOS 3 and later tell better than
// the call itself: after a critical error answered "fail", the call says
// only that, and this gives the cause (the disk write-protected, say).
int errore_esteso();

// Writes to a handle in full: the bytes written, fewer than asked when the
// disk is full, or -1 with errno set. Through `scrivi`, which the tests of a
// full disk replace; `scrivi_con_dos` is DOS's own call, which they use for
// the standard handles.
int scrivi(std::uint16_t handle, const void* byte, std::uint16_t quanti);
int scrivi_con_dos(std::uint16_t handle, const void* byte, std::uint16_t quanti);

// The time of DOS's clock in hundredths of a second since midnight.
std::uint32_t centesimi_da_mezzanotte();

// A handle that is a character device (the console, NUL, a port) rather
// than a file; `console_in` for the console's keyboard, `nul` for NUL.
struct Dispositivo {
    bool carattere = false;
    bool console_in = false;
    bool console_out = false;
    bool nul = false;
};
Dispositivo dispositivo(std::uint16_t handle);

// Ends the run with this line on standard error and exit status 1, what
// has been printed written out first, as main does on the other platforms
// for an exception that reaches it.
[[noreturn]] void interrompi(const char* riga);
inline constexpr const char* memoria_esaurita = "Esecuzione interrotta: memoria esaurita\n";

} // namespace dos
