// The file browser's drives and folders on the real disk.
#pragma once

#include "platform/Folders.h"

#include <string_view>

namespace qm::platform {

class PlatformFolders : public Folders {
public:
    std::vector<std::string> Drives() override;
    std::string DriveOf(const std::string& folder) override;
    std::string DriveRoot(const std::string& drive) override;
    std::vector<FolderItem> List(const std::string& folder) override;
    char Separator() const override;
};

// The folders of /proc/self/mounts (or any text in its format) that hold files a
// user browses: mounted block devices, network shares and user-space file systems,
// not the kernel's own (proc, sysfs, cgroup, tmpfs...). The root "/" comes first,
// whether or not the table names it; the others follow in the table's order, each
// once, with the table's octal escapes (\040 for a blank) undone.
std::vector<std::string> ParseMountPoints(std::string_view table);

// Of `mountPoints` (POSIX folders), the longest that holds `folder`; "/" when none does.
std::string MountPointOf(const std::string& folder, const std::vector<std::string>& mountPoints);

} // namespace qm::platform
