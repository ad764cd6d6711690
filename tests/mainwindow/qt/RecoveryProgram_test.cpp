// The real program killed mid-edit on an X display of its own: SIGKILL leaves the typed text in its recovery
// copy, the next start offers it, and SIGTERM writes the copies at once and ends the program.
#include "mainwindow/RecoveryCopies.h"

#include "../../platform/TempDir.h"

#include <gtest/gtest.h>

#if __has_include(<sys/wait.h>) && __has_include(<spawn.h>)

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempDir;
using test::WriteBytes;

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& errors = "/dev/null") {
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status once it ended within `wait`, else nullopt.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds wait) {
    for (auto end = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < end;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

template <class Condition> bool Eventually(Condition condition, std::chrono::milliseconds wait = 10000ms) {
    for (auto end = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < end;) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

class RealProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool on the PATH";
        // Tests run side by side can see the same number free: a display is ours once its lock names our
        // server, and a server that found the number taken ends, so the next is tried.
        for (int n = 150; n < 250 && display.empty(); ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket) || fs::exists(lock)) continue;
            const std::string name = ":" + std::to_string(n);
            const pid_t server = Spawn({"Xvfb", name, "-screen", "0", "1280x900x24", "-nolisten", "tcp"}, {});
            ASSERT_GT(server, 0);
            const auto ours = [&] {
                std::ifstream in(lock);
                long pid = 0;
                return in >> pid && pid == server && fs::exists(socket);
            };
            bool ended = false;
            Eventually([&] { return ours() || (ended = WaitFor(server, 1ms).has_value()); });
            if (!ended && ours()) {
                xvfb = server;
                display = name;
            } else if (!ended) {
                ::kill(server, SIGTERM);
                WaitFor(server, 2000ms);
            }
        }
        ASSERT_FALSE(display.empty());
        // Away from a build tree, the program keeps its settings in the user's folders.
        fs::create_directories(dir.path() / "bin");
        fs::copy_file(QM_APP_PATH, dir / "bin/quillmark");
        env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "HOME=" + (dir / "home"),
               "XDG_DATA_HOME=" + (dir / "data"), "XDG_CONFIG_HOME=" + (dir / "config"),
               "XDG_CACHE_HOME=" + (dir / "cache"), "XDG_RUNTIME_DIR=" + (dir / "run"),
               // No session bus: the user's desktop stays out of it (and libdbus, looking for one,
               // keeps a buffer to the end that the sanitizer builds' leak check would count).
               "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir / "no-bus")};
        fs::create_directories(dir.path() / "run");
        fs::permissions(dir.path() / "run", fs::perms::owner_all);
    }
    void TearDown() override {
        if (program > 0) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        }
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            ::waitpid(xvfb, nullptr, 0);
        }
    }
    int Xdotool(const std::string& arguments) {
        std::string command = "env";
        for (const std::string& e : env)
            command += " '" + e + "'";
        return std::system((command + " timeout 10 xdotool " + arguments + " >/dev/null 2>&1").c_str());
    }
    std::string Xdotool(const std::string& arguments, bool) {
        std::string command = "env";
        for (const std::string& e : env)
            command += " '" + e + "'";
        std::string out;
        if (FILE* p = ::popen((command + " timeout 10 xdotool " + arguments + " 2>/dev/null").c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p))
                out += buffer;
            ::pclose(p);
        }
        return out;
    }
    void Start(std::vector<std::string> args) {
        args.insert(args.begin(), dir / "bin/quillmark");
        program = Spawn(args, env, dir / "program.log");
        ASSERT_GT(program, 0);
    }
    // The copies now in the data folder whose text holds `text`, by the process that wrote them.
    std::vector<LeftWork> CopiesHolding(const std::string& text) const {
        std::vector<LeftWork> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir.path() / "data/quillmark/recovery", error)) {
            LeftWork work;
            work.file = entry.path().filename().string();
            if (RecoveryCopies::Decode(test::ReadBytes(entry.path().string()), work) &&
                work.text.find(text) != std::string::npos)
                found.push_back(work);
        }
        return found;
    }
    std::string Pid() const { return std::to_string(program) + "-"; }
    // Types text into a.src's window once it has the focus, asked again should the first keys go nowhere;
    // whether a recovery copy came to hold it.
    bool TypeUntilCopied(const std::string& text) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::string window = Xdotool("search --onlyvisible --name 'a.src'", true);
            Xdotool("windowfocus --sync " + window.substr(0, window.find('\n')));
            std::this_thread::sleep_for(300ms);
            Xdotool("type --delay 30 " + text);
            if (Eventually([&] { return !CopiesHolding(text).empty(); }, 6000ms)) return true;
        }
        return false;
    }

    TempDir dir;
    std::string display;
    std::vector<std::string> env;
    pid_t xvfb = -1, program = -1;
};

TEST_F(RealProgram, KilledMidEditTheTypedTextComesBackAtTheNextStart) {
    const std::string script = dir / "a.src";
    WriteBytes(script, "program main()\nendprogram\n");
    Start({script});
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name 'a.src'"), 0) << "the window did not show";
    ASSERT_TRUE(TypeUntilCopied("zzkilled")) << "no copy after the pause";
    ::kill(program, SIGKILL);
    ASSERT_TRUE(WaitFor(program, 5000ms));
    program = -1;
    EXPECT_EQ(test::ReadBytes(script), "program main()\nendprogram\n");

    // The next start asks; Enter is Restore.
    Start({});
    ASSERT_TRUE(Eventually([&] {
        const std::string windows = Xdotool("search --onlyvisible --name 'Quillmark'", true);
        return std::count(windows.begin(), windows.end(), '\n') >= 2;
    })) << "nothing was offered";
    // Restored, it is this run's unsaved work: its own copy holds it.
    const auto restored = [&] {
        for (const LeftWork& w : CopiesHolding("zzkilled"))
            if (w.file.rfind(Pid(), 0) == 0) return true;
        return false;
    };
    for (int attempt = 0; attempt < 5 && !restored(); ++attempt) {
        std::this_thread::sleep_for(300ms);
        // The question's window is one of the two; Enter on the main window does nothing.
        std::string windows = Xdotool("search --onlyvisible --name 'Quillmark'", true);
        for (std::size_t at = 0, end; (end = windows.find('\n', at)) != std::string::npos && !restored();
             at = end + 1) {
            Xdotool("windowfocus --sync " + windows.substr(at, end - at));
            Xdotool("key Return");
            Eventually(restored, 1500ms);
        }
    }
    ASSERT_TRUE(restored()) << "the restored text is in no copy of the new run";
    // The killed run's copy goes once the new one is written, a moment after it shows.
    EXPECT_TRUE(Eventually([&] { return CopiesHolding("zzkilled").size() == 1; }, 3000ms));

    // Typed, then SIGTERM at once: the copy is written before the program ends, with no question.
    Xdotool("type --delay 30 yyterm");
    std::this_thread::sleep_for(500ms); // typed, and well before the pause would write a copy
    const auto killed = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    ::kill(program, SIGTERM);
    const std::optional<int> status = WaitFor(program, 10000ms);
    ASSERT_TRUE(status) << "SIGTERM did not end the program";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << test::ReadBytes(dir / "program.log");
    const std::string pid = Pid();
    program = -1;
    const std::vector<LeftWork> left = CopiesHolding("yyterm");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].file.rfind(pid, 0), 0u);
    EXPECT_GE(left[0].time, killed); // written for the signal
    EXPECT_NE(left[0].text.find("zzkilled"), std::string::npos);
    EXPECT_EQ(left[0].path, script);
    EXPECT_EQ(test::ReadBytes(script), "program main()\nendprogram\n");
}

// Two copies at once: the second is offered nothing the first, still running,
// keeps; once the first is killed, the next copy to start offers its work.
TEST_F(RealProgram, ASecondCopyIsNotOfferedWhatTheFirstIsEditing) {
    const std::string script = dir / "a.src";
    WriteBytes(script, "program main()\nendprogram\n");
    Start({script});
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name 'a.src'"), 0) << "the window did not show";
    ASSERT_TRUE(TypeUntilCopied("zzfirst")) << "no copy after the pause";
    const pid_t first = program;
    const auto windowsOf = [&](pid_t pid) {
        const std::string windows =
            Xdotool("search --all --onlyvisible --pid " + std::to_string(pid) + " --name Quillmark", true);
        return std::count(windows.begin(), windows.end(), '\n');
    };
    Start({});
    const pid_t second = program;
    EXPECT_TRUE(Eventually([&] { return windowsOf(second) >= 1; })) << "the second copy did not show";
    std::this_thread::sleep_for(1500ms); // well past the moment it would ask
    EXPECT_EQ(windowsOf(second), 1) << "the second copy asked about the first one's work";
    EXPECT_EQ(CopiesHolding("zzfirst").size(), 1u);

    ::kill(first, SIGKILL);
    ASSERT_TRUE(WaitFor(first, 5000ms));
    Start({});
    EXPECT_TRUE(Eventually([&] { return windowsOf(program) >= 2; })) << "nothing was offered";
    EXPECT_EQ(windowsOf(second), 1);
    ::kill(second, SIGKILL);
    ::waitpid(second, nullptr, 0);
}

} // namespace
} // namespace qm

#endif
