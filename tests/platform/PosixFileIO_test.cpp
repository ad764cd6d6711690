// Safe replacing on POSIX systems: full disks, read-only folders, permissions and symbolic links.
#include "platform/FileIO.h"

// These need POSIX users, mounts and links; elsewhere the file compiles to nothing.
#if __has_include(<sys/mount.h>) && __has_include(<sys/wait.h>)

#include "documents/FileManagment.h"
#include "platform/PlatformFileSystem.h"

#include "../documents/DocumentFakes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using qm::test::AllByteValues;
using qm::test::ReadBytes;
using qm::test::TempDir;
using qm::test::WriteBytes;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(PosixFileIO, PermissionsAreKept) {
    TempDir dir;
    for (mode_t mode : {0600, 0640, 0755, 0604, 02750}) {
        SCOPED_TRACE(mode);
        const std::string path = dir / "kept.src";
        WriteBytes(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(qm::platform::WriteFileSafely(path, "new"), "");
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(ReadBytes(path), "new");
    }
    // A new file gets what the umask leaves of rw-rw-rw-, like any other program's.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(qm::platform::WriteFileSafely(dir / "fresh.src", "x"), "");
    ::umask(mask);
    EXPECT_EQ(ModeOf(dir / "fresh.src"), 0644u);
}

TEST(PosixFileIO, SymbolicLinksAreWrittenThrough) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "real");
    const std::string target = dir / "real/target.src";
    WriteBytes(target, "old");
    // A relative link to a link to the file, from another folder.
    ASSERT_EQ(::symlink("real/target.src", (dir / "hop.src").c_str()), 0);
    std::filesystem::create_directory(dir.path() / "links");
    ASSERT_EQ(::symlink("../hop.src", (dir / "links/first.src").c_str()), 0);

    ASSERT_EQ(qm::platform::WriteFileSafely(dir / "links/first.src", AllByteValues()), "");
    EXPECT_EQ(ReadBytes(target), AllByteValues());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "links/first.src"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "hop.src"));
    EXPECT_EQ(std::filesystem::directory_entry(dir.path() / "real").path(), dir.path() / "real");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "real"), {}), 1);

    // A link to nothing yet: the file is made where it points.
    ASSERT_EQ(::symlink("real/later.src", (dir / "dangling.src").c_str()), 0);
    EXPECT_FALSE(qm::platform::FileExists(dir / "dangling.src"));
    ASSERT_EQ(qm::platform::WriteFileSafely(dir / "dangling.src", "made"), "");
    EXPECT_EQ(ReadBytes(dir / "real/later.src"), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "dangling.src"));

    ASSERT_EQ(::symlink("loop.src", (dir / "loop.src").c_str()), 0);
    EXPECT_NE(qm::platform::WriteFileSafely(dir / "loop.src", "x").find("loop.src"), std::string::npos);
}

// A document whose save fails: everything the store shows of it, as text.
std::string DocumentState(const qm::FileManagment& store) {
    const qm::FileEntry& e = store.Files(1);
    return e.Path + "|" + e.FileName + "|" + e.Content + "|" + (e.Changed ? "changed" : "clean");
}

// Opens `path`, edits it and tries to save a text of `size` bytes; returns the error, or "" on success.
std::string SaveEdited(const std::string& path, std::size_t size, bool& documentKept) {
    qm::platform::PlatformFileSystem fs;
    qm::test::ScriptedDialogs dialogs;
    qm::FileManagment store(fs, dialogs);
    store.OpenFile(path, "");
    store.SaveFile(1, "{\\rtf the editor's text}");
    store.SetChanged(1, true);
    const std::string before = DocumentState(store);
    std::string error;
    try {
        store.WriteFile(1, std::string(size, 'n'), false);
    } catch (const qm::FileError& e) {
        error = e.what();
    }
    documentKept = DocumentState(store) == before;
    return error;
}

TEST(PosixFileIO, FullDiskLeavesTheOriginal) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    const std::string mountPoint = dir / "small";
    std::filesystem::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};

    const std::string path = mountPoint + "/script.src";
    const std::string original = std::string(24 * 1024, 'o') + AllByteValues();
    WriteBytes(path, original);
    ASSERT_EQ(ReadBytes(path), original);

    const std::string error = qm::platform::WriteFileSafely(path, std::string(200 * 1024, 'n'));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mountPoint), {}), 1);

    bool documentKept = false;
    EXPECT_NE(SaveEdited(path, 200 * 1024, documentKept), "");
    EXPECT_TRUE(documentKept);
    EXPECT_EQ(ReadBytes(path), original);
    // Room enough for a text that fits beside the original.
    EXPECT_EQ(SaveEdited(path, 1024, documentKept), "");
    EXPECT_EQ(ReadBytes(path), std::string(1024, 'n'));
}

// Runs `body` as the unprivileged user nobody (root ignores permissions) and
// returns what it wrote to its pipe, or nullopt when it could not become nobody.
std::optional<std::string> AsNobody(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(3);
        const std::string report = body();
        const bool sent = ::write(out[1], report.data(), report.size()) == ssize_t(report.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(out[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return report;
}

TEST(PosixFileIO, ReadOnlyFolderAndReadOnlyFileLeaveTheOriginal) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755); // so that nobody can reach inside
    const std::string folder = dir / "locked";
    std::filesystem::create_directory(folder);
    const std::string inLockedFolder = folder + "/script.src";
    WriteBytes(inLockedFolder, "original in locked folder");
    ::chmod(inLockedFolder.c_str(), 0666);
    const std::string readOnlyFile = dir / "readonly.src";
    WriteBytes(readOnlyFile, "original read-only");
    ::chmod(readOnlyFile.c_str(), 0444);
    ::chmod(folder.c_str(), 0555);
    ::chmod(dir.path().c_str(), 0777); // the read-only file's folder allows a rename

    std::optional<std::string> report = AsNobody([&] {
        std::string r;
        for (const std::string& path : {inLockedFolder, readOnlyFile}) {
            bool kept = false;
            r += SaveEdited(path, 10, kept);
            r += kept ? "|kept\n" : "|changed\n";
        }
        return r;
    });
    if (!report) GTEST_SKIP() << "cannot run as an unprivileged user";
    const std::string reason = std::strerror(EACCES);
    EXPECT_EQ(*report, "Cannot write " + inLockedFolder + ": " + reason + "|kept\n" + "Cannot write " +
                           readOnlyFile + ": " + reason + "|kept\n");
    EXPECT_EQ(ReadBytes(inLockedFolder), "original in locked folder");
    EXPECT_EQ(ReadBytes(readOnlyFile), "original read-only");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

} // namespace

#endif
