// The two rules for the running executable's path, and the value start-up keeps.
#include "platform/AppExePath.h"

#include <algorithm>
#include <cctype>

namespace qm {

namespace {

std::string& StoredAppExePath() {
    static std::string path;
    return path;
}

bool EndsWithExeIgnoringCase(std::string_view name) {
    constexpr std::string_view ext = ".exe";
    if (name.size() < ext.size()) return false;
    std::string_view tail = name.substr(name.size() - ext.size());
    return std::equal(tail.begin(), tail.end(), ext.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

std::string WithTrailingSeparator(std::string_view folder, char separator) {
    std::string out(folder);
    if (!out.empty() && out.back() != separator) out += separator;
    return out;
}

std::string AppExePathWindows(std::string_view folder, std::string_view exeName) {
    // An empty folder still gets its backslash: the path is built as the rule says,
    // whatever the platform handed over.
    std::string path(folder);
    if (path.empty() || path.back() != '\\') path += '\\';
    path += exeName;
    if (!EndsWithExeIgnoringCase(path)) path += ".exe";
    return path;
}

std::string AppExePathPosix(std::string_view folder, std::string_view exeName) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    path += exeName;
    return path;
}

const std::string& AppExePath() {
    return StoredAppExePath();
}

void SetAppExePath(std::string path) {
    StoredAppExePath() = std::move(path);
}

} // namespace qm
