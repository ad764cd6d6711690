/*
 * Both public calls run the same dot check first and reach the system's own Register or Unregister
 * override only when it passes.
 */
#include "platform/FileAssociation.h"

namespace qm::platform {

bool FileAssociation::Refuses(const std::string& extension) {
    // A dot anywhere counts, not just a leading one: "src" passes, ".src" and "tar.gz" are
    // refused.
    if (extension.find('.') == std::string::npos) return false;
    if (ShowMessage) ShowMessage(DotInExtensionMessage);
    return true;
}

void FileAssociation::Associate(const std::string& extension, const std::string& programPath,
                                const std::string& typeName) {
    if (Refuses(extension)) return;
    Register(extension, programPath, typeName);
}

void FileAssociation::Unassociate(const std::string& extension, const std::string& typeName) {
    if (Refuses(extension)) return;
    Unregister(extension, typeName);
}

} // namespace qm::platform
