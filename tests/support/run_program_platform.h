// The part of running a command that each platform does its own way: start
// it, keep its output up to the cap, and kill it past a limit, marking which.
// run_program.cpp tells the test.
#pragma once

#include "tests/support/run_program.h"

namespace prova {

Esito esegui_entro_i_limiti(const std::vector<std::string>& comando, const std::filesystem::path& cartella,
                            const Ingresso& ingresso, const Limiti& limiti);

} // namespace prova
