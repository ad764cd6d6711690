// What the document store needs of the disk, so that it runs on a fake in tests.
#pragma once

#include "base/LineBreaks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Which file a path names and how it was when looked at, to tell whether
// another program changed or replaced it since.
struct FileStamp {
    bool exists = false;
    // The file's identity on its device (0 where the system gives none).
    std::uint64_t device = 0, inode = 0;
    // Last modification, in nanoseconds of the system's clock.
    std::int64_t modified = 0;
    std::uint64_t size = 0;
    // Last change of the file's record (its inode's ctime: any write, a
    // restored modification time, a new mode), 0 where the system keeps none.
    std::int64_t changed = 0;
    // The permission bits (POSIX); elsewhere 0444 for a read-only file, else 0666.
    std::uint32_t mode = 0;
    bool operator==(const FileStamp&) const = default;

    // Nobody may write it: no write bit at all.
    bool ReadOnly() const { return exists && (mode & 0222) == 0; }
    // The same file with the same text, as far as the stamp can tell.
    bool SameText(const FileStamp& other) const {
        return exists == other.exists && device == other.device && inode == other.inode &&
               modified == other.modified && size == other.size;
    }
};

// Every member that touches the disk throws FileError, naming the file and the
// system's reason, and then has changed nothing on disk.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole file, byte for byte.
    virtual std::string Read(const std::string& path) = 0;
    // No more than the first `limit` bytes; `longer` says whether the file held
    // more when it was read (one that grows meanwhile is never read to its end).
    virtual std::string ReadAtMost(const std::string& path, std::uint64_t limit, bool& longer) {
        std::string bytes = Read(path);
        longer = bytes.size() > limit;
        if (longer) bytes.resize(static_cast<std::size_t>(limit));
        return bytes;
    }
    // Afterwards the file holds exactly `bytes`. The old file stays whole until
    // the new one is complete, so a failure leaves it as it was.
    virtual void WriteSafely(const std::string& path, std::string_view bytes) = 0;
    // Creates an empty file; an existing file is left alone.
    virtual void CreateEmpty(const std::string& path) = 0;
    // False only when nothing is at `path`; a path that cannot be looked at
    // counts as existing, so that reading it reports why.
    virtual bool Exists(const std::string& path) = 0;
    // How the file is now; `exists` false when nothing is there or it cannot be
    // looked at. Never throws.
    virtual FileStamp Stamp(const std::string& path) = 0;

    // Whether a save over the file would be let through (an administrator
    // writes a file without write bits).
    virtual bool MayWrite(const std::string& /*path*/) { return true; }

    // Backups of the file's old text that saves killed midway left (newest
    // last), and their removal.
    virtual std::vector<std::string> StrayBackups(const std::string& /*path*/) { return {}; }
    virtual void Remove(const std::string& /*path*/) {}

    // `path` from the root: a relative one taken from the current folder, "."
    // parts and doubled separators gone. Names nothing new: a path that is
    // already absolute and clean comes back as it is.
    virtual std::string AbsolutePath(const std::string& path) { return path; }

    // The characters that end a folder in a path; a file name is what follows the last.
    virtual std::string_view Separators() const = 0;
    // The line break of new documents and of files that have none.
    virtual LineBreak NativeLineBreak() const = 0;
};

} // namespace qm
