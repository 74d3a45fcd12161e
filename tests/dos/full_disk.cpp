// A full disk for the files a program opens, in place of the runtime's
// dos/write.cpp: DOS writes no bytes, with no error, to a file on a full
// disk, and that is what every write to a handle past the five standard
// ones gets here. DOSBox cannot show it: a FAT image it mounts takes a file
// on a full disk into its root directory instead, and a directory of the
// host has the write fail only as DOSBox closes the file, unheard.
#include "dos/dos.h"

namespace dos {

int scrivi(std::uint16_t handle, const void* byte, std::uint16_t quanti)
{
    return handle >= 5 ? 0 : scrivi_con_dos(handle, byte, quanti);
}

} // namespace dos
