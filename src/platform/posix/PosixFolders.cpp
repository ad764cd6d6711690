// The drives on Linux and other POSIX systems: the root and every mounted volume the mount table names.
#include "platform/PlatformFolders.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qm::platform {

namespace {

std::vector<std::string> MountedFolders() {
    std::ifstream in("/proc/self/mounts", std::ios::binary);
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> folders;
    for (std::string& point : ParseMountPoints(table)) {
        // Containers bind single files (/etc/hosts) from their host's disk.
        std::error_code ignored;
        if (point == "/" || std::filesystem::is_directory(point, ignored))
            folders.push_back(std::move(point));
    }
    return folders;
}

} // namespace

std::vector<std::string> PlatformFolders::Drives() {
    return MountedFolders();
}

std::string PlatformFolders::DriveOf(const std::string& folder) {
    return MountPointOf(folder, MountedFolders());
}

std::string PlatformFolders::DriveRoot(const std::string& drive) {
    return drive;
}

} // namespace qm::platform
