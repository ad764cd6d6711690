// The real disk's drives and folder listing: the mount table's reading, the mount point of a folder, and
// folders that cannot be read.
#include "platform/PlatformFolders.h"

#include "TempDir.h"
#include "platform/FileError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using qm::platform::MountPointOf;
using qm::platform::ParseMountPoints;

namespace {

// Drives are tested in two ways: the mount table parser and the folder-to-drive lookup get fixed
// text and paths, so their results do not depend on the machine, while listing runs on real
// temporary folders. Failures must arrive as a FileError that names the folder. The permission
// test may need a child process, because root is not stopped by permission bits.
TEST(MountTable, KeepsTheVolumesAUserBrowses) {
    // The table mixes rows to keep with rows to drop. The second /home row adds no second entry,
    // \040 is the octal escape for a blank, /dev/shm/x is dropped despite its ext4 type, and
    // "short line" has too few fields.
    const char* table = "proc /proc proc rw 0 0\n"
                        "sysfs /sys sysfs rw 0 0\n"
                        "overlay / overlay rw 0 0\n"
                        "tmpfs /run tmpfs rw 0 0\n"
                        "/dev/sda2 /home ext4 rw 0 0\n"
                        "/dev/sdb1 /media/me/MY\\040STICK vfat rw 0 0\n"
                        "server:/export /mnt/nfs nfs4 rw 0 0\n"
                        "//nas/share /mnt/smb cifs rw 0 0\n"
                        "sshfs#me@host /mnt/remote fuse.sshfs rw 0 0\n"
                        "/dev/sda2 /home ext4 rw 0 0\n"
                        "/dev/vda /dev/shm/x ext4 rw 0 0\n"
                        "cgroup /sys/fs/cgroup/cpu cgroup rw 0 0\n"
                        "short line\n";
    EXPECT_EQ(ParseMountPoints(table), (std::vector<std::string>{"/", "/home", "/media/me/MY STICK",
                                                                 "/mnt/nfs", "/mnt/smb", "/mnt/remote"}));
    // Even an empty table gives the root, so there is a drive to show.
    EXPECT_EQ(ParseMountPoints(""), std::vector<std::string>{"/"});
}

TEST(MountTable, AFolderBelongsToTheLongestMountPointHoldingIt) {
    // A mount point must match whole path parts: "/homework" starts with the text "/home" but goes
    // on with "w", so it belongs to "/". "/home/me/usb/pol" lies under three of these points, and
    // the longest wins.
    const std::vector<std::string> points{"/", "/home", "/home/me/usb", "/media"};
    const struct {
        const char* folder;
        const char* drive;
    } cases[] = {{"/", "/"},          {"/etc", "/"},
                 {"/home", "/home"},  {"/home/me", "/home"},
                 {"/homework", "/"},  {"/home/me/usb/pol", "/home/me/usb"},
                 {"/media", "/media"}};
    for (const auto& c : cases)
        EXPECT_EQ(MountPointOf(c.folder, points), c.drive) << c.folder;
}

TEST(PlatformFolders, ListsFoldersAndFilesOfARealFolder) {
    qm::test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    qm::test::WriteBytes(dir / "a.src", "x");
    qm::platform::PlatformFolders folders;
    std::vector<qm::FolderItem> items = folders.List(dir.path().string());
    // The order in which a disk returns entries is not fixed, so they are sorted before being
    // checked by index.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "a.src");
    EXPECT_FALSE(items[0].isFolder);
    EXPECT_EQ(items[1].name, "sub");
    EXPECT_TRUE(items[1].isFolder);

    const std::vector<std::string> drives = folders.Drives();
    ASSERT_FALSE(drives.empty());
    // Real drives differ between machines; what can be checked is that a drive's root belongs to
    // itself.
    EXPECT_EQ(folders.DriveOf(drives.front()), drives.front());
}

TEST(PlatformFolders, AMissingFolderNamesItselfAndTheReason) {
    qm::test::TempDir dir;
    const std::string missing = dir / "missing";
    try {
        qm::platform::PlatformFolders().List(missing);
        FAIL() << "listed a missing folder";
    } catch (const qm::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        // The system's reason follows the folder.
        const std::string what = e.what();
        const std::size_t at = what.find(missing + ": ");
        ASSERT_NE(at, std::string::npos) << what;
        // The 2 stands for the colon and blank, so at least one character of reason must follow
        // them.
        EXPECT_GT(what.size(), at + missing.size() + 2) << what;
    }
}

#ifndef _WIN32
TEST(PlatformFolders, AFolderWithoutReadPermissionIsReported) {
    qm::test::TempDir dir;
    const std::string locked = dir / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (geteuid() != 0) {
        EXPECT_THROW(qm::platform::PlatformFolders().List(locked), qm::FileError);
        return;
    }
    // Root reads every folder: try as nobody, in a child, if the system lets us.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    // Giving up root cannot be undone, so it happens in a child and the test runner keeps its
    // rights.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group changes first, since after setuid the process would no longer have the right
        // to change it. Exit codes carry the result: 2 for no change of user, 0 for the expected
        // error, 1 for a folder that was listed.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        try {
            qm::platform::PlatformFolders().List(locked);
        } catch (const qm::FileError&) {
            // _exit ends the child at once, without running the exit handlers or flushing the
            // buffers it copied from the test runner.
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become an unprivileged user";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an unreadable folder was listed";
}
#endif

} // namespace
