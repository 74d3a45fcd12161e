// The failures a piece of a test reports, caught rather than failing the
// test: for tests of what the runners report.
#pragma once

#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

namespace prova {

// Runs `fai` and gives the message of each failure it reported on this
// thread, in order. The test's own checks of them come after, outside the
// catch, where a failure of theirs counts.
template <class Fai>
std::vector<std::string> fallimenti_di(Fai&& fai)
{
    ::testing::TestPartResultArray tutti;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercettore(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &tutti);
        fai();
    }
    std::vector<std::string> messaggi;
    for (int i = 0; i < tutti.size(); ++i)
        messaggi.emplace_back(tutti.GetTestPartResult(i).message());
    return messaggi;
}

} // namespace prova
