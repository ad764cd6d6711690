// What the file browser needs of the disk: the drives (mounted volumes) and the entries of a folder.
#pragma once

#include <string>
#include <vector>

namespace qm {

struct FolderItem {
    std::string name;
    bool isFolder = false;
};

// Paths are absolute. Windows names drives "C:" and roots them at "C:\"; elsewhere a
// drive is the root "/" or the folder a volume is mounted on, which is also its root.
class Folders {
public:
    virtual ~Folders() = default;

    // Every drive, the system's first first; never empty.
    virtual std::vector<std::string> Drives() = 0;
    // The drive that holds `folder`.
    virtual std::string DriveOf(const std::string& folder) = 0;
    // The folder a drive opens on.
    virtual std::string DriveRoot(const std::string& drive) = 0;
    // The entries of a folder without "." and "..", in no particular order. Throws
    // FileError naming the folder and the system's reason.
    virtual std::vector<FolderItem> List(const std::string& folder) = 0;
    virtual char Separator() const = 0;
};

} // namespace qm
