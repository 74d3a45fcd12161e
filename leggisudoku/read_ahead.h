// Reading ahead: one thread reads while the caller works on what was read.
#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// Calls tratta(leggi(e)) for every element e, in the elements' order, with
// each leggi in a thread of its own that runs ahead of the calling thread,
// where every tratta runs. A pair's files are then being read while the one
// before it is rated and listed. leggi must touch nothing that tratta
// touches; each result is handed over whole once leggi has returned it.
template <typename Elemento, typename Leggi, typename Tratta>
void leggendo_avanti(std::span<const Elemento> elementi, Leggi leggi, Tratta tratta)
{
    using Letto = std::invoke_result_t<Leggi&, const Elemento&>;
    std::vector<Letto> letti(elementi.size());
    // How many of `letti` are whole: the reader's store of each count comes
    // after its writing of that element, the caller's load before its reading.
    std::atomic<std::size_t> pronti{0};
    // A caller that has caught up is woken once a batch is ready rather than
    // at every element: each wake is a system call and a switch of threads.
    constexpr std::size_t lotto = 64;
    const std::jthread lettore([&] {
        for (std::size_t i = 0; i < elementi.size(); ++i) {
            letti[i] = leggi(elementi[i]);
            pronti.store(i + 1, std::memory_order_release);
            if ((i + 1) % lotto == 0 || i + 1 == elementi.size())
                pronti.notify_one();
        }
    });
    for (std::size_t i = 0; i < elementi.size(); ++i) {
        for (std::size_t visti = 0; (visti = pronti.load(std::memory_order_acquire)) <= i;)
            pronti.wait(visti, std::memory_order_acquire);
        tratta(std::move(letti[i]));
    }
}
