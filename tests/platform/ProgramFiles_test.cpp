// Where Config.cfg, Functions.lst and Compile.bat are read and written.
#include "platform/ProgramFiles.h"

#include "TempDir.h"
#include "platform/FileIO.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#if __has_include(<sys/wait.h>)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
// The tests that set environment variables or switch users are compiled only where this is
// defined.
#define QM_POSIX_USERS 1
#endif

namespace {

using qm::platform::PlaceProgramFile;
using qm::platform::ProgramFolders;

TEST(ProgramFiles, OneRuleForEveryFile) {
    // The folders as this system writes them: "/p" and "/u" here, "C:\\p" and "C:\\u" on Windows.
    constexpr bool windows = qm::platform::PathSeparator == '\\';
    const std::string p = windows ? "C:\\p" : "/p", u = windows ? "C:\\u" : "/u";
    const std::string inP = p + qm::platform::PathSeparator + "Functions.lst";
    const std::string inU = u + qm::platform::PathSeparator + "Functions.lst";
    struct Case {
        const char* what;
        bool holdsFiles;
        std::set<std::string> present;
        std::string read, write;
    };
    // In the first row a copy exists in the user folder and is still passed over. In the second,
    // reading gives /p/Functions.lst while writing gives /u/Functions.lst, so the shipped file is
    // left as it was.
    const Case cases[] = {
        {"build tree or portable folder: beside the executable", true, {inU}, inP, inP},
        {"installed, no own copy yet: the shipped one is read", false, {inP}, inP, inU},
        {"installed, own copy: it wins", false, {inP, inU}, inU, inU},
        {"installed, nothing anywhere", false, {}, inP, inU},
    };
    for (const Case& c : cases) {
        const ProgramFolders folders{p, u, c.holdsFiles};
        // The lambda answers from the case's set, so the rule is tested without touching the disk.
        const auto place = PlaceProgramFile(
            "Functions.lst", folders, [&](const std::string& path) { return c.present.count(path) > 0; });
        EXPECT_EQ(place.readPath, c.read) << c.what;
        EXPECT_EQ(place.writePath, c.write) << c.what;
    }
    // A root program folder gets no second separator.
    const std::string root = windows ? "C:\\" : "/";
    // "/" must give "/Config.cfg" and not "//Config.cfg".
    EXPECT_EQ(
        PlaceProgramFile("Config.cfg", {root, u, true}, [](const std::string&) { return false; }).writePath,
        root + "Config.cfg");
}

#ifdef QM_POSIX_USERS
TEST(ProgramFiles, UserFolderFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg-home", 1);
    EXPECT_EQ(qm::platform::UserConfigFolder(), "/tmp/cfg-home/quillmark");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative value is ignored, and the path under the home's .config is used instead.
    EXPECT_NE(qm::platform::UserConfigFolder().find("/.config/quillmark"), std::string::npos);
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// Root may write anywhere; the rule is seen as an ordinary user.
TEST(ProgramFiles, AFolderTheUserMayNotWriteInIsNotWritable) {
    qm::test::TempDir dir;
    const std::string locked = dir / "bin";
    // When run as root, the folder belongs to root and others may only read and enter it. The
    // chmod below opens the parent to them, so a refusal comes from this folder and not from the
    // way to it.
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    ::chmod(dir.path().c_str(), 0755);
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
    // Giving up root cannot be undone, so a child does it and the test itself stays root for the
    // last two checks.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: after setuid the process would no longer have the right to change
        // it. Exit code 3 keeps "could not switch" apart from a failed check, which gives 1.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        // /tmp is the counter-check, so a function that always answers no would fail.
        const bool open = qm::platform::FolderIsWritable("/tmp");
        const bool shut = qm::platform::FolderIsWritable(locked);
        ::_exit(open && !shut ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code means something only when the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot switch to user 65534";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(qm::platform::FolderIsWritable(locked)); // root
    EXPECT_FALSE(qm::platform::FolderIsWritable(dir / "missing"));
}

#endif

} // namespace
