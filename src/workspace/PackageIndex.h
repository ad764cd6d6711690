// The packages under the compiler's package roots, found as POL's package loader finds them.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct Package {
    std::string name; // lower case, as the loader keeps it
    std::string folder;
    std::string version;
    bool enabled = false;
    // Why the compiler does not load it; empty for a loaded package.
    std::string whyNot;
};

class PackageIndex {
public:
    PackageIndex(FileSystem& fs, Folders& folders) : fs_(fs), folders_(folders) {}

    // Every folder under each root that holds a pkg.cfg is a package (folders whose name
    // starts with "." and folders named "template" are passed by, with all inside them).
    // It is loaded when pkg.cfg says Enabled 1 or an enabled.pkg lies beside it, and no
    // disabled.pkg does. Of two loaded packages of one name the higher Version wins;
    // equal versions load neither.
    void Scan(const std::vector<std::string>& roots);

    // The loaded package `name` (any letter case), or nullptr and `why` says why none.
    const Package* Find(std::string_view name, std::string* why) const;

    const std::vector<Package>& All() const { return packages_; }
    // The roots and every folder on the way to a package and the packages' own: where a
    // change (a package added, a pkg.cfg edited, an enabled.pkg dropped) shows.
    const std::vector<std::string>& WatchedFolders() const { return watched_; }

private:
    void ScanFolder(const std::string& folder, int depth);
    void AddPackage(const std::string& folder, const std::string& cfgPath);

    FileSystem& fs_;
    Folders& folders_;
    std::vector<Package> packages_;
    std::vector<std::string> watched_;
};

// -1, 0 or 1 as version `a` is older, the same or newer than `b`, compared number by
// number ("1.12" is newer than "1.2").
int CompareVersions(std::string_view a, std::string_view b);

} // namespace qm
