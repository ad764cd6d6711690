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
    // 500 rounds with a 10 ms pause make up the five seconds. An empty result means the time ran
    // out, which is why callers that go on to parse the text assert that it is not empty.
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(path) && fs::file_size(path) > 0) {
            // The size turns nonzero with the writer's first bytes, so this short pause gives it
            // time to finish the rest before the file is read.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return ReadBytes(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

void MakeExecutable(const std::string& path, const std::string& bytes) {
    WriteBytes(path, bytes);
    // fs::permissions replaces the mode by default, so the file ends up as 0755 whatever mode it
    // was created with.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

// A script that records its arguments, one a line, and its working folder.
std::string Recorder(const TempDir& dir, const std::string& name) {
    const std::string path = dir / name;
    // The arguments are written after the folder, so a test that has seen the .args file can count
    // on the .cwd file being there too. Called as `terminal -e /x/pol`, the script leaves
    // "-e\n/x/pol\n" in terminal.args.
    MakeExecutable(path, "#!/bin/sh\npwd > '" + dir / (name + ".cwd") + "'\nprintf '%s\\n' \"$@\" > '" +
                             dir / (name + ".args") + "'\n");
    return path;
}

// Runs `argv` as a child of the test; the caller reaps it.
pid_t StartChild(std::vector<std::string> args) {
    std::vector<char*> argv;
    // The pointers refer into `args`, which is this function's own copy and is not changed again,
    // so they stay valid up to execv. The closing null pointer is how execv finds the end of the
    // list.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    // Only the child gets here. execv returns only when it fails, and _exit then ends the child at
    // once, so it neither runs on into the tests as a second copy of them nor runs the exit
    // handlers inherited from the parent.
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the child for at most five seconds; its wait status, or -1 when it still runs.
int Reap(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child runs and its id once it has ended. That
        // one success also removes the process entry, so a second Reap of the same id would find
        // nothing and return -1 after the full wait.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

class PosixProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        // A real copy gives the server an executable file of its own inside the test folder, so a
        // running "pol" can be told from a plain /bin/sleep.
        fs::copy_file("/bin/sleep", server);
    }
    // The closing slash matters: the program name is appended directly, as in Folder() +
    // "missing/" + "pol".
    std::string Folder() const { return dir.path().string() + "/"; }

    // Members are built in this order and destroyed in reverse. `dir` must come first because the
    // server path and the recorder script are made in it, and `shell` must follow the `processes`
    // and `runner` it is given.
    TempDir dir;
    std::string server = dir / "pol";
    // The first entry is the terminal and the second is wine; an empty string means that there is
    // none.
    platform::PosixProcesses processes{{Recorder(dir, "terminal"), ""}};
    std::vector<std::string> log;
    test::RecordingRunner runner{log};
    ShellControl shell{processes, runner, [] { return std::string(); }};
    std::vector<std::string> errors;
    Connection c = shell.OnRunError.Connect([this](std::string& e) { errors.push_back(e); });
};

TEST_F(PosixProcessesTest, TheCopyStartedHereIsClosedWithItsGroupThenTheNewOneStartsInATerminal) {
    // A terminal that runs the program in place, and a server that is a shell script with a child.
    const std::string terminal = dir / "passthrough";
    // The script is called as `passthrough -e <server>`, so "$2" is the server. exec keeps the
    // process id, so the server runs as the very process that was started as the terminal, with no
    // shell left in between.
    MakeExecutable(terminal, "#!/bin/sh\npwd > '" + dir / "terminal.cwd" + "'\nprintf '%s\\n' \"$@\" > '" +
                                 dir / "terminal.args" + "'\nexec \"$2\"\n");
    fs::remove(server);
    // The script writes its own id and that of its background sleep, for example "4100 4101\n",
    // then waits so that both stay alive until they are signalled.
    MakeExecutable(server, "#!/bin/sh\nsleep 60 &\necho $$ $! > '" + dir / "pids" + "'\nwait\n");
    platform::PosixProcesses own{{terminal, ""}};
    ShellControl ownShell{own, runner, [] { return std::string(); }};

    ownShell.ShellBat("pol", Folder());
    EXPECT_EQ(AwaitFile(dir / "terminal.args"), "-e\n" + server + "\n");
    EXPECT_EQ(AwaitFile(dir / "terminal.cwd"), dir.path().string() + "\n");
    const std::string first = AwaitFile(dir / "pids");
    ASSERT_FALSE(first.empty());
    // While a script runs, the system names the shell as its executable, so matching on the
    // executable alone would not find this copy.
    EXPECT_TRUE(own.StillRunning(server));
    // Without this, the next AwaitFile would return at once with the first copy's ids and prove
    // nothing about the second.
    fs::remove(dir / "pids");

    ownShell.ShellBat("pol", Folder());
    const std::string second = AwaitFile(dir / "pids");
    EXPECT_FALSE(second.empty()) << "the new copy did not start";
    // Both the script and its child are gone.
    const auto gone = [](const std::string& pid) {
        for (int i = 0; i < 500; ++i) {
            const std::string stat = ReadBytes("/proc/" + pid + "/stat");
            // An empty stat means that the process entry is gone. The state letter follows the
            // command name in parentheses, and Z marks a process that has ended but has not been
            // reaped yet, which counts as closed here.
            if (stat.empty() || stat.find(") Z ") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    // With "4100 4101\n" the blank is at 4 and the size is 10. The first id is the 4 characters
    // from 0, and the second is the 10 - 4 - 2 = 4 characters from 5, which leaves out the
    // newline.
    const std::size_t blank = first.find(' ');
    EXPECT_TRUE(gone(first.substr(0, blank))) << "the first copy was not closed";
    EXPECT_TRUE(gone(first.substr(blank + 1, first.size() - blank - 2))) << "its child was not closed";
    // The result counts the copies that were asked. It is 1 because the first copy is no longer
    // counted, and the call also ends the second copy so that its sleep does not outlive the test.
    EXPECT_EQ(own.AskToClose(server), 1);
    const std::size_t blank2 = second.find(' ');
    EXPECT_TRUE(gone(second.substr(blank2 + 1, second.size() - blank2 - 2)));
}

TEST_F(PosixProcessesTest, ACopyThatIgnoresTheRequestIsStillRunning) {
    const std::string terminal = dir / "passthrough";
    MakeExecutable(terminal, "#!/bin/sh\nexec \"$2\"\n");
    fs::remove(server);
    // The trap is set before the id is written, so once the pids file can be read the script is
    // sure to ignore TERM. The sleeps it starts inherit the ignored signal.
    MakeExecutable(server,
                   "#!/bin/sh\ntrap '' TERM\necho $$ > '" + dir / "pids" + "'\nwhile :; do sleep 1; done\n");
    platform::PosixProcesses own{{terminal, ""}};
    EXPECT_EQ(own.Start("pol", Folder()), "");
    const std::string pid = AwaitFile(dir / "pids");
    ASSERT_FALSE(pid.empty());
    // The 1 says that a copy was asked, not that it closed; StillRunning below tells the
    // difference.
    EXPECT_EQ(own.AskToClose(server), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(own.StillRunning(server));
    EXPECT_FALSE(own.StillRunning(dir / "other"));
    // A negative id signals the whole process group, so the current sleep dies with the script,
    // and SIGKILL cannot be ignored. This works because the script leads its own group. std::stoi
    // stops at the newline after the digits.
    kill(-std::stoi(pid), SIGKILL);
    for (int i = 0; i < 500 && own.StillRunning(server); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(own.StillRunning(server));
}

TEST_F(PosixProcessesTest, ACopyStartedElsewhereIsNeverAskedEvenThroughALink) {
    // Another shard runs the same executable; the setting reaches it through a link.
    fs::create_directory_symlink(dir.path(), dir / "link");
    // This child runs the very file that the setting names, but it was started by the test and not
    // through `processes`.
    const pid_t foreign = StartChild({server, "60"});
    const pid_t other = StartChild({"/bin/sleep", "60"});
    // Gives both children time to get past execv; until then they still show the test's own
    // executable.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    shell.ShellBat("pol", dir / "link/");
    EXPECT_EQ(AwaitFile(dir / "terminal.args"), "-e\n" + dir / "link/pol" + "\n");
    EXPECT_EQ(processes.AskToClose(server), 0);

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    // 0 means that the child has not changed state. Had it been closed, waitpid would return its
    // id.
    EXPECT_EQ(waitpid(foreign, &status, WNOHANG), 0) << "a copy started elsewhere was signalled";
    EXPECT_EQ(waitpid(other, &status, WNOHANG), 0);
    kill(foreign, SIGKILL);
    kill(other, SIGKILL);
    Reap(foreign);
    Reap(other);
}

TEST_F(PosixProcessesTest, ATerminalInstalledAfterTheStartIsUsed) {
    const std::string bin = dir / "bin";
    fs::create_directory(bin);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    // With only an empty folder on the search path, no terminal of the real machine can be found,
    // and clearing TERMINAL rules out the user's choice as well.
    setenv("PATH", bin.c_str(), 1);
    unsetenv("TERMINAL");
    platform::PosixProcesses system;
    EXPECT_NE(system.Start("pol", Folder()).find("no terminal"), std::string::npos);
    // The copied script still writes to terminal.args and terminal.cwd, since those paths are
    // fixed in its text. It runs under the narrowed PATH because it names /bin/sh in full and uses
    // commands built into common shells.
    fs::copy_file(Recorder(dir, "terminal"), bin + "/xterm");
    fs::permissions(bin + "/xterm", fs::perms::owner_all);
    // The same object failed a moment ago, so the terminal has to be looked up at each start and
    // not once at construction.
    EXPECT_EQ(system.Start("pol", Folder()), "");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(AwaitFile(dir / "terminal.args"), "-e\n" + server + "\n");
}

TEST(ChooseWine, WineThenWine64ThenDebiansOwnFolder) {
    const std::vector<std::pair<std::set<std::string>, std::string>> cases = {
        {{"wine", "wine64"}, "/bin/wine"},
        {{"wine64", "/usr/lib/wine/wine"}, "/bin/wine64"},
        {{"/usr/lib/wine/wine64"}, "/usr/lib/wine/wine64"},
        {{"/usr/lib/wine/wine", "/usr/lib/wine/wine64"}, "/usr/lib/wine/wine"},
        {{}, ""},
    };
    for (const auto& [installed, chosen] : cases) {
        auto find = [&](const std::string& name) {
            // Stands in for the lookup: a bare name is found as "/bin/" plus the name, and an
            // absolute path is returned as it is, but only when the case lists it as installed.
            return installed.count(name) ? (name[0] == '/' ? name : "/bin/" + name) : "";
        };
        EXPECT_EQ(platform::ChooseWine(find), chosen);
    }
}

TEST_F(PosixProcessesTest, AMissingFileGivesOneMessageAndStartsNothing) {
    shell.ShellBat("pol", Folder() + "missing/");
    // ASSERT ends the test here when the count is wrong, so errors[0] below is never read from an
    // empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Folder() + "missing/pol"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("No such file"), std::string::npos) << errors[0];
    // A terminal started by mistake would need a moment to write its file; checking at once could
    // pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(dir / "terminal.args"));
}

TEST_F(PosixProcessesTest, AnEmptyFolderAsksAndStartsNothing) {
    const pid_t running = StartChild({server, "60"});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    shell.ShellBat("pol", "");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    EXPECT_EQ(waitpid(running, &status, WNOHANG), 0) << "the running copy was asked to close";
    // An empty folder is no error either: nothing is closed, started or reported.
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(fs::exists(dir / "terminal.args"));
    kill(running, SIGKILL);
    Reap(running);
}

TEST_F(PosixProcessesTest, WindowsProgramsGoThroughWine) {
    // The file is written without the execute bits that MakeExecutable adds, and it still starts
    // below, since it is wine that gets executed.
    WriteBytes(dir / "Client.exe", "MZ");
    platform::PosixProcesses noWine{{Recorder(dir, "terminal"), ""}};
    const std::string refused = noWine.Start("Client.exe", Folder());
    EXPECT_NE(refused.find("wine"), std::string::npos) << refused;

    // No terminal is set here, so a Windows program does not need one. Wine gets the program's
    // full path as its only argument, without the "-e" that a terminal gets.
    platform::PosixProcesses withWine{{"", Recorder(dir, "wine")}};
    EXPECT_EQ(withWine.Start("Client.exe", Folder()), "");
    EXPECT_EQ(AwaitFile(dir / "wine.args"), dir / "Client.exe" + "\n");
    EXPECT_EQ(AwaitFile(dir / "wine.cwd"), dir.path().string() + "\n");
}

TEST_F(PosixProcessesTest, ANonExecutableOrNoTerminalCannotStart) {
    WriteBytes(dir / "notes.txt", "x");
    EXPECT_NE(processes.Start("notes.txt", Folder()), "");
    platform::PosixProcesses noTerminal{{"", ""}};
    // "pol" itself can be executed, so the missing terminal is the only thing that stops it.
    EXPECT_NE(noTerminal.Start("pol", Folder()).find("terminal"), std::string::npos);
}

TEST(ChooseTerminal, DebiansChoiceThenTheUsersThenXterm) {
    struct Case {
        std::set<std::string> installed;
        const char* variable;
        std::string chosen;
    };
    // The system's default wins even when the variable names an installed terminal. A variable
    // naming something that is not installed, an empty one and an unset one (null) fall through to
    // xterm, and the last row shows that the variable's value is not returned unchecked.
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
