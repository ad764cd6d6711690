// Platform code common to every system, built on the per-system executable queries.
#include "platform/Platform.h"

#include "platform/AppExePath.h"
#include "platform/FileIO.h"

#include <stdexcept>

namespace qm::platform {

namespace {

constexpr bool WindowsPaths = PathSeparator == '\\';

struct SplitPath {
    std::string folder;
    std::string name;
};

// The executable's path split at its last separator. The folder keeps its
// separator only when it is a root: "/" here, a drive's "C:\" on Windows.
SplitPath SplitExecutablePath() {
    const std::string path = ExecutablePath();
    const std::size_t cut = path.find_last_of(PathSeparators());
    if (cut == std::string::npos) return {"", path};
    std::string folder = path.substr(0, cut == 0 ? 1 : cut);
    if (WindowsPaths && folder.size() == 2 && folder[1] == ':') folder += '\\';
    return {folder, path.substr(cut + 1)};
}

} // namespace

std::string ExecutableFolder() {
    return SplitExecutablePath().folder;
}

std::string ExecutableName() {
    return SplitExecutablePath().name;
}

std::string BuildAppExePath() {
    const SplitPath split = SplitExecutablePath();
    if (split.name.empty()) throw std::runtime_error("the running executable cannot be found");
    return WindowsPaths ? AppExePathWindows(split.folder, split.name)
                        : AppExePathPosix(split.folder, split.name);
}

std::string ProgramFolder() {
    return ExecutableFolder();
}

std::string ProgramFilePath(std::string_view fileName) {
    return WithTrailingSeparator(ProgramFolder(), PathSeparator) + std::string(fileName);
}

} // namespace qm::platform
