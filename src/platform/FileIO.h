// Whole-file reading and crash-safe replacing of script files, and the path conventions of the system.
#pragma once

#include "base/LineBreaks.h"

#include <string>
#include <string_view>

namespace qm::platform {

// Every error is a message naming the file and the system's reason, or "" for success.
struct ReadResult {
    std::string bytes;
    std::string error;
};

// The whole file, byte for byte.
ReadResult ReadWholeFile(const std::string& path);

// Replaces the file with exactly `bytes`. The bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the old file, so
// there is no moment in which the file is missing or holds part of either text;
// on failure the old file is untouched and the temporary removed. The old file's
// permissions are kept, and a symbolic link is written through to its target.
// A read-only file is refused, though its folder would allow the rename.
std::string WriteFileSafely(const std::string& path, std::string_view bytes);

// Creates an empty file; an existing file is left as it is.
std::string CreateEmptyFile(const std::string& path);

// False only when nothing is at `path` (a dangling link counts as nothing).
bool FileExists(const std::string& path);

// The characters that end a folder in a path: "\\/" on Windows, "/" elsewhere.
std::string_view PathSeparators();

// CR LF on Windows, LF elsewhere.
LineBreak NativeLineBreak();

} // namespace qm::platform
