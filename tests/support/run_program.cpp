/*
 * Runs a command in a folder and turns a run past its output cap or time limit into a failure of
 * the current test. The esegui forms put the built program's path before the arguments and go on
 * to esegui_comando, so one place makes that check for them all. esegui_insieme sends one such run
 * per folder through the same path, each on its own thread.
 */
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/run_program_platform.h"

namespace prova {

Esito esegui(const std::vector<std::string>& argomenti, const std::filesystem::path& cartella,
             const Ingresso& ingresso, std::chrono::milliseconds limite)
{
    return esegui(argomenti, cartella, ingresso, Limiti{limite});
}

Esito esegui(const std::vector<std::string>& argomenti, const std::filesystem::path& cartella,
             const Ingresso& ingresso, const Limiti& limiti)
{
    std::vector<std::string> comando{programma().string()};
    comando.insert(comando.end(), argomenti.begin(), argomenti.end());
    return esegui_comando(comando, cartella, ingresso, limiti);
}

std::vector<Esito> esegui_insieme(const std::vector<std::filesystem::path>& cartelle)
{
    // Sized before the threads start: each writes only the element at its own index, so no lock is
    // needed as long as the vector never grows meanwhile.
    std::vector<Esito> esiti(cartelle.size());
    std::vector<std::thread> corse;
    corse.reserve(cartelle.size());
    for (std::size_t i = 0; i < cartelle.size(); ++i)
        corse.emplace_back([&esiti, &cartelle, i] { esiti[i] = esegui({}, cartelle[i]); });
    // The threads hold references to both vectors, so all must end before the return; destroying
    // an unjoined std::thread would also terminate the test program.
    for (auto& corsa : corse)
        corsa.join();
    return esiti;
}

Esito esegui_comando(const std::vector<std::string>& comando, const std::filesystem::path& cartella,
                     const Ingresso& ingresso, std::chrono::milliseconds limite)
{
    return esegui_comando(comando, cartella, ingresso, Limiti{limite});
}

Esito esegui_comando(const std::vector<std::string>& comando, const std::filesystem::path& cartella,
                     const Ingresso& ingresso, const Limiti& limiti)
{
    Esito esito = esegui_entro_i_limiti(comando, cartella, ingresso, limiti);
    // Said here, whatever the test goes on to check: a test that looks only
    // at the files would otherwise pass over a run that never ended.
    const std::string che_cosa = comando.empty() ? std::string() : comando.front();
    // The cap comes first, so a run with both flags set gives one failure; scadenza_attesa
    // silences the time limit only.
    if (esito.troppa_uscita)
        ADD_FAILURE() << troppa_uscita(limiti.byte) << " (" << che_cosa << ")";
    else if (esito.scaduto && !limiti.scadenza_attesa)
        ADD_FAILURE() << tempo_scaduto << " after " << limiti.tempo.count() << " ms (" << che_cosa << ")";
    return esito;
}

} // namespace prova
