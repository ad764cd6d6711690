// Listing a folder with opendir and readdir; links are looked through with stat.
#include "platform/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace qm::platform {

// Entries keep the order readdir gives them. A read that fails midway returns those gathered so
// far along with the error, so a filled list may be incomplete.
FolderListing ListFolder(const std::string& folder) {
    FolderListing listing;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        listing.error = "Cannot read " + folder + ": " + std::strerror(errno);
        return listing;
    }
    for (;;) {
        // A null from readdir means either the end or a failure, and only a failure sets errno, so
        // a stale value must be cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) listing.error = "Cannot read " + folder + ": " + std::strerror(errno);
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry e{name, FolderEntry::Kind::Other};
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN || type == DT_LNK) {
            struct stat st;
            // If stat fails, as on a dangling link, the entry is still listed, as Other.
            type = DT_UNKNOWN;
            if (::stat(JoinPath(folder, name).c_str(), &st) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR) e.kind = FolderEntry::Kind::Folder;
        if (type == DT_REG) e.kind = FolderEntry::Kind::File;
        listing.entries.push_back(std::move(e));
    }
    ::closedir(dir);
    return listing;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // "/" and "etc" give "/etc"; an empty folder leaves the name relative instead of moving it to
    // the root.
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

} // namespace qm::platform
