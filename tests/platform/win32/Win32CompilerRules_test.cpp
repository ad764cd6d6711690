// The compiler's path rules on Windows: ecompile.cfg's relative paths start from its own folder.
#include "platform/CompilerRules.h"

#include <gtest/gtest.h>

#include <windows.h>

// Calls the path rules with fixed strings, then looks up a variable set in this process's own
// environment; the tests share no state.
TEST(Win32CompilerRules, RelativePathsStartFromTheCfgsFolder) {
    EXPECT_EQ(qm::platform::CompilerRelativeBase("C:\\pol", "C:\\pol\\scripts"), "C:\\pol");
    for (const char* path : {"C:\\pol", "c:/pol", "\\\\server\\share\\pol"})
        EXPECT_TRUE(qm::platform::IsAbsolutePath(path)) << path;
    // "C:pol" names a drive but has no separator after the colon, so Windows resolves it against
    // that drive's current folder.
    for (const char* path : {"scripts\\modules", "C:pol", "./scripts"})
        EXPECT_FALSE(qm::platform::IsAbsolutePath(path)) << path;
}

TEST(Win32CompilerRules, ReadsTheEnvironmentTheCompilerInherits) {
    SetEnvironmentVariableA("QM_COMPILER_RULES_TEST", "C:\\a b\\ecompile.cfg");
    EXPECT_EQ(qm::platform::EnvironmentVariable("QM_COMPILER_RULES_TEST"), "C:\\a b\\ecompile.cfg");
    // A null value deletes the variable, so the next lookup must give nullopt, not an empty
    // string.
    SetEnvironmentVariableA("QM_COMPILER_RULES_TEST", nullptr);
    EXPECT_EQ(qm::platform::EnvironmentVariable("QM_COMPILER_RULES_TEST"), std::nullopt);
}
