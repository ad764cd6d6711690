// The compiler on Windows: its ecompile.cfg's relative paths start from the cfg's folder.
#include "platform/CompilerRules.h"

#include "platform/win32/Win32Api.h"

#include <vector>

namespace qm::platform {

std::optional<std::string> EnvironmentVariable(const char* name) {
    // With no buffer the call returns the size including the closing null, so a variable set to
    // nothing gives 1 and only a failed lookup gives 0.
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<char> value(size);
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    // On success the length leaves out the null; a length of size or more means the value grew
    // between the two calls.
    if (length == 0 || length >= size) return std::string();
    return std::string(value.data(), length);
}

std::string CompilerRelativeBase(const std::string& cfgFolder, const std::string& /*compilerFolder*/) {
    return cfgFolder;
}

// "C:file" and "\file" do not count, as both still depend on the current drive or folder.
bool IsAbsolutePath(std::string_view path) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 3 && path[1] == ':' && separator(path[2])) return true;
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

} // namespace qm::platform
