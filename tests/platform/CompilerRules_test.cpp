// The compiler's path rules on this system: the compiler runs in its own folder here.
#include "platform/CompilerRules.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifndef _WIN32
TEST(CompilerRules, RelativePathsStartFromTheCompilersFolder) {
    EXPECT_EQ(qm::platform::CompilerRelativeBase("/etc/pol", "/opt/pol/scripts"), "/opt/pol/scripts");
    EXPECT_TRUE(qm::platform::IsAbsolutePath("/opt/pol"));
    EXPECT_FALSE(qm::platform::IsAbsolutePath("scripts/modules"));
    EXPECT_FALSE(qm::platform::IsAbsolutePath("C:/pol")); // a drive means nothing here
}

TEST(CompilerRules, ReadsTheEnvironmentTheCompilerInherits) {
    ::setenv("QM_COMPILER_RULES_TEST", "a b", 1);
    EXPECT_EQ(qm::platform::EnvironmentVariable("QM_COMPILER_RULES_TEST"), "a b");
    ::unsetenv("QM_COMPILER_RULES_TEST");
    EXPECT_EQ(qm::platform::EnvironmentVariable("QM_COMPILER_RULES_TEST"), std::nullopt);
}
#endif
