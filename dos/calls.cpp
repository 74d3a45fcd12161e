/*
 * Wraps DOS's int 21h: most functions here fill a Registri, send it through int21 and decode what
 * comes back. A failed call shows in the carry flag, copied to `riporto`. imposta_vettore issues
 * the interrupt itself, since that call takes the segment in DS, which Registri does not carry.
 */
#include <cerrno>

#include "dos/dos.h"

namespace dos {

Registri int21_con_dos(Registri r)
{
    bool riporto = false;
    // DOS keeps the segment registers but for a few calls (59h among them),
    // and BP is not the compiler's to lose: all kept here, whatever the call.
    asm volatile("pushl %%ebp\n\t"
                 "push %%ds\n\t"
                 "push %%es\n\t"
                 "int $0x21\n\t"
                 "pop %%es\n\t"
                 "pop %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di), "=@ccc"(riporto)
                 :
                 : "memory");
    r.riporto = riporto;
    return r;
}

void imposta_vettore(std::uint8_t numero, Vettore vettore)
{
    // The vector number goes in AL under AH=25h: 0x24 gives AX=0x2524.
    const auto ax = static_cast<std::uint16_t>(0x2500 | numero);
    asm volatile("push %%ds\n\t"
                 "mov %%cx, %%ds\n\t"
                 "int $0x21\n\t"
                 "pop %%ds"
                 :
                 : "a"(ax), "c"(vettore.segmento), "d"(vettore.posizione)
                 : "memory");
}

Vettore del_programma(void (*routine)())
{
    std::uint16_t segmento = 0;
    asm("mov %%cs, %0" : "=r"(segmento));
    return {segmento, static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(routine))};
}

int errore_esteso()
{
    Registri r;
    r.ax = 0x5900;
    r = int21(r);
    return r.ax;
}

int scrivi_con_dos(std::uint16_t handle, const void* byte, std::uint16_t quanti)
{
    Registri r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = quanti;
    r.dx = indirizzo(byte);
    r = int21(r);
    if (r.riporto) {
        // Asked at once, before another DOS call can replace the error.
        errno = errore_esteso();
        return -1;
    }
    return r.ax;
}

std::uint32_t centesimi_da_mezzanotte()
{
    Registri r;
    r.ax = 0x2C00;
    r = int21(r);
    // CH and CL are hours and minutes, DH and DL seconds and hundredths: 01:02:03.04 gives 3723 *
    // 100 + 4 = 372304.
    return ((std::uint32_t{r.cx} >> 8) * 3600U + (r.cx & 0xFFU) * 60U + (r.dx >> 8)) * 100U + (r.dx & 0xFFU);
}

Dispositivo dispositivo(std::uint16_t handle)
{
    Registri r;
    r.ax = 0x4400;
    r.bx = handle;
    r = int21(r);
    // With bit 7 clear the handle is a file, whose low bits hold a drive number, not these flags.
    if (r.riporto || (r.dx & 0x80) == 0)
        return {};
    return {true, (r.dx & 0x01) != 0, (r.dx & 0x02) != 0, (r.dx & 0x04) != 0};
}

} // namespace dos
