// Whole-file reading and crash-safe replacing of script files, and the path conventions of the system.
#pragma once

#include "base/LineBreaks.h"
#include "platform/FileSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// Every error is a message naming the file and the system's reason, or "" for success.
struct ReadResult {
    std::string bytes;
    std::string error;
};

// The whole file, byte for byte. Only regular files: a named pipe, a device or
// a folder is refused at once, never waited on. A file larger than the memory
// left is refused with its size.
ReadResult ReadWholeFile(const std::string& path);

// The same, but no more than `limit` bytes of it: `longer` tells that the file
// held more when its end was looked for, so that a file growing while it is
// read cannot take more memory than was checked for.
ReadResult ReadFileAtMost(const std::string& path, std::uint64_t limit, bool& longer);

// Replaces the file with exactly `bytes`, and the file stays what it was: its
// inode and every name of it, owner, group, mode; a symbolic link is written
// through to its target. Where a new file can take the old one's place with all
// of that (one name, an owner and group we can give, a folder we can write),
// the bytes go to a temporary in the same folder that has the final mode and
// group before it holds a byte and has no name while it fills (where the system
// allows), flushed and read back, then renamed over the old file: there is no
// moment in which the file is missing or holds part of either text. Otherwise
// the file is rewritten in place after its old text was copied to a flushed
// backup (beside it, else in the user's cache folder), and any failure puts the
// old text back. A read-only file is refused, though its folder would allow the
// rename. Temporaries that killed saves of ours left in the folder go.
std::string WriteFileSafely(const std::string& path, std::string_view bytes);

// The backups of the file at `path` (links followed) that saves writing it in
// place left when their process was killed: beside it or in the user's cache
// folder, regular files of ours, of processes that are no longer running.
// They may hold the only whole copy of the file's text.
std::vector<std::string> StrayBackupsOf(const std::string& path);

// Whether this process may write the file (POSIX: access(2), so true for
// root whatever its mode; Windows: not read-only).
bool MayWriteFile(const std::string& path);

// Removes the file; "" or the message naming it and the reason.
std::string RemoveFile(const std::string& path);

// Creates an empty file; an existing file is left as it is, and anything but a
// regular file is refused.
std::string CreateEmptyFile(const std::string& path);

// The identity, modification time and size of the file at `path` (links followed).
FileStamp StampOf(const std::string& path);

// False only when nothing is at `path` (a dangling link counts as nothing).
bool FileExists(const std::string& path);

// `path` from the root: relative to the current folder, "." parts and doubled
// separators removed, ".." taken off lexically (on POSIX through the real
// folder when it exists, so that a linked folder's parent is the real one).
// Windows: GetFullPathNameA.
std::string AbsolutePath(const std::string& path);

// The characters that end a folder in a path: "\\/" on Windows, "/" elsewhere.
std::string_view PathSeparators();

// CR LF on Windows, LF elsewhere.
LineBreak NativeLineBreak();

} // namespace qm::platform
