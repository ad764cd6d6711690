// The compiler on Linux: started in its own folder, which its relative paths then start from.
#include "platform/CompilerRules.h"

#include <cstdlib>

namespace qm::platform {

std::optional<std::string> EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string CompilerRelativeBase(const std::string& /*cfgFolder*/, const std::string& compilerFolder) {
    return compilerFolder;
}

bool IsAbsolutePath(std::string_view path) {
    return !path.empty() && path[0] == '/';
}

} // namespace qm::platform
