// Paths as text: joining, the folder of a file, and the one spelling of a path the workspace keeps.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// `name` inside `folder`; `name` may hold folders of its own.
std::string JoinPath(std::string_view folder, std::string_view name);
// The folder of `path` without its last separator; empty when it names no folder.
std::string FolderOfPath(std::string_view path, std::string_view separators);
// `path` without "." and "folder/.." steps and doubled separators, in the system's
// separators; what the files of one place are compared by.
std::string NormalPath(std::string_view path);

} // namespace qm
