// ShellControl: what Compile writes and runs, what it never runs, and the close-then-start of ShellBat.
#include "tools/ShellControl.h"

#include "platform/Platform.h"

#include "../platform/TempDir.h"
#include "ToolFakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qm {
namespace {

using test::ReadBytes;

// Compile and ShellBat are driven here against fakes that start nothing and write each request
// into one shared log, so a test can compare both what was asked and in which order. Compile's
// result is read from the batch file in a temporary folder, from OutPut and from the log; failures
// arrive through the two error signals, which the fixture collects in vectors. Tests that care
// only about a second call clear the log after the first.
class ShellControlTest : public ::testing::Test {
protected:
    std::string Bat() const { return dir / "Compile.bat"; }
    // The batch's folder as the program folder is written: with the system's separator after it.
    std::string Folder() const { return dir.path().string() + platform::PathSeparator; }

    // The order of these members matters: batchPath is built from dir, both fakes hold a reference
    // to log, and shell refers to the fakes.
    test::TempDir dir;
    std::string batchPath = Bat();
    std::vector<std::string> log, runErrors, compileErrors;
    test::RecordingProcesses processes{log};
    test::RecordingRunner runner{log};
    // The path is asked for through this function, so a test can move the batch by assigning
    // batchPath after shell exists.
    ShellControl shell{processes, runner, [this] { return batchPath; }};
    Connection a = shell.OnRunError.Connect([this](std::string& e) { runErrors.push_back(e); });
    Connection b = shell.OnCompileError.Connect([this](std::string& e) { compileErrors.push_back(e); });
};

TEST_F(ShellControlTest, CompileWritesTheBatchAndRunsItInItsFolder) {
    shell.Compile("/pol/ecompile", "/srv/scripts/x.src");
    const std::string expected = "@echo off\r\n\"/pol/ecompile\" \"/srv/scripts/x.src\"\r\npause";
    EXPECT_EQ(ReadBytes(Bat()), expected);
    EXPECT_EQ(shell.OutPut(), expected);
    EXPECT_EQ(log, std::vector<std::string>{"batch " + Bat() + "|" + Folder()});
    EXPECT_TRUE(compileErrors.empty());
}

TEST_F(ShellControlTest, EmptyCompilerPathDoesNothingAtAll) {
    // A first compile leaves a text and a file behind, so the empty call can be seen to alter
    // neither.
    shell.Compile("/pol/ecompile", "/srv/a.src");
    const std::string before = shell.OutPut();
    log.clear();
    shell.Compile("", "/srv/b.src");
    EXPECT_EQ(shell.OutPut(), before);
    EXPECT_EQ(ReadBytes(Bat()), before);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(compileErrors.empty());
}

TEST_F(ShellControlTest, ALongPathThenAShortOneLeavesOnlyTheSecond) {
    shell.Compile("/pol/ecompile", "/srv/a/very/long/path/of/folders/and/folders/script.src");
    shell.Compile("/pol/ecompile", "/s.src");
    // Writing over the old bytes without cutting the file would leave the tail of the longer path
    // after pause.
    EXPECT_EQ(ReadBytes(Bat()), "@echo off\r\n\"/pol/ecompile\" \"/s.src\"\r\npause");
}

TEST_F(ShellControlTest, AFailedWriteRunsNothingAndKeepsTheOldBatch) {
    shell.Compile("/pol/ecompile", "/srv/an/older/longer/path.src");
    const std::string old = ReadBytes(Bat());
    log.clear();
    // The batch's place is taken by a folder: the write must fail.
    batchPath = dir / "blocked";
    std::filesystem::create_directory(batchPath);
    shell.Compile("/pol/ecompile", "/s.src");
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(compileErrors.size(), 1u);
    // The message has to name the path that could not be written.
    EXPECT_NE(compileErrors[0].find(batchPath), std::string::npos) << compileErrors[0];
    // OutPut holds the last text that reached the disk, not the one that was attempted.
    EXPECT_EQ(shell.OutPut(), old);
    EXPECT_EQ(ReadBytes(Bat()), old);
}

TEST_F(ShellControlTest, TheBatchFolderIsMadeWhenMissing) {
    batchPath = dir / "config/quillmark/Compile.bat";
    shell.Compile("/pol/ecompile", "");
    EXPECT_EQ(ReadBytes(batchPath), "@echo off\r\n\"/pol/ecompile\" \r\npause");
    // The folder handed to the runner follows the batch's own path and keeps its closing
    // separator.
    EXPECT_EQ(log, std::vector<std::string>{"batch " + batchPath + "|" + dir / "config/quillmark/"});
}

TEST_F(ShellControlTest, TextsABatchCannotCarryAreRefusedBeforeAnythingIsWritten) {
    // A quote would end the quoted argument early, and a line feed would start a second command
    // line. The third case shows that the compiler's path is held to the same rule.
    for (const auto& [compiler, args] :
         std::vector<std::pair<std::string, std::string>>{{"/pol/ecompile", "/srv/a\"b.src"},
                                                          {"/pol/ecompile", "/srv/a\nrm -rf ~"},
                                                          {"/pol/\"ecompile", ""}}) {
        compileErrors.clear();
        shell.Compile(compiler, args);
        EXPECT_EQ(compileErrors.size(), 1u) << args;
    }
    // No file at all means the check came before the write, not after it.
    EXPECT_FALSE(std::filesystem::exists(Bat()));
    EXPECT_TRUE(log.empty());
}

TEST_F(ShellControlTest, ShellBatClosesTheRunningCopyThenStarts) {
    shell.ShellBat("pol", "/srv/pol/");
    // The running copy is sought by folder and file joined, /srv/pol/ and pol giving /srv/pol/pol,
    // while the start gets the two apart.
    EXPECT_EQ(log, (std::vector<std::string>{"close /srv/pol/pol", "start /srv/pol/|pol"}));
    EXPECT_TRUE(runErrors.empty());
}

TEST_F(ShellControlTest, ShellBatWithAnEmptyFolderDoesNothing) {
    shell.ShellBat("pol", "");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(runErrors.empty());
}

TEST_F(ShellControlTest, AFailedStartIsReportedOnce) {
    // The fake looks failures up by folder plus file and returns the reason; an empty string
    // stands for a start that worked.
    processes.failures["/srv/pol/pol"] = "Cannot start /srv/pol/pol: No such file or directory";
    shell.ShellBat("pol", "/srv/pol/");
    EXPECT_EQ(runErrors, std::vector<std::string>{"Cannot start /srv/pol/pol: No such file or directory"});
}

} // namespace
} // namespace qm
