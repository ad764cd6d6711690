// Script files on POSIX systems: non-blocking opens of regular files only, and saves that keep what the file
// was.
#include "platform/FileIO.h"

#include "platform/SaveNames.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/statfs.h>
#endif
#include <unistd.h>
#if __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

namespace qm::platform {

namespace {

std::string Failure(const char* what, const std::string& path, int error) {
    return std::string("Cannot ") + what + " " + path + ": " + std::strerror(error);
}

// What a path names when it is no regular file, in words.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

std::string Refusal(const char* what, const std::string& path, mode_t mode) {
    return std::string("Cannot ") + what + " " + path + ": " + KindOf(mode);
}

// An open that failed: a socket (which open(2) answers with "No such device or
// address") or another thing that is no file is named for what it is.
std::string OpenFailure(const char* what, const std::string& path, int error) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return Refusal(what, path, st.st_mode);
    return Failure(what, path, error);
}

// Files the system makes up as they are read (/proc, /sys): no text of a
// script is ever kept there, and their size says nothing of what they read.
bool IsSystemFile(const std::string& path) {
#if defined(__linux__)
    struct statfs fs;
    if (::statfs(path.c_str(), &fs) != 0) return false;
    constexpr long Proc = 0x9fa0, Sys = 0x62656572, Debug = 0x64626720, Security = 0x73636673,
                   Cgroup = 0x27e0eb, Cgroup2 = 0x63677270;
    const long type = static_cast<long>(fs.f_type);
    return type == Proc || type == Sys || type == Debug || type == Security || type == Cgroup ||
           type == Cgroup2;
#else
    (void)path;
    return false;
#endif
}

std::string OutOfMemory(const char* what, const std::string& path, std::size_t bytes) {
    return std::string("Cannot ") + what + " " + path + ": not enough memory for its " +
           std::to_string(bytes) + " bytes";
}

// Closes on every way out; Close() reports what close(2) says, since a
// deferred write error on some file systems only shows there.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int Close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's rule for links in shared folders (protected_symlinks), which
// cannot guard us since we follow links ourselves: a link in a sticky folder
// that everyone may write is followed only when it belongs to the folder's
// owner or to us; else another user planted it there.
bool PlantedLink(const std::string& link, const struct stat& st) {
    struct stat folder;
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
    if (!(folder.st_mode & S_ISVTX) || !(folder.st_mode & S_IWOTH)) return false;
    return st.st_uid != folder.st_uid && st.st_uid != ::geteuid();
}

// Follows a chain of symbolic links to the file they end at, which need not
// exist yet. Writing through the link keeps it a link. `planted` tells a link
// that is not followed (PlantedLink).
bool ResolveLinks(const std::string& path, std::string& target, int& error, bool& planted) {
    target = path;
    planted = false;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT) return true;
            error = errno;
            return false;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        if (PlantedLink(target, st)) {
            planted = true;
            error = EACCES;
            return false;
        }
        // Links in /proc report no size; grow until the whole target fits.
        std::size_t size = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1;
        std::vector<char> buffer;
        ssize_t length = 0;
        for (;;) {
            buffer.resize(size);
            length = ::readlink(target.c_str(), buffer.data(), buffer.size());
            if (length < 0) {
                error = errno;
                return false;
            }
            if (static_cast<std::size_t>(length) < buffer.size()) break;
            size *= 2;
        }
        std::string next(buffer.data(), static_cast<std::size_t>(length));
        target = !next.empty() && next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    error = ELOOP;
    return false;
}

// 0 when every byte went out. A write that takes nothing is a full disk, even
// where the system gives no error for it.
int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const std::size_t chunk = left < (std::size_t(1) << 30) ? left : (std::size_t(1) << 30);
        ssize_t written = ::pwrite(fd, p, chunk, offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return ENOSPC;
        p += written;
        offset += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Reads from `fd` at `offset` to its end, or until `limit` bytes are in `out`,
// appending to `out`.
int ReadAllAt(int fd, std::string& out, off_t offset, std::uint64_t limit = UINT64_MAX) {
    char buffer[65536];
    for (;;) {
        if (out.size() >= limit) return 0;
        const std::size_t want = std::size_t(std::min<std::uint64_t>(sizeof buffer, limit - out.size()));
        ssize_t got = ::pread(fd, buffer, want, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        out.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

// 0 when the file holds exactly `bytes`: what a write reported done is read
// back, so that a short or mangled write never passes for a save.
int Verify(int fd, std::string_view bytes) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return errno;
    if (st.st_size != static_cast<off_t>(bytes.size())) return EIO;
    std::vector<char> buffer(std::size_t(1) << 16);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t want = std::min(buffer.size(), bytes.size() - done);
        ssize_t got = ::pread(fd, buffer.data(), want, static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0 || std::memcmp(buffer.data(), bytes.data() + done, std::size_t(got)) != 0) return EIO;
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

// Writes, flushes and checks; 0 or the reason.
int WriteWhole(int fd, std::string_view bytes) {
    if (int error = WriteAllAt(fd, bytes, 0)) return error;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    if (::fsync(fd) != 0) return errno;
    return Verify(fd, bytes);
}

bool InGroup(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[std::size_t(i)] == group) return true;
    return false;
}

// A file that only a rewrite in place keeps as it is: a second name (hard
// link) would keep the old text, an owner other than us cannot be given to a
// new file, and an access list would be lost with the old inode.
bool NeedsInPlace(const std::string& target, const struct stat& old) {
    if (old.st_nlink > 1) return true;
    if (::geteuid() != 0 && (old.st_uid != ::geteuid() || !InGroup(old.st_gid))) return true;
#if __has_include(<sys/xattr.h>) && defined(__linux__)
    if (::getxattr(target.c_str(), "system.posix_acl_access", nullptr, 0) > 0) return true;
#else
    (void)target;
#endif
    return false;
}

// Errors with which the replacing route fails where writing in place may work:
// no right to add a name to the folder or to replace the file's name there, or
// a name that is a mount point of its own.
bool InPlaceMayWork(int error) {
    return error == EACCES || error == EPERM || error == EBUSY || error == EXDEV;
}

std::atomic<unsigned> nameCounter{0};

// Removes the temporaries that saves of ours, killed before they finished,
// left in the folder: only our own files, and only of processes that are gone.
void RemoveStaleTemporaries(int folder) {
    const int listFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    const auto self = static_cast<std::uint64_t>(::getpid());
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<std::uint64_t> owner = TemporaryOwner(entry->d_name);
        if (!owner || *owner == self || *owner > std::uint64_t(0x7fffffff)) continue;
        if (::kill(static_cast<pid_t>(*owner), 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale)
        ::unlinkat(folder, name.c_str(), 0);
}

// Gives the new file `to` the extended attributes of `from` (user notes, a
// desktop's tags and the like), which a new inode would not have. False when
// one could not be given: the rename would lose it, and writing in place keeps
// it. The security label is the new file's own, as for any file made here.
bool CopyAttributes(const std::string& from, int to) {
#if __has_include(<sys/xattr.h>) && defined(__linux__)
    ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    std::vector<char> names(static_cast<std::size_t>(size) + 1, '\0');
    size = ::listxattr(from.c_str(), names.data(), names.size() - 1);
    if (size < 0) return false;
    std::vector<char> value;
    for (std::size_t at = 0; at < std::size_t(size);) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        if (std::strcmp(name, "security.selinux") == 0) continue;
        ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) return false;
        value.resize(static_cast<std::size_t>(length) + 1);
        length = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (length < 0 || ::fsetxattr(to, name, value.data(), std::size_t(length), 0) != 0) return false;
    }
#else
    (void)from;
    (void)to;
#endif
    return true;
}

// A new, empty file in `folder` under a fresh temporary name.
int CreateNamedTemporary(int folder, mode_t mode, std::string& name, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(static_cast<std::uint64_t>(::getpid()), nameCounter++);
        int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

// Gives the unnamed file `fd` a temporary name in `folder`.
int NameUnnamed(int fd, int folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(static_cast<std::uint64_t>(::getpid()), nameCounter++);
        // The /proc route needs no privilege; AT_EMPTY_PATH is the one without /proc.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno == ENOENT) {
#ifdef AT_EMPTY_PATH
            if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
#endif
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// The outcome of a save route: 0, or the reason with a note whether writing in
// place is still worth a try (nothing of the file was touched then).
struct RouteResult {
    int error = 0;
    bool tryInPlace = false;
};

// The new text goes to a temporary in the same folder, flushed and checked, then
// renamed over the old file: there is no moment in which the file is missing or
// holds part of either text. The temporary has the file's final mode and group
// before it holds a byte, and is unnamed (O_TMPFILE) where the system has that,
// so a save killed midway leaves nothing.
RouteResult ReplaceByRename(int folder, const std::string& name, const std::string& target,
                            const struct stat* old, std::string_view bytes) {
    const mode_t createMode = old ? (old->st_mode & 0777) : 0666;
    Fd fd;
    std::string tempName;
    int error = 0;
#ifdef O_TMPFILE
    fd.reset(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, createMode));
    if (!fd.ok() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
        return {errno, old != nullptr && InPlaceMayWork(errno)};
    const bool unnamed = fd.ok();
#else
    const bool unnamed = false;
#endif
    if (!unnamed) {
        fd.reset(CreateNamedTemporary(folder, createMode, tempName, error));
        if (!fd.ok()) return {error, old != nullptr && InPlaceMayWork(error)};
    }
    auto discard = [&](int why, bool inPlace) {
        fd.reset(-1);
        if (!tempName.empty()) ::unlinkat(folder, tempName.c_str(), 0);
        return RouteResult{why, inPlace};
    };

    if (old) {
        // Ownership first: a change of owner clears the set-id bits the mode then restores.
        struct stat now;
        if (::fstat(fd.get(), &now) != 0) return discard(errno, false);
        if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) &&
            ::fchown(fd.get(), old->st_uid, old->st_gid) != 0)
            return discard(errno, InPlaceMayWork(errno));
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0) return discard(errno, false);
        if (!CopyAttributes(target, fd.get())) return discard(errno ? errno : EPERM, true);
    }
    if ((error = WriteWhole(fd.get(), bytes))) return discard(error, false);
    if (unnamed && (error = NameUnnamed(fd.get(), folder, tempName)))
        return discard(error, old != nullptr && InPlaceMayWork(error));
    if ((error = fd.Close())) return discard(error, false);
    if (::renameat(folder, tempName.c_str(), folder, name.c_str()) != 0) {
        error = errno;
        return discard(error, old != nullptr && InPlaceMayWork(error));
    }
    // The new text is in place; syncing the folder only makes the new name
    // itself survive a crash, so its failure is not reported.
    ::fsync(folder);
    return {};
}

// The user's cache folder (made when `make`), or "".
std::string CacheFolder(bool make) {
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        cache = std::string(home) + "/.cache";
    if (cache.empty()) return cache;
    if (make) ::mkdir(cache.c_str(), 0700);
    cache += "/quillmark";
    if (make) ::mkdir(cache.c_str(), 0700);
    return cache;
}

// Where the old text waits while a file is rewritten in place: beside it, or in
// the user's cache folder, or in the temporary folder.
std::vector<std::string> BackupFolders(const std::string& folder) {
    std::vector<std::string> folders{folder};
    if (std::string cache = CacheFolder(true); !cache.empty()) folders.push_back(cache);
    const char* tmp = std::getenv("TMPDIR");
    folders.push_back(tmp && tmp[0] == '/' ? tmp : "/tmp");
    return folders;
}

// Writes `bytes` to a new backup file readable by us alone; its path, or "" with `error`.
std::string WriteBackup(const std::string& folder, const std::string& name, std::string_view bytes,
                        int& error) {
    for (const std::string& place : BackupFolders(folder)) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const std::string path =
                place + "/" + BackupName(name, static_cast<std::uint64_t>(::getpid()), nameCounter++);
            Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!fd.ok()) {
                error = errno;
                if (errno == EEXIST) continue;
                break;
            }
            error = WriteWhole(fd.get(), bytes);
            if (!error) error = fd.Close();
            if (!error) return path;
            ::unlink(path.c_str());
            break;
        }
    }
    return "";
}

// Rewrites the file itself, so that its inode, links, owner, group, mode and
// access lists stay as they are. The old text goes to a flushed backup first;
// should any step fail, the file gets its old text back from memory and the
// backup goes; only when even that fails does the backup stay, named in the
// message.
std::string WriteInPlace(const std::string& path, const std::string& target, const struct stat& old,
                         std::string_view bytes) {
    Fd fd(::open(target.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) return Failure("write", path, errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return Failure("write", path, errno);
    if (!S_ISREG(st.st_mode)) return Refusal("write", path, st.st_mode);
    if (st.st_dev != old.st_dev || st.st_ino != old.st_ino)
        return "Cannot write " + path + ": another program replaced it during the save";

    std::string oldBytes;
    try {
        oldBytes.reserve(static_cast<std::size_t>(st.st_size));
        if (int error = ReadAllAt(fd.get(), oldBytes, 0)) return Failure("write", path, error);
    } catch (const std::bad_alloc&) {
        return OutOfMemory("write", path, static_cast<std::size_t>(st.st_size));
    } catch (const std::length_error&) {
        return OutOfMemory("write", path, static_cast<std::size_t>(st.st_size));
    }
    int error = 0;
    const std::string backup = WriteBackup(FolderOf(target), NameOf(target), oldBytes, error);
    if (backup.empty()) return Failure("write", path, error) + " (no room for a backup of its old text)";

    error = WriteWhole(fd.get(), bytes);
    if (!error) {
        ::unlink(backup.c_str());
        return "";
    }
    // A write refused before it changed anything leaves the old text as it was.
    if (Verify(fd.get(), oldBytes) == 0) {
        ::unlink(backup.c_str());
        return Failure("write", path, error);
    }
    if (WriteWhole(fd.get(), oldBytes) != 0)
        return Failure("write", path, error) + "; its old text could not be put back and is kept in " +
               backup;
    ::unlink(backup.c_str());
    return Failure("write", path, error);
}

} // namespace

ReadResult ReadWholeFile(const std::string& path) {
    bool longer = false;
    return ReadFileAtMost(path, UINT64_MAX, longer);
}

ReadResult ReadFileAtMost(const std::string& path, std::uint64_t limit, bool& longer) {
    ReadResult result;
    longer = false;
    // Non-blocking, so that a named pipe or a device cannot hang the caller
    // before it is seen for what it is.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.ok()) {
        result.error = OpenFailure("read", path, errno);
        return result;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        result.error = Failure("read", path, errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = Refusal("read", path, st.st_mode);
        return result;
    }
    try {
        const std::uint64_t expected =
            std::min<std::uint64_t>(std::uint64_t(std::max<off_t>(st.st_size, 0)), limit);
        if (expected > 0) result.bytes.reserve(static_cast<std::size_t>(expected));
        if (int error = ReadAllAt(fd.get(), result.bytes, 0, limit)) {
            result.error = Failure("read", path, error);
            result.bytes.clear();
            return result;
        }
        if (result.bytes.size() == limit) {
            // One byte more tells whether the end was reached.
            char probe;
            ssize_t got;
            do
                got = ::pread(fd.get(), &probe, 1, static_cast<off_t>(limit));
            while (got < 0 && errno == EINTR);
            longer = got > 0;
        }
    } catch (const std::exception&) {
        // bad_alloc or length_error: the text does not fit into memory.
        result = ReadResult{};
        result.error = OutOfMemory("read", path, static_cast<std::size_t>(st.st_size));
        return result;
    }
    if (int error = fd.Close()) {
        result.error = Failure("read", path, error);
        result.bytes.clear();
    }
    return result;
}

std::string WriteFileSafely(const std::string& path, std::string_view bytes) {
    try {
        int error = 0;
        std::string target;
        bool planted = false;
        if (!ResolveLinks(path, target, error, planted))
            return planted ? "Cannot write " + path +
                                 ": it is a symbolic link that another user put in a shared folder, and "
                                 "it is not followed"
                           : Failure("write", path, error);

        struct stat old;
        const bool exists = ::stat(target.c_str(), &old) == 0;
        if (!exists && errno != ENOENT) return Failure("write", path, errno);
        if (exists) {
            if (!S_ISREG(old.st_mode)) return Refusal("write", path, old.st_mode);
            if (IsSystemFile(target))
                return "Cannot write " + path + ": it is a file the system makes up, not one on a disk";
            // Replacing only needs the folder's permission; honour the file's own.
            if (::access(target.c_str(), W_OK) != 0) return Failure("write", path, errno);
        }

        // Everything below works relative to the folder, so that no name made
        // for the save is ever longer than the file's own path.
        const std::string folderPath = FolderOf(target);
        Fd folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#ifdef O_PATH
        // A folder we may pass through but not list still takes a save in place.
        if (!folder.ok()) folder.reset(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
#endif
        if (!folder.ok()) return Failure("write", path, errno);
        RemoveStaleTemporaries(folder.get());

        const bool inPlace = exists && (NeedsInPlace(target, old) || ::access(folderPath.c_str(), W_OK) != 0);
        if (!inPlace) {
            const RouteResult r =
                ReplaceByRename(folder.get(), NameOf(target), target, exists ? &old : nullptr, bytes);
            if (!r.error) return "";
            if (!r.tryInPlace) return Failure("write", path, r.error);
        }
        return WriteInPlace(path, target, old, bytes);
    } catch (const std::exception&) {
        return OutOfMemory("write", path, bytes.size());
    }
}

std::vector<std::string> StrayBackupsOf(const std::string& path) {
    std::vector<std::string> found;
    std::string target;
    int error = 0;
    bool planted = false;
    if (!ResolveLinks(path, target, error, planted)) return found;
    const std::string name = NameOf(target);
    std::vector<std::string> places{FolderOf(target)};
    if (std::string cache = CacheFolder(false); !cache.empty() && cache != places[0]) places.push_back(cache);
    const char* tmp = std::getenv("TMPDIR");
    places.emplace_back(tmp && tmp[0] == '/' ? tmp : "/tmp");
    std::vector<std::pair<std::int64_t, std::string>> dated;
    for (const std::string& place : places) {
        DIR* dir = ::opendir(place.c_str());
        if (!dir) continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::optional<std::uint64_t> owner = BackupOwner(entry->d_name, name);
            if (!owner || *owner == std::uint64_t(::getpid()) || *owner > std::uint64_t(0x7fffffff)) continue;
            if (::kill(static_cast<pid_t>(*owner), 0) == 0 || errno != ESRCH) continue;
            const std::string backup = (place == "/" ? "" : place) + "/" + entry->d_name;
            struct stat st;
            if (::lstat(backup.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
                continue;
            dated.emplace_back(std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, backup);
        }
        ::closedir(dir);
    }
    std::sort(dated.begin(), dated.end());
    for (auto& [time, backup] : dated)
        found.push_back(std::move(backup));
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool MayWriteFile(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

std::string RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return Failure("remove", path, errno);
    return "";
}

std::string CreateEmptyFile(const std::string& path) {
    // Read-only and non-blocking: an existing pipe or device is neither waited
    // on nor changed, only refused.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.ok()) return OpenFailure("create", path, errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return Failure("create", path, errno);
    if (!S_ISREG(st.st_mode)) return Refusal("create", path, st.st_mode);
    if (int error = fd.Close()) return Failure("create", path, error);
    return "";
}

FileStamp StampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.modified = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.changed = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    return stamp;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::string whole = path;
    if (whole[0] != '/') {
        std::vector<char> cwd(PATH_MAX);
        while (!::getcwd(cwd.data(), cwd.size())) {
            if (errno != ERANGE) return path;
            cwd.resize(cwd.size() * 2);
        }
        whole = std::string(cwd.data()) + "/" + whole;
    }
    // The parts, without "." and empty ones.
    std::vector<std::string> parts;
    bool climbs = false;
    for (std::size_t start = 1; start <= whole.size();) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos) end = whole.size();
        std::string part = whole.substr(start, end - start);
        if (part == "..") climbs = true;
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }
    if (climbs && parts.size() > 0 && parts.back() != "..") {
        // A ".." after a linked folder leads into the link target's parent: the
        // system's own answer for the folder, where it exists.
        std::string folder;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i)
            folder += "/" + parts[i];
        if (folder.empty()) folder = "/";
        if (char* real = ::realpath(folder.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return (resolved == "/" ? "" : resolved) + "/" + parts.back();
        }
    }
    std::vector<std::string> kept;
    for (std::string& part : parts) {
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
        } else {
            kept.push_back(std::move(part));
        }
    }
    std::string clean;
    for (const std::string& part : kept)
        clean += "/" + part;
    return clean.empty() ? "/" : clean;
}

std::string_view PathSeparators() {
    return "/";
}

LineBreak NativeLineBreak() {
    return LineBreak::LF;
}

} // namespace qm::platform
