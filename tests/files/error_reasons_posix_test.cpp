#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "files/error_reasons.h"

namespace {

// The one reason that has no portable name, as POSIX systems give it.
TEST(MotiviPosix, AFullQuota)
{
    EXPECT_EQ(motivo(std::error_code(EDQUOT, std::generic_category())), "quota del disco superata");
    EXPECT_EQ(motivo(std::error_code(EDQUOT, std::system_category())), "quota del disco superata");
}

} // namespace
