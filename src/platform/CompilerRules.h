// How POL's compiler, started by this program, reads its environment and the paths of its ecompile.cfg here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::platform {

// The variable `name` of this process's environment, which the compiler it starts
// inherits; nullopt when it is not set.
std::optional<std::string> EnvironmentVariable(const char* name);

// The folder the relative paths of ecompile.cfg are taken from. Linux: the compiler
// runs in its own folder and takes them from there. Windows: from the cfg's own folder.
std::string CompilerRelativeBase(const std::string& cfgFolder, const std::string& compilerFolder);

// True for a path that names its place without a current folder: "/x" here; "C:\x",
// "C:/x" or "\\server\share" on Windows.
bool IsAbsolutePath(std::string_view path);

} // namespace qm::platform
