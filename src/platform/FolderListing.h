// The names in a folder and what each is, in the path bytes the rest of the platform layer reads.
#pragma once

#include <string>
#include <vector>

namespace qm::platform {

struct FolderEntry {
    enum class Kind { File, Folder, Other };
    // The name alone; join it to the folder with JoinPath.
    std::string name;
    // A link counts as what it points to; a link to nothing is Other.
    Kind kind = Kind::Other;
};

struct FolderListing {
    std::vector<FolderEntry> entries; // in the system's order; "." and ".." left out
    // "Cannot read FOLDER: reason" when the folder could not be listed (whole or in part), else "".
    std::string error;
};

FolderListing ListFolder(const std::string& folder);

// folder and name with one separator between them.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace qm::platform
