// The package loader's walk: every folder below a root, pkg.cfg's Name, Version and Enabled.
#include "workspace/PackageIndex.h"

#include "workspace/ConfigText.h"
#include "workspace/PathText.h"

#include <cstdlib>
#include <exception>

namespace qm {

namespace {

// Deeper than any real tree; a folder linked into itself stops here.
constexpr int MaxDepth = 24;

// Takes the leading digits off `text` and the one character after them, whatever it is. Text that
// is not empty gets shorter with each call, which is what ends the loop in CompareVersions. Empty
// text gives 0.
unsigned long Number(std::string_view& text) {
    unsigned long value = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = value * 10 + static_cast<unsigned long>(text[i++] - '0');
    text.remove_prefix(i);
    if (!text.empty()) text.remove_prefix(1); // the "." between numbers
    return value;
}

} // namespace

// The shorter version is filled up with zeros, as Number gives 0 for spent text: "1" equals "1.0".
// For "1.12" and "1.2" the first numbers match, then 12 against 2 gives 1.
int CompareVersions(std::string_view a, std::string_view b) {
    while (!a.empty() || !b.empty()) {
        const unsigned long x = Number(a), y = Number(b);
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

// Starts from nothing on each call, so pointers that Find gave out earlier are no longer valid.
// All packages are gathered before names are compared, because a rival may lie under a later root.
void PackageIndex::Scan(const std::vector<std::string>& roots) {
    packages_.clear();
    watched_.clear();
    for (const std::string& root : roots)
        ScanFolder(root, 0);

    // Of loaded packages sharing a name, the newest stays; a tie loads neither.
    for (Package& package : packages_) {
        if (!package.enabled) continue;
        for (Package& other : packages_) {
            if (&other == &package || !other.enabled || other.name != package.name) continue;
            const int order = CompareVersions(package.version, other.version);
            if (order < 0) {
                package.enabled = false;
                package.whyNot = "the package in " + other.folder + " has a newer version";
                break;
            }
            // The address test handles each pair once, from its earlier member. Both stay enabled
            // until the loops are done, so they still count against a third package: versions 2, 2
            // and 1 of one name load none of the three.
            if (order == 0 && &other > &package) {
                package.whyNot = other.whyNot = "two packages named \"" + package.name + "\" (" +
                                                package.folder + " and " + other.folder + ")";
            }
        }
    }
    for (Package& package : packages_)
        if (!package.whyNot.empty()) package.enabled = false;
}

// Depth is 0 for a root, which is walked but is never itself a package. The walk goes on below a
// package's folder too, so packages may be nested; the outer one is added first.
void PackageIndex::ScanFolder(const std::string& folder, int depth) {
    if (depth > MaxDepth) return;
    std::vector<FolderItem> items;
    try {
        items = folders_.List(folder);
    } catch (const std::exception&) {
        return; // a root that is not there holds no packages, as for the compiler
    }
    watched_.push_back(folder);
    if (depth > 0) {
        const std::string cfg = JoinPath(folder, "pkg.cfg");
        if (fs_.Exists(cfg)) AddPackage(folder, cfg);
    }
    for (const FolderItem& item : items) {
        if (!item.isFolder || item.name.empty() || item.name[0] == '.' || item.name == "template") continue;
        ScanFolder(NormalPath(JoinPath(folder, item.name)), depth + 1);
    }
}

// Adds an entry even for a package that cannot be loaded, so that Find can give the reason instead
// of saying there is no such package.
void PackageIndex::AddPackage(const std::string& folder, const std::string& cfgPath) {
    Package package;
    package.folder = folder;
    std::vector<ConfigProperty> properties;
    try {
        // If reading throws, the properties stay empty and the message kept in whyNot takes
        // precedence over the reasons tested below.
        properties = ReadConfigProperties(fs_.Read(cfgPath));
    } catch (const std::exception& e) {
        package.whyNot = e.what();
    }
    const std::string* name = FirstValue(properties, "Name");
    const std::string* version = FirstValue(properties, "Version");
    const std::string* enabled = FirstValue(properties, "Enabled");
    package.name = LowerAscii(name ? *name : std::string());
    package.version = version ? *version : "0";
    // Base 0 accepts decimal, octal and 0x forms. Any value but zero enables; a word such as "yes"
    // converts to 0 and does not.
    const bool enabledInCfg = enabled && std::strtoul(enabled->c_str(), nullptr, 0) != 0;
    package.enabled = (enabledInCfg || fs_.Exists(JoinPath(folder, "enabled.pkg"))) &&
                      !fs_.Exists(JoinPath(folder, "disabled.pkg"));
    // The first reason that fits is kept. A missing Enabled line refuses the package even when
    // enabled.pkg is present.
    if (package.whyNot.empty()) {
        if (!enabled)
            package.whyNot = cfgPath + " has no Enabled line";
        else if (!package.enabled)
            package.whyNot = "it is disabled (" + cfgPath + ")";
        else if (!name || name->empty())
            package.whyNot = cfgPath + " has no Name";
    }
    if (!package.whyNot.empty()) package.enabled = false;
    packages_.push_back(std::move(package));
}

// Scan leaves at most one enabled package of a name, so the first enabled match is the answer.
// Disabled ones are passed over and remembered only for the message. `why` may be null and is left
// alone on success; the pointer is good until the next Scan.
const Package* PackageIndex::Find(std::string_view name, std::string* why) const {
    const std::string lower = LowerAscii(name);
    const Package* seen = nullptr;
    for (const Package& package : packages_) {
        if (package.name != lower) continue;
        if (package.enabled) return &package;
        seen = &package;
    }
    if (why) {
        if (seen)
            *why = "The package \"" + std::string(name) + "\" in " + seen->folder +
                   " is not loaded: " + seen->whyNot;
        else
            *why = "No package \"" + std::string(name) + "\" under the package roots";
    }
    return nullptr;
}

} // namespace qm
