// A package switched off on disk is seen without anyone asking the workspace to read again.
#include "workspace/qt/WorkspaceWatcher.h"

#include "../../platform/TempDir.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformFolders.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace qm {
namespace {

TEST(WorkspaceWatcher, APackageChangedOnDiskIsFollowed) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "pkg/combat");
    test::WriteBytes(dir / "ecompile", "");
    test::WriteBytes(dir / "ecompile.cfg", "PackageRoot pkg\n");
    test::WriteBytes(dir / "pkg/combat/pkg.cfg", "Enabled 1\nName combat\n");
    test::WriteBytes(dir / "pkg/combat/hooks.inc", "");
    platform::PlatformFileSystem fs;
    platform::PlatformFolders folders;
    Workspace workspace(fs, folders);
    workspace.CompilerPath = [&] { return dir / "ecompile"; };
    WorkspaceWatcher watcher(workspace);
    const ScriptReference hooks{false, ":combat:hooks"};
    ASSERT_TRUE(workspace.Resolve(hooks, dir / "start.src"));
    watcher.Follow();

    test::WriteBytes(dir / "pkg/combat/disabled.pkg", "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !workspace.Resolve(hooks, dir / "start.src"); }, 5000));

    // A package that appears later, in a folder that did not exist, is found as well.
    std::filesystem::remove(dir / "pkg/combat/disabled.pkg");
    std::filesystem::create_directories(dir.path() / "pkg/new");
    test::WriteBytes(dir / "pkg/new/x.inc", "");
    test::WriteBytes(dir / "pkg/new/pkg.cfg", "Enabled 1\nName fresh\n");
    const ScriptReference fresh{false, ":fresh:x"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(workspace.Resolve(fresh, dir / "start.src")); }, 5000));
    EXPECT_TRUE(workspace.Resolve(hooks, dir / "start.src"));
}

} // namespace
} // namespace qm
