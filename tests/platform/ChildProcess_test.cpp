// A child whose output is read here: its arguments and working folder as given, its output to the end, its
// exit status, and a stop that takes what it started with it. POSIX processes; Windows has its own in win32/.
#include "platform/ChildProcess.h"

#if __has_include(<sys/wait.h>) && __has_include(<unistd.h>)

#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace qm {
namespace {

namespace fs = std::filesystem;

// Reads to the end and waits for the exit, for at most ten seconds.
std::pair<std::string, std::optional<int>> RunToEnd(platform::ChildProcess& child) {
    std::string out;
    std::optional<int> status;
    for (int i = 0; i < 1000 && !status; ++i) {
        // The exit status is asked for only after Read reports the end of the output, so a status
        // in the result means the text is complete. After a timeout the status stays empty, which
        // matches no expected value.
        const bool more = child.Read(out);
        if (!more) status = child.Exited();
        if (!status) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {out, status};
}

TEST(ChildProcess, ArgumentsAndFolderAsGivenAndBothStreamsToTheEnd) {
    test::TempDir dir;
    // These bytes are not valid UTF-8. The folder here and the argument below must pass through
    // byte for byte, without any conversion.
    const std::string folder = dir / "t\xf6\xf6l";
    fs::create_directories(folder);
    const std::string script = folder + "/print";
    // The script prints its folder, then each argument in brackets, so that a blank inside an
    // argument and an empty argument stay visible. It then writes to the error stream and exits
    // with 3.
    test::WriteBytes(script, "#!/bin/sh\npwd\nprintf '[%s]\\n' \"$@\"\necho oops >&2\nexit 3\n");
    fs::permissions(script, fs::perms::owner_all);
    std::string error;
    // The first entry is the program itself; the script sees only the three after it.
    auto child = platform::StartChildProcess({script, "caf\xe9.src", "a b", ""}, folder, error);
    ASSERT_TRUE(child) << error;
    EXPECT_GE(child->ReadDescriptor(), 0);
    const auto [out, status] = RunToEnd(*child);
    // The error stream's line arrives in the same text as the rest, after what was printed before
    // it.
    EXPECT_EQ(out, folder + "\n[caf\xe9.src]\n[a b]\n[]\noops\n");
    EXPECT_EQ(status, 3);
}

TEST(ChildProcess, AProgramThatCannotStartSaysWhichAndWhy) {
    test::TempDir dir;
    test::WriteBytes(dir / "plain", "not a program");
    // The first path does not exist. The second is a file without execute permission, which the
    // system refuses to run, so the two reasons differ.
    for (const auto& [program, reason] : std::vector<std::pair<std::string, std::string>>{
             {dir / "missing", "No such file or directory"}, {dir / "plain", "Permission denied"}}) {
        std::string error;
        EXPECT_FALSE(platform::StartChildProcess({program}, dir.path().string(), error));
        EXPECT_EQ(error, "Cannot start " + program + ": " + reason);
    }
}

TEST(ChildProcess, StopEndsTheProgramAndWhatItStarted) {
    test::TempDir dir;
    const std::string script = dir / "wrapper";
    // The shell starts a background sleep, prints that process's id and waits, so both are alive
    // when the stop comes.
    test::WriteBytes(script, "#!/bin/sh\nsleep 60 &\necho $!\nwait\n");
    fs::permissions(script, fs::perms::owner_all);
    std::string error;
    auto child = platform::StartChildProcess({script}, dir.path().string(), error);
    ASSERT_TRUE(child) << error;
    std::string out;
    // Waits up to 500 times 10 ms, about five seconds, for the line break. Without it the id could
    // be cut short, say 12 of 1234, and the checks below would look at another process.
    for (int i = 0; i < 500 && out.find('\n') == std::string::npos; ++i) {
        child->Read(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const pid_t grandchild = std::stoi(out);
    child->Stop();
    const auto [rest, status] = RunToEnd(*child);
    // A stopped program has no exit code of its own, and its status reads -1.
    EXPECT_EQ(status, -1);
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        const std::string stat = test::ReadBytes("/proc/" + std::to_string(grandchild) + "/stat");
        // The state letter follows the program name's closing parenthesis. Z is a process that has
        // ended but that its parent has not yet collected, so it counts as gone, as does one with
        // no entry left.
        gone = stat.empty() || stat.find(") Z ") != std::string::npos;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "the program's own child still runs";
    // Keeps a failed run from leaving the sleep behind for the rest of its minute.
    if (!gone) kill(grandchild, SIGKILL);
}

TEST(ChildProcess, TheCompilerRunsInItsOwnFolder) {
    // The folder is the compiler path up to and including its last slash; a bare name has none, so
    // the second argument is used.
    EXPECT_EQ(platform::CompilerWorkingFolder("/srv/pol/ecompile", "/opt/quillmark/"), "/srv/pol/");
    EXPECT_EQ(platform::CompilerWorkingFolder("ecompile", "/opt/quillmark/"), "/opt/quillmark/");
}

} // namespace
} // namespace qm

#endif
