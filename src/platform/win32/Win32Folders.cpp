// The drives on Windows: the drive letters GetLogicalDrives reports, each rooted at "X:\".
#include "platform/PlatformFolders.h"

#include "platform/win32/Win32Api.h"

namespace qm::platform {

std::vector<std::string> PlatformFolders::Drives() {
    std::vector<std::string> drives;
    const DWORD mask = GetLogicalDrives();
    // From C: on, so that the browser starts there; the floppy letters A: and B: come last.
    for (int i = 0; i < 26; ++i) {
        const int letter = (i + 2) % 26;
        if (mask & (DWORD(1) << letter)) drives.push_back(std::string(1, char('a' + letter)) + ":");
    }
    if (drives.empty()) drives.push_back("c:");
    return drives;
}

std::string PlatformFolders::DriveOf(const std::string& folder) {
    // The first two characters, as "C:" of "C:\scripts".
    return folder.substr(0, 2);
}

std::string PlatformFolders::DriveRoot(const std::string& drive) {
    return drive + "\\";
}

} // namespace qm::platform
