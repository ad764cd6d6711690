// Platform code common to every system, built on the per-system executable queries.
#include "platform/Platform.h"

#include "platform/AppExePath.h"

namespace qm::platform {

std::string ProgramFolder() {
    return ExecutableFolder();
}

std::string ProgramFilePath(std::string_view fileName) {
    return WithTrailingSeparator(ProgramFolder(), PathSeparator) + std::string(fileName);
}

} // namespace qm::platform
