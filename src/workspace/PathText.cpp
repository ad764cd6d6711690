// Path text through std::filesystem's lexical rules, so each system keeps its own separators.
#include "workspace/PathText.h"

#include <filesystem>

namespace qm {

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string joined(folder);
    if (joined.back() != '/' && joined.back() != '\\') joined += '/';
    joined += name;
    return joined;
}

std::string FolderOfPath(std::string_view path, std::string_view separators) {
    const std::size_t cut = path.find_last_of(separators);
    if (cut == std::string_view::npos) return {};
    if (cut == 0) return std::string(path.substr(0, 1));
    return std::string(path.substr(0, cut));
}

std::string NormalPath(std::string_view path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    // A folder keeps no separator at its end, unless it is a root.
    while (normal.size() > 1 && (normal.back() == '/' || normal.back() == '\\') &&
           normal[normal.size() - 2] != ':')
        normal.pop_back();
    return normal;
}

} // namespace qm
