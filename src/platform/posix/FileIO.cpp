// Script files on POSIX systems: read(2) loops, and replacement through a synced temporary and rename(2).
#include "platform/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace qm::platform {

namespace {

std::string Failure(const char* what, const std::string& path, int error) {
    return std::string("Cannot ") + what + " " + path + ": " + std::strerror(error);
}

// Closes on every way out; Close() reports what close(2) says, since a
// deferred write error on some file systems only shows there.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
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

// Follows a chain of symbolic links to the file they end at, which need not
// exist yet. Writing through the link keeps it a link.
bool ResolveLinks(const std::string& path, std::string& target, int& error) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT) return true;
            error = errno;
            return false;
        }
        if (!S_ISLNK(st.st_mode)) return true;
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

// Creates a fresh file beside the target. O_EXCL refuses to follow a link or to
// reuse a name; the umask applies to the mode as for any new file.
int CreateTemporary(const std::string& folder, std::string& tempPath, int& error) {
    static std::atomic<unsigned> counter{0};
    const auto now =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/.quillmark-" + std::to_string(::getpid()) + "-" +
                   std::to_string(now % 1000000) + "-" + std::to_string(counter++) + ".tmp";
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

// 0 when every byte went out. A write that takes nothing is a full disk, even
// where the system gives no error for it.
int WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const std::size_t chunk = left < (std::size_t(1) << 30) ? left : (std::size_t(1) << 30);
        ssize_t written = ::write(fd, p, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return ENOSPC;
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Once the rename is done the new text is in place; syncing the folder only
// makes the new name itself survive a crash, so its failure is not reported.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

ReadResult ReadWholeFile(const std::string& path) {
    ReadResult result;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) {
        result.error = Failure("read", path, errno);
        return result;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = Failure("read", path, errno);
            result.bytes.clear();
            return result;
        }
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (int error = fd.Close()) {
        result.error = Failure("read", path, error);
        result.bytes.clear();
    }
    return result;
}

std::string WriteFileSafely(const std::string& path, std::string_view bytes) {
    int error = 0;
    std::string target;
    if (!ResolveLinks(path, target, error)) return Failure("write", path, error);

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Failure("write", path, errno);
    if (exists) {
        if (S_ISDIR(old.st_mode)) return Failure("write", path, EISDIR);
        if (!S_ISREG(old.st_mode)) return "Cannot write " + path + ": not a regular file";
        // The rename only needs the folder's permission; honour the file's own.
        if (::access(target.c_str(), W_OK) != 0) return Failure("write", path, errno);
    }

    const std::string folder = FolderOf(target);
    std::string tempPath;
    Fd fd(CreateTemporary(folder, tempPath, error));
    if (!fd.ok()) return Failure("write", path, error);

    error = WriteAll(fd.get(), bytes);
    if (!error && exists) {
        // Ownership first: a change of owner clears the set-id bits the mode then restores.
        // Only root may give a file away; anyone else keeps their own ownership.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd.get(), old.st_uid, old.st_gid) != 0 && errno != EPERM)
            error = errno;
        else if (::fchmod(fd.get(), old.st_mode & 07777) != 0)
            error = errno;
    }
    if (!error && ::fsync(fd.get()) != 0) error = errno;
    if (int closeError = fd.Close(); !error) error = closeError;
    if (!error && ::rename(tempPath.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(tempPath.c_str());
        return Failure("write", path, error);
    }
    SyncFolder(folder);
    return "";
}

std::string CreateEmptyFile(const std::string& path) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.ok()) return Failure("create", path, errno);
    if (int error = fd.Close()) return Failure("create", path, error);
    return "";
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string_view PathSeparators() {
    return "/";
}

LineBreak NativeLineBreak() {
    return LineBreak::LF;
}

} // namespace qm::platform
