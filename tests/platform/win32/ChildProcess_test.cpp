// A child on Windows: the probe started with arguments the C runtime must split back exactly, in a given
// folder, its output read to the end, and the compiler's folder as Compile.bat runs it.
#include "platform/ChildProcess.h"

#include "../TempDir.h"
#include "ProbeRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qm {
namespace {

TEST(Win32ChildProcess, ArgumentsReachTheProgramAsGiven) {
    test::TempDir dir;
    const std::vector<std::string> args = {"caf\xe9.src", "a b", "say \"hi\"", "C:\\x y\\", "", "-A"};
    std::vector<std::string> argv = {test::ProbePath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string error;
    auto child = platform::StartChildProcess(argv, dir.path().string(), error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->ReadDescriptor(), -1);
    std::string out;
    std::optional<int> status;
    for (int i = 0; i < 1000 && !status; ++i) {
        if (!child->Read(out)) status = child->Exited();
        if (!status) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::ParseReport(out).arguments, args);
}

TEST(Win32ChildProcess, AMissingProgramSaysWhichAndTheCompilerRunsWhereTheBatchDoes) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(platform::StartChildProcess({dir / "missing.exe"}, dir.path().string(), error));
    EXPECT_EQ(error.rfind("Cannot start " + dir / "missing.exe" + ": ", 0), 0u) << error;
    EXPECT_EQ(platform::CompilerWorkingFolder("C:\\pol\\ecompile.exe", "C:\\quillmark\\"), "C:\\quillmark\\");
}

} // namespace
} // namespace qm
