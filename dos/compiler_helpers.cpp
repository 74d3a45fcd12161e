// The routines that g++ calls instead of emitting code for an operation,
// which its own library (libgcc) would hold: the host's 32-bit libgcc is
// code for the 386's protected mode and cannot be linked into a .COM.
// Only those the program calls are here.

extern "C" {

// std::countr_zero on 64 bits; never called with 0.
int __ctzdi2(unsigned long long valore)
{
    const auto basso = static_cast<unsigned>(valore);
    if (basso != 0)
        return __builtin_ctz(basso);
    return 32 + __builtin_ctz(static_cast<unsigned>(valore >> 32));
}
}
