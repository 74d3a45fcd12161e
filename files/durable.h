// What a save asks of the operating system so that a pair survives a signal,
// a crash of the machine or a power cut: one file per platform implements it.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

// While one lives, the signals that would end the program (on Windows, the
// console's Ctrl-C, Ctrl-Break and close) are held back: they wait, and are
// acted on as soon as the last one goes. The faults that the program's own
// code raises (a bad address, a bad instruction) are never held: the system
// would end the program for them anyway, and at once.
class SegnaliTrattenuti {
public:
    SegnaliTrattenuti();
    ~SegnaliTrattenuti();
    SegnaliTrattenuti(const SegnaliTrattenuti&) = delete;
    SegnaliTrattenuti& operator=(const SegnaliTrattenuti&) = delete;
    SegnaliTrattenuti(SegnaliTrattenuti&&) = delete;
    SegnaliTrattenuti& operator=(SegnaliTrattenuti&&) = delete;
};

// Creates the file `nome`, which must not exist yet, writes `byte` into it
// and has them reach the disk before it returns. A file system that cannot
// be asked to flush does not fail it. On failure the file may be left, with
// whatever it holds.
std::error_code scrivi_su_disco(const std::filesystem::path& nome, std::string_view byte);

// Has the names made and removed in `cartella` reach the disk. A file system
// that cannot be asked to flush does not fail it, nor does a directory that
// may be written but not read, which cannot be opened to be flushed.
std::error_code registra_nomi(const std::filesystem::path& cartella);

// Gives `nome` the name of every entry of `cartella`, in no set order, from
// one reading of the directory: false when it cannot be read.
bool leggi_nomi(const std::filesystem::path& cartella, const std::function<void(std::string_view)>& nome);

// Whether `errore` is the platform's code for a full disk quota, which has no
// portable name.
bool quota_superata(const std::error_code& errore);
