// The platform layer on Windows for real: AppExePath from GetModuleFileNameA and the raw command-line tail,
// read by a child process started with the lines a user's shell or the file association would give it.
#include "platform/Platform.h"

#include "../TempDir.h"
#include "ProbeRunner.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <random>
#include <string>
#include <vector>

using qm::test::CopyProbe;
using qm::test::ProbePath;
using qm::test::ProbeReport;
using qm::test::RunProbe;
using qm::test::TempDir;

namespace {

TEST(Win32Platform, AppExePathIsTheModuleFileName) {
    char module[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    ASSERT_GT(length, 0u);
    const std::string path(module, length);
    // A full path with a drive letter and backslashes.
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path.substr(1, 2), ":\\") << path;
    EXPECT_EQ(path.find('/'), std::string::npos) << path;
    EXPECT_EQ(qm::platform::ExecutablePath(), path);
    EXPECT_EQ(qm::platform::BuildAppExePath(), path); // it ends in .exe already
    EXPECT_EQ(qm::platform::ExecutableFolder() + "\\" + qm::platform::ExecutableName(), path);
    EXPECT_EQ(qm::platform::ProgramFilePath("Config.cfg"), qm::platform::ExecutableFolder() + "\\Config.cfg");
}

TEST(Win32Platform, CommandLineTailArrivesUnsplitAndUnquoted) {
    TempDir dir;
    // A program folder with blanks, so that the program token itself needs quotes.
    std::filesystem::create_directory(dir.path() / "my tools");
    const std::string program = dir / "my tools\\probe.exe";
    ASSERT_EQ(CopyProbe(program), "");
    const std::string quoted = "\"" + program + "\"";
    const struct {
        std::string line;
        std::string tail;
    } cases[] = {
        // What the file association passes: the path with blanks, unquoted.
        {quoted + " C:\\My Scripts\\a b.src", "C:\\My Scripts\\a b.src"},
        // Quotes, inner runs of blanks and trailing blanks are the user's and stay.
        {quoted + "   \"C:\\a b\\x.src\"  ", "\"C:\\a b\\x.src\"  "},
        {quoted + " a  \"b c\" \\\"d\\\" 'e'", "a  \"b c\" \\\"d\\\" 'e'"},
        {quoted + "\tC:\\x.src", "C:\\x.src"},
        {quoted, ""},
        {quoted + "   ", ""},
        // The program token ends at the first blank outside quotes, wherever the quotes are.
        {"\"" + (dir / "my ") + "\"tools\\probe.exe  x  y", "x  y"},
        {"probe D:\\x.src", "D:\\x.src"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RunProbe(program, c.line).tail, c.tail);
    }
}

TEST(Win32Platform, AppExePathOfCopiesInOtherFoldersAndNames) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "blanks & more");
    const struct {
        std::string copy;
        std::string appExePath;
    } cases[] = {
        {dir / "blanks & more\\Probe.EXE", dir / "blanks & more\\Probe.EXE"},
        {dir / "probe.Exe", dir / "probe.Exe"},
        // Not an .exe name: the rule appends one.
        {dir / "probe.bin", dir / "probe.bin.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        ASSERT_EQ(CopyProbe(c.copy), "");
        const ProbeReport report = RunProbe(c.copy, "\"" + c.copy + "\"");
        EXPECT_EQ(report.appExePath, c.appExePath);
        EXPECT_EQ(report.programFolder, c.copy.substr(0, c.copy.find_last_of('\\')));
    }
}

TEST(Win32Platform, AppExePathAtADriveRootHasOneBackslash) {
    std::random_device seed;
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 2u);
    const std::string root = std::string(windows, 2) + "\\";
    const std::string copy = root + "qm-probe-" + std::to_string(seed()) + ".exe";
    const std::string error = CopyProbe(copy);
    if (!error.empty()) GTEST_SKIP() << error << " (writing to a drive root needs an administrator)";
    const ProbeReport report = RunProbe(copy, copy);
    DeleteFileA(copy.c_str());
    EXPECT_EQ(report.appExePath, copy);
    EXPECT_EQ(report.programFolder, root);
}

TEST(Win32Platform, LampsComeFromTheKeyboardState) {
    const qm::platform::LockKeyLamps lamps = qm::platform::QueryLockKeyLamps(nullptr);
    EXPECT_NE(lamps.capsLock, qm::platform::KeyLamp::Unknown);
    EXPECT_NE(lamps.numLock, qm::platform::KeyLamp::Unknown);
}

} // namespace
