// Compile.bat run by Windows' own command interpreter: the compiler gets the script's path as one argument.
#include "tools/CompileBatch.h"

#include "../../platform/TempDir.h"
#include "../../platform/win32/ProbeRunner.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using qm::test::TempDir;

// Paths with blanks, "&" (which ends a command outside quotes), "%" (which starts a
// variable even inside them), "^" and "!"; the compiler is the probe under POL's name.
TEST(Win32CompileBatch, TheCommandInterpreterHandsThePathOnAsOneArgument) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "pol tools & 100%");
    const std::string compiler = dir / "pol tools & 100%\\ecompile.exe";
    ASSERT_EQ(qm::test::CopyProbe(compiler), "");
    const std::string scripts[] = {
        "C:\\my scripts & more\\50% of %PATH%\\a b.src",
        "C:\\x^y\\!z!\\c.src",
        "C:\\plain.src",
    };
    char system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    const std::string cmd = std::string(system) + "\\cmd.exe";
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        ASSERT_TRUE(qm::PassesAsBatchArgument(script));
        const std::string batch = dir / "Compile.bat";
        qm::test::WriteBytes(batch, qm::CompileBatchText(compiler, script));
        // "pause" at the end reads a key from the piped input.
        const qm::test::ProbeReport report = qm::test::ParseReport(
            qm::test::RunCaptured(cmd.c_str(), "cmd.exe /d /c \"" + batch + "\"", "\r\n"));
        EXPECT_EQ(report.arguments, std::vector<std::string>{script});
        EXPECT_EQ(report.appExePath, compiler);
    }
}

} // namespace
