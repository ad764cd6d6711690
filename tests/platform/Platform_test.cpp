// The platform layer's view of the running test program: its path, folder and name, and its answers without a
// display.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <string>

namespace qm::platform {
namespace {

constexpr bool PosixPaths = PathSeparator == '/';

TEST(Platform, ExecutablePathIsItsFolderAndName) {
    const std::string path = ExecutablePath();
    const std::string folder = ExecutableFolder();
    const std::string name = ExecutableName();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(name.rfind("core_tests", 0), 0u) << name;
    EXPECT_EQ(path, (folder.back() == PathSeparator ? folder : folder + PathSeparator) + name);
    EXPECT_EQ(BuildAppExePath(), path);
}

TEST(Platform, ProgramFilesLieBesideTheExecutable) {
    EXPECT_EQ(ProgramFolder(), ExecutableFolder());
    const std::string folder = ExecutableFolder();
    EXPECT_EQ(ProgramFilePath("Config.cfg"),
              (folder.back() == PathSeparator ? folder : folder + PathSeparator) + "Config.cfg");
}

TEST(Platform, CommandLineTailJoinsTheArgumentsAfterTheProgram) {
    if (!PosixPaths) GTEST_SKIP() << "Windows reads the process's own command line";
    const char* argv[] = {"quillmark", "/home/me/my", "scripts/x.src"};
    EXPECT_EQ(CommandLineTail(3, argv), "/home/me/my scripts/x.src");
    EXPECT_EQ(CommandLineTail(1, argv), "");
}

TEST(Platform, LampsAreUnknownWithoutADisplay) {
    if (!PosixPaths) GTEST_SKIP() << "Windows reads the lamps without a display";
    LockKeyLamps lamps = QueryLockKeyLamps(nullptr);
    EXPECT_EQ(lamps.capsLock, KeyLamp::Unknown);
    EXPECT_EQ(lamps.numLock, KeyLamp::Unknown);
}

} // namespace
} // namespace qm::platform

TEST(Platform, ClipboardTextCarriesTheSystemsLineBreak) {
    // Windows programs expect CR LF; elsewhere a CR would show as a stray character.
    const bool windows = qm::platform::PathSeparator == '\\';
    EXPECT_EQ(qm::platform::ClipboardLineBreak(), windows ? qm::LineBreak::CRLF : qm::LineBreak::LF);
}
