// The user's configuration folder and folder rights on Windows.
#include "platform/ProgramFiles.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace qm::platform {

std::string UserConfigFolder() {
    const char* local = std::getenv("LOCALAPPDATA");
    if (!local || !*local) return "";
    return std::string(local) + "\\quillmark";
}

// Rights on Windows come from access lists that no attribute shows; creating
// and removing a file is the one reliable test.
bool FolderIsWritable(const std::string& folder) {
    if (folder.empty()) return false;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    std::string probe = folder;
    if (probe.back() != '\\' && probe.back() != '/') probe += '\\';
    probe += ".quillmark-write-test-" + std::to_string(GetCurrentProcessId());
    HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

} // namespace qm::platform
