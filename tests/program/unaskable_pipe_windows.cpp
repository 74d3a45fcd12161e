// Standard input a pipe that cannot be asked how much it holds, as a pipe of
// the host system is under Wine, and a thread that starts late, as a thread
// may on a busy machine: linked into a build of the program in place of two
// of kernel32's calls. The program calls them through their import entries,
// which are defined here, so kernel32's import library adds none for them;
// the system's own are found by name. PeekNamedPipe fails on standard input
// with ERROR_NOT_SUPPORTED, and every thread created waits half a second
// before it runs. Everything else, the pipe's reads among it, is the
// system's own.
//
// So the program reads the pipe from a thread of its own, and that thread's
// first read comes long after the program could have reached the removal's
// first check: keys that were in the pipe from the start act there only if
// the program waits for the thread.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <array>
#include <cstddef>

namespace {

using Domanda = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPDWORD, LPDWORD);
using Avvio = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD);

template <typename Funzione>
Funzione del_sistema(const char* nome)
{
    return reinterpret_cast<Funzione>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), nome)));
}

constexpr DWORD ritardo_ms = 500;

struct Partenza {
    LPTHREAD_START_ROUTINE routine;
    LPVOID dati;
};

std::array<Partenza, 8> partenze{};
LONG partenze_usate = 0;

DWORD WINAPI parti_tardi(LPVOID dati)
{
    const Partenza& partenza = *static_cast<const Partenza*>(dati);
    Sleep(ritardo_ms);
    return partenza.routine(partenza.dati);
}

BOOL WINAPI domanda_rifiutata(HANDLE handle, LPVOID byte, DWORD quanti, LPDWORD letti, LPDWORD disponibili,
                              LPDWORD restanti)
{
    if (handle == GetStdHandle(STD_INPUT_HANDLE)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    return del_sistema<Domanda>("PeekNamedPipe")(handle, byte, quanti, letti, disponibili, restanti);
}

HANDLE WINAPI avvio_in_ritardo(LPSECURITY_ATTRIBUTES sicurezza, SIZE_T pila, LPTHREAD_START_ROUTINE routine,
                               LPVOID dati, DWORD opzioni, LPDWORD numero)
{
    const LONG indice = InterlockedIncrement(&partenze_usate) - 1;
    if (indice >= static_cast<LONG>(partenze.size())) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Partenza& partenza = partenze[static_cast<std::size_t>(indice)];
    partenza = {routine, dati};
    return del_sistema<Avvio>("CreateThread")(sicurezza, pila, parti_tardi, &partenza, opzioni, numero);
}

} // namespace

// The import entries through which the program's calls go.
extern "C" {
Domanda domanda_importata asm("__imp_PeekNamedPipe") = domanda_rifiutata;
Avvio avvio_importato asm("__imp_CreateThread") = avvio_in_ritardo;
}
