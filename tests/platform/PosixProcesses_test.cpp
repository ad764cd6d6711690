// Starting the server and the client on POSIX systems, and closing a running copy: with a fake server copied
// from a real executable, and a fake terminal and wine that record how they were called.
#include "platform/Processes.h"

// These need /proc and POSIX processes; elsewhere the file compiles to nothing.
#if __has_include(<sys/wait.h>) && __has_include(<unistd.h>)

#include "platform/posix/PosixProcesses.h"
#include "tools/ShellControl.h"

#include "../tools/ToolFakes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

namespace qm {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
namespace fs = std::filesystem;

// A file another process writes: waits until it holds something, for at most five seconds.
std::string AwaitFile(const std::string& path) {
    // Five hundred rounds of 10 ms make up the five seconds. The size is checked as well as the
    // existence, because a shell redirection creates the file empty before the command writes to
    // it.
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(path) && fs::file_size(path) > 0) {
            // A size above zero only proves that the first bytes have arrived; the pause gives the
            // writer time to finish before the file is read.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return ReadBytes(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A timeout gives an empty text, so the caller's comparison fails instead of the test hanging.
    return "";
}

void MakeExecutable(const std::string& path, const std::string& bytes) {
    WriteBytes(path, bytes);
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

// A script that records its arguments, one a line, and its working folder.
std::string Recorder(const TempDir& dir, const std::string& name) {
    const std::string path = dir / name;
    // The folder is written before the arguments, so a test that has waited for the .args file
    // finds the .cwd file already written. The quoted "$@" keeps an argument with blanks in one
    // piece, and printf repeats its format for each argument. The single quotes around the paths
    // mean that the temporary folder's name must not contain one.
    MakeExecutable(path, "#!/bin/sh\npwd > '" + dir / (name + ".cwd") + "'\nprintf '%s\\n' \"$@\" > '" +
                             dir / (name + ".args") + "'\n");
    return path;
}

// Runs `argv` as a child of the test; the caller reaps it.
pid_t StartChild(std::vector<std::string> args) {
    // These pointers lead into the strings of `args`, which is taken by value so that they are
    // writable and stay alive until execv has used them.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // execv returns only when it fails. _exit then ends the child at once, without running the
        // exit handlers or flushing the buffers it inherited from the test program.
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the child for at most five seconds; its wait status, or -1 when it still runs.
int Reap(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended,
        // which also removes the zombie.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// Members are built in the order they are declared, and the later ones use the earlier ones: `dir`
// must come before `server` and `processes`, `log` before `runner`, and both `processes` and
// `runner` before `shell`.
class PosixProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Another user has to be able to enter this folder, or the copy in it could not be run
        // under user 65534.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        // A copied binary runs under its own path, whereas a script would show up in /proc as its
        // interpreter.
        fs::copy_file("/bin/sleep", server);
    }
    std::string Folder() const { return dir.path().string() + "/"; }

    TempDir dir;
    std::string server = dir / "pol";
    // The first entry is the terminal and the second is wine; an empty text means there is none.
    platform::PosixProcesses processes{{Recorder(dir, "terminal"), ""}};
    std::vector<std::string> log;
    test::RecordingRunner runner{log};
    ShellControl shell{processes, runner, [] { return std::string(); }};
    std::vector<std::string> errors;
    Connection c = shell.OnRunError.Connect([this](std::string& e) { errors.push_back(e); });
};

TEST_F(PosixProcessesTest, RunningServerIsClosedAndTheNewOneStartsInItsFolderInATerminal) {
    const pid_t running = StartChild({server, "60"});
    // Until the child has reached execv it is still an image of the test program, so it gets a
    // moment to become the fake server.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    shell.ShellBat("pol", Folder());

    const int status = Reap(running);
    ASSERT_NE(status, -1) << "the running copy was not asked to close";
    // sleep does not catch SIGTERM, so the wait status names the signal that ended it and tells a
    // request to close from a SIGKILL.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(AwaitFile(dir / "terminal.args"), "-e\n" + server + "\n");
    EXPECT_EQ(AwaitFile(dir / "terminal.cwd"), dir.path().string() + "\n");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PosixProcessesTest, OnlyThisUsersCopiesOfThatFileAreAsked) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to start a process as another user";
    // The same file run by another user, and another file of this user.
    const pid_t foreign =
        StartChild({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", server, "60"});
    const pid_t other = StartChild({"/bin/sleep", "60"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    // A failed execv ends the child with 127, and a setpriv that fails also exits, so a child that
    // is already gone means the case cannot be tried.
    if (waitpid(foreign, &status, WNOHANG) == foreign)
        GTEST_SKIP() << "setpriv cannot run the fake server here";

    // Zero means that neither process was asked: one has the right file but the wrong user, the
    // other the right user but the wrong file.
    EXPECT_EQ(processes.AskToClose(server), 0);

    EXPECT_EQ(waitpid(foreign, &status, WNOHANG), 0);
    EXPECT_EQ(waitpid(other, &status, WNOHANG), 0);
    kill(foreign, SIGKILL);
    kill(other, SIGKILL);
    Reap(foreign);
    Reap(other);
}

TEST_F(PosixProcessesTest, AMissingFileGivesOneMessageAndStartsNothing) {
    shell.ShellBat("pol", Folder() + "missing/");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Folder() + "missing/pol"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("No such file"), std::string::npos) << errors[0];
    // A terminal started by mistake would need time to write its file, so the check for its
    // absence waits first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(dir / "terminal.args"));
}

TEST_F(PosixProcessesTest, AnEmptyFolderAsksAndStartsNothing) {
    const pid_t running = StartChild({server, "60"});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    shell.ShellBat("pol", "");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    // A result of 0 says that the child still runs.
    EXPECT_EQ(waitpid(running, &status, WNOHANG), 0) << "the running copy was asked to close";
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(fs::exists(dir / "terminal.args"));
    kill(running, SIGKILL);
    Reap(running);
}

TEST_F(PosixProcessesTest, WindowsProgramsGoThroughWine) {
    WriteBytes(dir / "Client.exe", "MZ");
    platform::PosixProcesses noWine{{Recorder(dir, "terminal"), ""}};
    // Start returns the error text, and an empty text on success.
    const std::string refused = noWine.Start("Client.exe", Folder());
    EXPECT_NE(refused.find("wine"), std::string::npos) << refused;

    // There is no terminal here, so this also shows that a Windows program starts without one.
    platform::PosixProcesses withWine{{"", Recorder(dir, "wine")}};
    EXPECT_EQ(withWine.Start("Client.exe", Folder()), "");
    EXPECT_EQ(AwaitFile(dir / "wine.args"), dir / "Client.exe" + "\n");
    EXPECT_EQ(AwaitFile(dir / "wine.cwd"), dir.path().string() + "\n");
}

TEST_F(PosixProcessesTest, ANonExecutableOrNoTerminalCannotStart) {
    WriteBytes(dir / "notes.txt", "x");
    EXPECT_NE(processes.Start("notes.txt", Folder()), "");
    platform::PosixProcesses noTerminal{{"", ""}};
    // The fake server is executable, so the missing terminal is the only thing left to refuse.
    EXPECT_NE(noTerminal.Start("pol", Folder()).find("terminal"), std::string::npos);
}

TEST(ChooseTerminal, DebiansChoiceThenTheUsersThenXterm) {
    struct Case {
        std::set<std::string> installed;
        const char* variable;
        std::string chosen;
    };
    // With xterm and kitty installed and the variable set to kitty, the first choice is not found
    // and /bin/kitty wins. An unset or empty variable falls through to xterm, and with nothing
    // installed the result is empty.
    const std::vector<Case> cases = {
        {{"x-terminal-emulator", "xterm", "kitty"}, "kitty", "/bin/x-terminal-emulator"},
        {{"xterm", "kitty"}, "kitty", "/bin/kitty"},
        {{"xterm"}, "kitty", "/bin/xterm"},
        {{"xterm"}, nullptr, "/bin/xterm"},
        {{"xterm"}, "", "/bin/xterm"},
        {{}, "kitty", ""},
    };
    for (const Case& c : cases) {
        auto find = [&](const std::string& name) { return c.installed.count(name) ? "/bin/" + name : ""; };
        EXPECT_EQ(platform::ChooseTerminal(find, c.variable), c.chosen)
            << (c.variable ? c.variable : "(unset)");
    }
}

} // namespace
} // namespace qm

#endif
