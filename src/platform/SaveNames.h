// The names of the files a save puts beside a script for a moment: short, and telling which process made
// them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::platform {

// ".qm-<pid>-<n>.tmp": the new text before it takes the file's place. Short, so
// that a path near the system's limit can still be saved.
std::string TemporaryName(std::uint64_t pid, unsigned n);

// The process that made a temporary of ours (also one of the older
// ".quillmark-<pid>-<time>-<n>.tmp"), or nullopt for any other name, so that a
// save may remove what a killed save left.
std::optional<std::uint64_t> TemporaryOwner(std::string_view name);

// "<name>.qm<pid>-<n>~": the old text while a file is written in place. It keeps
// (the start of) the file's name, so that after a crash it is found beside it or
// in the cache folder and never taken for a temporary.
std::string BackupName(std::string_view fileName, std::uint64_t pid, unsigned n);

// The process that made `name` as a backup of a file called `fileName`
// (BackupName), or nullopt for any other name.
std::optional<std::uint64_t> BackupOwner(std::string_view name, std::string_view fileName);

} // namespace qm::platform
