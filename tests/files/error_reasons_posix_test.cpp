#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "files/error_reasons.h"

namespace {

// The one reason that has no portable name, as POSIX systems give it.
TEST(MotiviPosix, AFullQuota)
{
    EXPECT_EQ(std::string(motivo(errore_di_sistema(EDQUOT)).testo()), "quota del disco superata");
}

} // namespace
