// The start of a DOS program: what the C runtime of a DOS compiler would do
// before main, and the way out after it.
//
// DOS loads a .COM at offset 0x100 of a segment of its own, with CS, DS, ES
// and SS all on it, SP at its top, and the command line after the program's
// name at 0x80. The code is 32-bit code running in real mode, so the upper
// half of ESP, which DOS leaves as it found it, must be zero before any
// compiled code addresses the stack through it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "dos/dos.h"

extern "C" {
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
extern char __bss_end[];
extern char stack_minimo[];
extern const unsigned char riga_di_comando[128];
char* dos_argv[64];
int dos_argc_e_costruttori();
}

// The start-up proper. With -mregparm=3 main takes argc in EAX and argv in
// EDX, and exit its status in EAX.
asm(R"(
    .section .text.avvio,"ax",@progbits
    .globl avvio
avvio:
    .code16
    cld
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movzwl %sp, %esp
    andl $-4, %esp
    .code16gcc
    calll dos_argc_e_costruttori
    movl $dos_argv, %edx
    calll main
    calll exit

    .text
    .code16
# The critical-error handler (int 24h): "fail", so that the call that met a
# write-protected, missing or faulty disk returns an error code instead of
# DOS asking the user "Abort, Retry, Fail?".
rispondi_fallito:
    movb $3, %al
    iret
    .code16gcc
)");

extern "C" void rispondi_fallito();

namespace {

// The command line, split at spaces and tabs: DOS gives it as one string,
// its length at 0x80, the text from 0x81, ended by CR. Copied out, since
// the same bytes are DOS's default transfer area for directory searches.
std::array<char, 128> riga{};

int argomenti()
{
    const unsigned char* psp = riga_di_comando;
    const unsigned lunghezza = psp[0] < 127 ? psp[0] : 127;
    // No name of the program: DOS keeps it in the environment, in another
    // segment, and nothing here asks for it.
    static char nome[] = "";
    int argc = 0;
    dos_argv[argc++] = nome;
    bool dentro = false;
    for (unsigned i = 0; i < lunghezza; ++i) {
        const char c = static_cast<char>(psp[1 + i]);
        if (c == '\r')
            break;
        if (c == ' ' || c == '\t') {
            riga[i] = '\0';
            dentro = false;
            continue;
        }
        riga[i] = c;
        if (!dentro && argc < static_cast<int>(std::size(dos_argv)) - 1) {
            dos_argv[argc++] = &riga[i];
            dentro = true;
        }
    }
    dos_argv[argc] = nullptr;
    return argc;
}

} // namespace

extern "C" int dos_argc_e_costruttori()
{
    // DOS gives a .COM all the memory it has, and SP at the top of at most
    // 64 KB: with less than that free, the stack may not have its room.
    std::uintptr_t cima = 0;
    asm("movl %%esp, %0" : "=r"(cima));
    if (cima < reinterpret_cast<std::uintptr_t>(__bss_end) + reinterpret_cast<std::uintptr_t>(stack_minimo)) {
        dos::interrompi(dos::memoria_esaurita);
    }
    dos::imposta_vettore(0x24, dos::del_programma(rispondi_fallito));
    for (auto* costruttore = __init_array_start; costruttore != __init_array_end; ++costruttore)
        (*costruttore)();
    return argomenti();
}

// DOS puts back the interrupt vectors 22h to 24h from the program segment
// prefix as the program ends, so the critical-error handler goes with it.
extern "C" void exit(int stato)
{
    std::fflush(stdout);
    std::fflush(stderr);
    asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00 | (stato & 0xFF))));
    __builtin_unreachable();
}

void dos::interrompi(const char* riga)
{
    std::fflush(stdout);
    std::fputs(riga, stderr);
    std::exit(1);
}

// The destructors of objects at namespace scope are never run: nothing of
// theirs outlives the program on DOS, and the exit is a plain AH=4Ch.
extern "C" {
void* __dso_handle = nullptr;
int __cxa_atexit(void (* /*distruttore*/)(void*), void* /*oggetto*/, void* /*modulo*/) { return 0; }
}
