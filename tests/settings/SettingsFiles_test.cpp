// The settings and the catalogue on the real disk, as an ordinary user whose rights the files refuse.
#include "settings/Configuration.h"

#if __has_include(<sys/wait.h>)

#include "../platform/TempDir.h"
#include "settings/Functions.h"
#include "settings/SettingsDisk.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using qm::test::ReadBytes;
using qm::test::WriteBytes;

constexpr uid_t Nobody = 65534;

// Runs `body` as user 65534 in a child process; its result is the child's exit
// status, or -1 when the switch is impossible.
int AsNobody(const std::function<int()>& body) {
    // The switch is made in a child because setuid called by root cannot be undone, and the parent
    // still needs its rights to clean up and to run the next tests.
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The group goes first: once the user is changed, the process no longer has the right to
        // change its group. Status 99 stands for a failed switch, so a body must not return it.
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 99) return -1;
    return WEXITSTATUS(status);
}

qm::platform::ProgramFilePlace In(const std::string& path) {
    return {path, path};
}

TEST(SettingsFiles, AFailedSaveOnTheRealDiskLeavesBothFilesAsTheyWere) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
    qm::test::TempDir dir;
    ::chmod(dir.path().c_str(), 0755); // the user may read here, not write
    const std::string cfg = dir / "Config.cfg", lst = dir / "Functions.lst";
    // 428 characters are enough to be read as a settings record, so loading does not replace the
    // file with the defaults and the save is what meets the refusal.
    const std::string oldCfg = std::string(428, 'x'), oldLst = "Old(\r\n";
    WriteBytes(cfg, oldCfg);
    WriteBytes(lst, oldLst);
    // The child works on a copy of the memory, and a failed EXPECT in it would not reach the
    // parent. The outcome therefore comes back as an exit status and as the files on the disk.
    const int result = AsNobody([&] {
        qm::PlatformSettingsDisk disk;
        qm::Configuration config(
            disk, [&] { return In(cfg); }, dir.path().string());
        qm::Functions functions(disk, [&] { return In(lst); });
        config.LoadConfig();
        functions.LoadFunctions();
        config.CurrentConfig.Colors[0] = 1;
        functions.CatalogueLines = {"New(", ""};
        config.SaveConfig();
        functions.SaveFunctions();
        // A failed save must leave the catalogue in memory as it was set, with its two lines.
        return functions.CatalogueLines.size() == 2 ? 0 : 1;
    });
    if (result < 0) GTEST_SKIP() << "cannot switch to user 65534";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(cfg), oldCfg);
    EXPECT_EQ(ReadBytes(lst), oldLst);
    EXPECT_EQ(dir.Entries(), 2u); // no temporary left behind
}

// Here the user owns the folder and may create and rename files in it, so the folder's rights do
// not protect the two files. They survive because nothing is saved over a file that could not be
// read.
TEST(SettingsFiles, AFileTheUserMayWriteButNotReadSurvivesAStartAndAnEnd) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
    qm::test::TempDir dir;
    ::chown(dir.path().c_str(), Nobody, Nobody);
    const std::string cfg = dir / "Config.cfg", lst = dir / "Functions.lst";
    const std::string oldCfg = std::string(428, 'x'), oldLst = "Mine(a as Integer)\r\n";
    WriteBytes(cfg, oldCfg);
    WriteBytes(lst, oldLst);
    for (const std::string& f : {cfg, lst}) {
        ::chown(f.c_str(), Nobody, Nobody);
        ::chmod(f.c_str(), 0200);
    }
    const int result = AsNobody([&] {
        qm::PlatformSettingsDisk disk;
        qm::Configuration config(
            disk, [&] { return In(cfg); }, dir.path().string());
        qm::Functions functions(disk, [&] { return In(lst); });
        functions.LoadFunctions();
        config.LoadConfig();
        // Shut-down: the folder stored, the settings saved, the dialog's closing.
        config.SetLastDir("/elsewhere");
        config.SaveConfig();
        functions.SaveFunctions();
        return functions.CatalogueLines.size() == 1 ? 0 : 1;
    });
    if (result < 0) GTEST_SKIP() << "cannot switch to user 65534";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(cfg), oldCfg);
    EXPECT_EQ(ReadBytes(lst), oldLst);
}

// The folder belongs to the user, so its rights would let a new file be renamed over the read-only
// one. The save is expected to fail and to give the reason instead.
TEST(SettingsFiles, AReadOnlyFileIsSaidNamingTheFileAndTheReason) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
    qm::test::TempDir dir;
    ::chown(dir.path().c_str(), Nobody, Nobody);
    const std::string cfg = dir / "Config.cfg", lst = dir / "Functions.lst";
    WriteBytes(cfg, std::string(428, 'x'));
    WriteBytes(lst, "Old(\r\n");
    for (const std::string& f : {cfg, lst}) {
        ::chown(f.c_str(), Nobody, Nobody);
        ::chmod(f.c_str(), 0444);
    }
    const int result = AsNobody([&] {
        qm::PlatformSettingsDisk disk;
        qm::Configuration config(
            disk, [&] { return In(cfg); }, dir.path().string());
        qm::Functions functions(disk, [&] { return In(lst); });
        std::vector<std::string> said;
        // Both objects report into one list. The settings are saved before the catalogue, so
        // said[0] concerns Config.cfg and said[1] Functions.lst.
        config.ReportFailure = functions.ReportFailure = [&](const std::string& m) { said.push_back(m); };
        config.LoadConfig();
        functions.LoadFunctions();
        config.CurrentConfig.Colors[0] = 1;
        functions.CatalogueLines = {"New(", ""};
        // The second round fails in the same way and must add no message, so the count stays at 2.
        for (int twice = 0; twice < 2; ++twice) {
            config.SaveConfig();
            functions.SaveFunctions();
        }
        if (said.size() != 2) return 1;
        if (said[0].find(cfg) == std::string::npos || said[1].find(lst) == std::string::npos) return 2;
        // Either wording of the reason passes. Results 1, 2 and 3 let the parent tell a wrong
        // number of messages, a wrong file name and a missing reason apart.
        return said[0].find("read-only") != std::string::npos || said[0].find("denied") != std::string::npos
                   ? 0
                   : 3;
    });
    if (result < 0) GTEST_SKIP() << "cannot switch to user 65534";
    EXPECT_EQ(result, 0);
}

} // namespace

#endif
