// Safe replacing on POSIX systems: full disks, read-only folders, permissions and symbolic links.
#include "platform/FileIO.h"

// These need POSIX users, mounts and links; elsewhere the file compiles to nothing.
#if __has_include(<sys/mount.h>) && __has_include(<sys/wait.h>)

#include "documents/FileManagment.h"
#include "platform/Platform.h"
#include "platform/PlatformFileSystem.h"

#include "../documents/DocumentFakes.h"
#include "AsNobody.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <sys/resource.h>

using qm::test::AllByteValues;
using qm::test::AsNobody;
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

TEST(PosixFileIO, ReadOnlyFileIsRefusedAndKept) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777); // the folder would allow a rename
    const std::string readOnlyFile = dir / "readonly.src";
    WriteBytes(readOnlyFile, "original read-only");
    ::chmod(readOnlyFile.c_str(), 0444);

    std::optional<std::string> report = AsNobody([&] {
        bool kept = false;
        std::string r = SaveEdited(readOnlyFile, 10, kept);
        return r + (kept ? "|kept" : "|changed");
    });
    if (!report) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(*report, "Cannot write " + readOnlyFile + ": " + std::strerror(EACCES) + "|kept");
    EXPECT_EQ(ReadBytes(readOnlyFile), "original read-only");
    EXPECT_EQ(dir.Entries(), 1u);
}

struct Identity {
    ino_t inode;
    uid_t owner;
    gid_t group;
    mode_t mode;
    nlink_t links;
    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {st.st_ino, st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), st.st_nlink};
}

std::ostream& operator<<(std::ostream& out, const Identity& id) {
    return out << "inode " << id.inode << " owner " << id.owner << ":" << id.group << " mode " << std::oct
               << id.mode << std::dec << " links " << id.links;
}

// Files that a rename would change into another file (a new inode loses the
// second name, the owner, the group) or could not replace at all (a folder the
// user cannot write): saved as the unprivileged user, each keeps what it was
// and takes the new text, and nothing is left beside it.
TEST(PosixFileIO, SavingKeepsLinksOwnerGroupAndWorksInLockedFolders) {
    if (::geteuid() != 0) GTEST_SKIP() << "setting up files of other users needs root";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner, fileOwner;
        gid_t fileGroup;
        bool hardLink;
    } cases[] = {
        {"locked-folder", 0555, 0, 65534, 65534, false}, // cannot add a name beside the file
        {"others-file", 01777, 0, 0, 0, false},          // sticky shared folder, root's file
        {"others-group", 0777, 0, 65534, 0, false},      // own file, but of a group nobody is not in
        {"hard-link", 0777, 65534, 65534, 65534, true},  // a second name elsewhere in the folder
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        const std::string folder = dir / c.name;
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/script.src";
        WriteBytes(path, std::string("old text of ") + c.name);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(::chown(path.c_str(), c.fileOwner, c.fileGroup), 0);
        if (c.hardLink) {
            ASSERT_EQ(::link(path.c_str(), (folder + "/twin.src").c_str()), 0);
        }
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, 0), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        paths.push_back(path);
    }
    std::vector<Identity> before;
    for (const std::string& path : paths)
        before.push_back(IdentityOf(path));

    std::optional<std::string> report = AsNobody([&] {
        std::string r;
        for (const std::string& path : paths) {
            bool kept = false;
            r += SaveEdited(path, 10, kept) + "\n";
        }
        return r;
    });
    if (!report) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(*report, std::string(std::size(cases), '\n')) << "every save succeeds";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(ReadBytes(paths[i]), std::string(10, 'n'));
        EXPECT_EQ(IdentityOf(paths[i]), before[i]);
        const std::string folder = dir / cases[i].name;
        if (cases[i].hardLink) {
            EXPECT_EQ(ReadBytes(folder + "/twin.src"), std::string(10, 'n'));
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), cases[i].hardLink ? 2 : 1);
    }
}

// A bind-mounted file is a mount point of its own: it cannot be renamed over.
TEST(PosixFileIO, BindMountedFileIsSavedInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "bind mounts need root";
    TempDir dir;
    const std::string source = dir / "source.src", mounted = dir / "mounted.src";
    WriteBytes(source, "old");
    WriteBytes(mounted, "hidden");
    if (::mount(source.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mounted};
    ASSERT_EQ(qm::platform::WriteFileSafely(mounted, "new text"), "");
    EXPECT_EQ(ReadBytes(source), "new text");
    EXPECT_EQ(dir.Entries(), 2u);
}

// Writing in place over a full disk: the file gets its old text back and the
// backup goes.
TEST(PosixFileIO, FailedWriteInPlaceRestoresTheOldText) {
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
    const std::string original = std::string(16 * 1024, 'o') + AllByteValues();
    WriteBytes(path, original);
    ASSERT_EQ(::link(path.c_str(), (mountPoint + "/twin.src").c_str()), 0);

    const std::string error = qm::platform::WriteFileSafely(path, std::string(200 * 1024, 'n'));
    EXPECT_EQ(error, "Cannot write " + path + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mountPoint), {}), 2);
    ASSERT_EQ(qm::platform::WriteFileSafely(path, "fits"), "");
    EXPECT_EQ(ReadBytes(mountPoint + "/twin.src"), "fits");
}

// A save killed in the middle of writing (here by the file-size limit, which
// stops the process at a chosen byte) leaves nothing beside the file: neither
// a temporary holding part of the text nor one readable by others.
TEST(PosixFileIO, SaveKilledMidwayLeavesNothing) {
    TempDir dir;
    const std::string path = dir / "private.src";
    WriteBytes(path, "secret");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0}, small{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::signal(SIGXFSZ, SIG_DFL);
        qm::platform::WriteFileSafely(path, std::string(1024 * 1024, 's'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not stopped midway";
    EXPECT_EQ(ReadBytes(path), "secret");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().string(), path) << "left behind, mode " << std::oct << ModeOf(e.path().string());
}

// What killed saves of ours left is removed by the next save in that folder:
// only temporaries of processes that are gone, never other files.
TEST(PosixFileIO, StaleTemporariesOfGoneProcessesAreRemoved) {
    TempDir dir;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string goneId = std::to_string(gone);
    const std::string removed[] = {".qm-" + goneId + "-3.tmp", ".quillmark-" + goneId + "-123456-0.tmp"};
    const std::string keptNames[] = {
        ".qm-" + std::to_string(::getppid()) + "-0.tmp", // a process that runs
        ".qm-" + goneId + "-3.tmp.src",                  // not our name
        "x.src.qm" + goneId + "-0~",                     // a backup: the user's to look at
        "other.src",
    };
    for (const std::string& name : removed)
        WriteBytes(dir / name, "left by a killed save");
    for (const std::string& name : keptNames)
        WriteBytes(dir / name, "kept");
    ASSERT_EQ(qm::platform::WriteFileSafely(dir / "x.src", "saved"), "");
    for (const std::string& name : removed)
        EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
    for (const std::string& name : keptNames)
        EXPECT_EQ(ReadBytes(dir / name), "kept") << name;
    EXPECT_EQ(dir.Entries(), std::size(keptNames) + 1);
}

// A path of nearly the system's limit is saved: nothing made for the save has
// a longer path than the file itself.
TEST(PosixFileIO, PathNearTheLimitIsSaved) {
    TempDir dir;
    // The folder takes all of it but a short name.
    std::string path = dir.path().string();
    const std::size_t folderLength = 4087 - std::string("/x.src").size();
    while (path.size() < folderLength) {
        path += "/" + std::string(std::min<std::size_t>(200, folderLength - path.size() - 1), 'd');
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << std::strerror(errno);
    }
    path += "/x.src";
    ASSERT_EQ(path.size(), 4087u);
    WriteBytes(path, "old");
    ASSERT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(qm::platform::WriteFileSafely(path, "new"), "");
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()), {}), 1);
}

// A file too large for the memory left: the message says so in words, with
// the file and its size, instead of the allocator's "std::bad_alloc".
TEST(PosixFileIO, FileLargerThanTheMemoryLeftIsNamedInTheMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
#endif
    TempDir dir;
    const std::string path = dir / "huge.src";
    WriteBytes(path, "");
    std::filesystem::resize_file(path, std::uintmax_t(1) << 30); // sparse: takes no disk
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        // What the process has mapped now, and 256 MB more.
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        const rlimit as{limit, limit};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &as) != 0) ::_exit(3);
        std::string error;
        try {
            error = qm::platform::ReadWholeFile(path).error;
        } catch (const std::exception& e) {
            error = std::string("thrown: ") + e.what();
        }
        const bool sent = ::write(out[1], error.data(), error.size()) == ssize_t(error.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(out[1]);
    std::string error;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reading process failed";
    EXPECT_EQ(error, "Cannot read " + path + ": not enough memory for its 1073741824 bytes");
}

// Extended attributes (a user's note, a desktop's tags) stay with the file,
// though the save puts a new file in its place; as an unprivileged user too.
TEST(PosixFileIO, ExtendedAttributesAreKept) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir / "f.src";
    WriteBytes(path, "old");
    ::chown(path.c_str(), 65534, 65534);
    if (::setxattr(path.c_str(), "user.note", "x", 1, 0) != 0)
        GTEST_SKIP() << "no user attributes on " << dir.path() << ": " << std::strerror(errno);
    ::setxattr(path.c_str(), "user.tags", "red,blue", 8, 0);
    std::optional<std::string> report = AsNobody([&] {
        bool kept = false;
        std::string r = SaveEdited(path, 10, kept);
        char value[64] = {};
        const ssize_t n = ::getxattr(path.c_str(), "user.note", value, sizeof value);
        char tags[64] = {};
        const ssize_t t = ::getxattr(path.c_str(), "user.tags", tags, sizeof tags);
        return r + "|" + (n < 0 ? std::string("gone") : std::string(value, std::size_t(n))) + "|" +
               (t < 0 ? std::string("gone") : std::string(tags, std::size_t(t)));
    });
    if (!report) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(*report, "|x|red,blue");
    EXPECT_EQ(ReadBytes(path), std::string(10, 'n'));
    EXPECT_EQ(dir.Entries(), 1u);
}

// In a sticky folder that everyone may write (/tmp), another user replaces
// their file with a link to a file only root may write: root's save does not
// follow it. Links of the folder's owner, or our own, are followed.
TEST(PosixFileIO, ALinkPlantedInASharedStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
    TempDir dir;
    const std::string shared = dir / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
    ::chmod(shared.c_str(), 01777);
    const std::string guarded = dir / "guarded.src";
    WriteBytes(guarded, "root only");
    ::chmod(guarded.c_str(), 0644);
    const std::string planted = shared + "/theirs.src";
    ASSERT_EQ(::symlink(guarded.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
    EXPECT_EQ(qm::platform::WriteFileSafely(planted, "overwritten"),
              "Cannot write " + planted +
                  ": it is a symbolic link that another user put in a shared folder, and it is not followed");
    EXPECT_EQ(ReadBytes(guarded), "root only");
    EXPECT_TRUE(std::filesystem::is_symlink(planted));

    const std::string ours = shared + "/ours.src";
    ASSERT_EQ(::symlink(guarded.c_str(), ours.c_str()), 0);
    EXPECT_EQ(qm::platform::WriteFileSafely(ours, "mine"), "");
    EXPECT_EQ(ReadBytes(guarded), "mine");
    // Not sticky: the folder's own rights decide, as the kernel's rule does.
    ::chmod(shared.c_str(), 0777);
    EXPECT_EQ(qm::platform::WriteFileSafely(planted, "followed"), "");
    EXPECT_EQ(ReadBytes(guarded), "followed");
}

// A file nobody may write: root's save, which the system would let through,
// asks first; cancelled, the file stays as it was.
TEST(PosixFileIO, RootAsksBeforeOverwritingAFileWithNoWriteBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may write a file without write bits";
    TempDir dir;
    const std::string path = dir / "locked.src";
    WriteBytes(path, "keep me");
    ::chmod(path.c_str(), 0444);
    qm::platform::PlatformFileSystem fs;
    qm::test::ScriptedDialogs dialogs;
    qm::FileManagment store(fs, dialogs);
    store.OpenFile(path, "");
    store.WriteFile(1, "mine", false);
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "read-only");
    EXPECT_EQ(ReadBytes(path), "keep me");
    dialogs.readOnlyOverwrites.push_back(true);
    store.WriteFile(1, "mine", false);
    EXPECT_EQ(ReadBytes(path), "mine");
    EXPECT_EQ(ModeOf(path), 0444u);
}

// The files the system makes up as they are read are no scripts: a save is
// refused before it starts, and no backup of their text is left behind.
TEST(PosixFileIO, SavingOverASystemFileIsRefusedAndLeavesNoBackup) {
    const std::string maps = "/proc/self/maps";
    if (!std::filesystem::exists(maps)) GTEST_SKIP() << "no " << maps << " here";
    const std::string error = qm::platform::WriteFileSafely(maps, "x");
    EXPECT_EQ(error.find("could not be put back"), std::string::npos) << error;
    if (::geteuid() == 0) {
        EXPECT_EQ(error, "Cannot write " + maps + ": it is a file the system makes up, not one on a disk");
    }
    const std::string ours = ".qm" + std::to_string(::getpid()) + "-";
    for (const char* place :
         {static_cast<const char*>("/tmp"), static_cast<const char*>(std::getenv("HOME"))}) {
        if (!place) continue;
        std::error_code ignored;
        for (const auto& dirName : {std::string(place), std::string(place) + "/.cache/quillmark"})
            for (const auto& entry : std::filesystem::directory_iterator(dirName, ignored))
                EXPECT_EQ(entry.path().filename().string().rfind("maps" + ours, 0), std::string::npos)
                    << entry.path();
    }
}

// A socket is named for what it is, not "No such device or address".
TEST(PosixFileIO, ASocketIsRefusedAsASocket) {
    TempDir dir;
    const std::string path = dir / "s.src";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(qm::platform::ReadWholeFile(path).error,
              "Cannot read " + path + ": it is a socket, not a file");
    EXPECT_EQ(qm::platform::CreateEmptyFile(path), "Cannot create " + path + ": it is a socket, not a file");
    EXPECT_EQ(qm::platform::WriteFileSafely(path, "x"),
              "Cannot write " + path + ": it is a socket, not a file");
    ::close(fd);
}

// A killed process its parent has not collected yet runs no more: what it
// left is offered, though its number is still taken.
TEST(PosixFileIO, AKilledProcessNotYetCollectedIsNotRunning) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    EXPECT_TRUE(qm::platform::ProcessIsRunning(qm::platform::ProcessId()));
    for (int i = 0; i < 200 && qm::platform::ProcessIsRunning(std::uint64_t(child)); ++i)
        ::usleep(10000);
    EXPECT_FALSE(qm::platform::ProcessIsRunning(std::uint64_t(child)));
    EXPECT_EQ(::kill(child, 0), 0); // still a zombie
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(qm::platform::ProcessIsRunning(std::uint64_t(child)));
}

// What tells a process apart from a later one given its id: steady while it
// runs, whatever name it gives itself (brackets and spaces included), and gone
// with it, even before its parent collects it.
TEST(PosixFileIO, AProcessStartMarkIsSteadyWhileItRunsAndGoesWithIt) {
    const std::string own = qm::platform::ProcessStartMark(qm::platform::ProcessId());
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(qm::platform::ProcessStartMark(qm::platform::ProcessId()), own);
    EXPECT_EQ(own.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz."), std::string::npos) << own;
    int renamed[2], done[2];
    ASSERT_EQ(::pipe(renamed), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(done[1]);
        char c = 0;
        // Waits to be looked at, then takes a name that fools a reader stopping at its first ')'.
        if (::read(done[0], &c, 1) != 1) ::_exit(1);
        const char name[] = "a) Z 1 2 3";
        std::ofstream("/proc/self/comm") << name;
        if (::write(renamed[1], "r", 1) != 1) ::_exit(1);
        while (::read(done[0], &c, 1) == 1) {
        }
        ::_exit(0);
    }
    const std::string mark = qm::platform::ProcessStartMark(std::uint64_t(child));
    ASSERT_FALSE(mark.empty());
    // Started in this boot, as this process was.
    EXPECT_EQ(mark.substr(mark.find('.')), own.substr(own.find('.')));
    char c = 0;
    ASSERT_EQ(::write(done[1], "n", 1), 1);
    ASSERT_EQ(::read(renamed[0], &c, 1), 1);
    EXPECT_EQ(ReadBytes("/proc/" + std::to_string(child) + "/comm"), "a) Z 1 2 3\n");
    EXPECT_TRUE(qm::platform::ProcessIsRunning(std::uint64_t(child)));
    EXPECT_EQ(qm::platform::ProcessStartMark(std::uint64_t(child)), mark);
    ::close(done[1]);
    for (int i = 0; i < 200 && qm::platform::ProcessIsRunning(std::uint64_t(child)); ++i)
        ::usleep(10000);
    EXPECT_EQ(qm::platform::ProcessStartMark(std::uint64_t(child)), ""); // a zombie
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(qm::platform::ProcessStartMark(std::uint64_t(child)), "");
    for (int fd : {renamed[0], renamed[1], done[0]})
        ::close(fd);
}

// Pipes and devices are refused at once with a message, never waited on.
TEST(PosixFileIO, OnlyRegularFilesAreOpened) {
    TempDir dir;
    const std::string fifo = dir / "x.src";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::string path, reason;
    } cases[] = {{fifo, "it is a named pipe, not a file"},
                 {"/dev/zero", "it is a device, not a file"},
                 {dir.path().string(), "it is a folder, not a file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto read = std::async(std::launch::async, [&] { return qm::platform::ReadWholeFile(c.path); });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "opening blocks";
            ::close(::open(c.path.c_str(), O_WRONLY | O_NONBLOCK)); // let it go
        }
        const qm::platform::ReadResult r = read.get();
        EXPECT_EQ(r.error, "Cannot read " + c.path + ": " + c.reason);
        EXPECT_EQ(r.bytes, "");
    }
    auto create = std::async(std::launch::async, [&] { return qm::platform::CreateEmptyFile(fifo); });
    if (create.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "creating blocks";
        ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    }
    EXPECT_EQ(create.get(), "Cannot create " + fifo + ": it is a named pipe, not a file");
    EXPECT_EQ(qm::platform::WriteFileSafely(fifo, "x"),
              "Cannot write " + fifo + ": it is a named pipe, not a file");
}

} // namespace

#endif
