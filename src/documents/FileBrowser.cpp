// Drive, folder and file lists of the file panel, read through the Folders layer.
#include "documents/FileBrowser.h"

#include "platform/FileError.h"

#include <algorithm>

namespace qm {

namespace {

// Keeps the current drive and folder together with two lists: the folder lines (ancestors, the
// folder itself, its subfolders) and the files that match the pattern. Every later change of
// folder ends in MoveTo, which reads the new folder through Read before it touches any member, so
// a folder that cannot be read throws and leaves the browser as it was. MoveTo also remembers the
// folder for its drive, which ChooseDrive returns to, and raises OnChange last.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

// Wildcard match with '*' and '?', ASCII letters compared without case; the
// usual two-pointer walk that returns to the last '*' on a mismatch.
bool WildcardMatch(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // The last star takes in one more character and the rest is tried again. For "a.b.src"
            // against "*.src", the first dot matches but "b" is not "s", so the star grows until
            // it covers "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing at all, so "a*" fits the name "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // Some character other than a blank exists here, so the search from the end cannot fail.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

FileBrowser::FileBrowser(Folders& folders) : folders_(folders) {
    const std::vector<std::string> drives = folders_.Drives();
    drive_ = drives.empty() ? std::string() : drives.front();
    folder_ = Normalised(folders_.DriveRoot(drive_));
    try {
        // Read directly rather than through MoveTo: drive and folder stay set even when the
        // reading fails, OnChange is not raised, and nothing is remembered for the drive yet.
        Listing listing = Read(folder_);
        folderLines_ = std::move(listing.lines);
        files_ = std::move(listing.files);
    } catch (const std::exception&) {
        // An unreadable first drive: the browser shows its root with nothing in it.
    }
}

void FileBrowser::SetDir(const std::string& dir) {
    const std::string folder = Trimmed(dir);
    // A blank entry is ignored: nothing is read and OnChange stays quiet.
    if (folder.empty()) return;
    MoveTo(folders_.DriveOf(folder), folder);
}

void FileBrowser::ChooseDrive(const std::string& drive) {
    for (const auto& [knownDrive, folder] : lastOnDrive_)
        if (knownDrive == drive) {
            try {
                // This drive already has its entry, so MoveTo overwrites it and does not grow the
                // vector being walked.
                MoveTo(drive, folder);
                return;
            } catch (const std::exception&) {
                // Gone since: the drive's root is the next best place.
            }
        }
    MoveTo(drive, folders_.DriveRoot(drive));
}

void FileBrowser::ChooseFolder(const std::string& folder) {
    MoveTo(folders_.DriveOf(folder), folder);
}

// Returns "" when the folder could be read again, or the reason it could not when an ancestor was
// shown instead. Throws when no ancestor can be read either.
std::string FileBrowser::Refresh() {
    try {
        MoveTo(folders_.DriveOf(folder_), folder_);
        return "";
    } catch (const std::exception& e) {
        const std::string reason = e.what();
        // The ancestors are the folder list's first lines, root first.
        std::vector<std::string> ancestors;
        // The paths are copied because a successful MoveTo replaces folderLines_. The current line
        // ends the walk, which leaves out the folder that just failed and its subfolders.
        for (const FolderLine& line : folderLines_) {
            if (line.isCurrent) break;
            ancestors.push_back(line.path);
        }
        // Nearest first: with C:\a\b\c gone, C:\a\b is tried, then C:\a, then C:\.
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
            try {
                MoveTo(folders_.DriveOf(*it), *it);
                return reason;
            } catch (const std::exception&) {
                // Gone too: one further up.
            }
        }
        // The inner exceptions are done with by now, so this passes on the first one, about the
        // folder itself.
        throw;
    }
}

void FileBrowser::MoveTo(const std::string& drive, const std::string& folder) {
    const std::string normal = Normalised(folder);
    if (normal.empty()) throw FileError("No folder was given");
    Listing listing = Read(normal);
    // Nothing above can have changed the browser; from here nothing throws but
    // the vector growing.
    drive_ = drive;
    folder_ = normal;
    folderLines_ = std::move(listing.lines);
    files_ = std::move(listing.files);
    auto known = std::find_if(lastOnDrive_.begin(), lastOnDrive_.end(),
                              [&](const auto& entry) { return entry.first == drive_; });
    if (known != lastOnDrive_.end())
        known->second = folder_;
    else
        lastOnDrive_.emplace_back(drive_, folder_);
    // Raised after all members are set, so listeners find the new folder and its lists.
    OnChange.Raise();
}

std::string FileBrowser::Normalised(std::string folder) const {
    const char separator = folders_.Separator();
    // The root keeps its separator ("/", "C:\"); every other folder loses its trailing ones.
    const std::size_t first = folder.find(separator);
    // The length that must stay: 3 for "C:\a\", which is cut to "C:\a", while "C:\" is already
    // down to it. Without a separator the whole text stays.
    const std::size_t rootLength = first == std::string::npos ? folder.size() : first + 1;
    while (folder.size() > rootLength && folder.back() == separator)
        folder.pop_back();
    return folder;
}

// Expects a folder as Normalised leaves it. The listing is built apart from the members, so an
// exception on the way costs nothing.
FileBrowser::Listing FileBrowser::Read(const std::string& folder) {
    std::vector<FolderItem> items = folders_.List(folder);
    const char separator = folders_.Separator();

    Listing listing;
    // The ancestors: the root (up to the first separator), then each part of the path.
    const std::size_t first = folder.find(separator);
    std::size_t end = first == std::string::npos ? folder.size() : first + 1;
    std::int32_t depth = 0;
    // For "C:\a\b" the lines are "C:\" at depth 0, "a" with path "C:\a" at 1 and "b" at 2; the
    // subfolders then follow at 3.
    listing.lines.push_back({folder.substr(0, end), folder.substr(0, end), depth++, false});
    while (end < folder.size()) {
        std::size_t next = folder.find(separator, end);
        if (next == std::string::npos) next = folder.size();
        // Two separators in a row enclose an empty part, which gets no line and no depth.
        if (next > end)
            listing.lines.push_back({folder.substr(end, next - end), folder.substr(0, next), depth++, false});
        end = next + 1;
    }
    // Must come before the subfolders are added, while the last line is still the folder itself.
    listing.lines.back().isCurrent = true;

    std::vector<std::string> subFolders;
    for (FolderItem& item : items) {
        // Folders are taken whatever their name; the pattern sifts files only.
        if (item.isFolder)
            subFolders.push_back(std::move(item.name));
        else if (MatchesPattern(item.name, Pattern))
            listing.files.push_back(std::move(item.name));
    }
    std::sort(subFolders.begin(), subFolders.end(), LessIgnoringCase);
    std::sort(listing.files.begin(), listing.files.end(), LessIgnoringCase);
    const std::string prefix = folder.back() == separator ? folder : folder + separator;
    for (std::string& name : subFolders) {
        // The path is built first, since the name is moved away on the next line.
        std::string path = prefix + name;
        listing.lines.push_back({std::move(name), std::move(path), depth, false});
    }
    return listing;
}

std::int32_t FileBrowser::ImageOf(const std::string& name) {
    // Shorter names are taken whole: subtracting 3 from their unsigned size would wrap round and
    // make substr throw.
    std::string tail = name.size() >= 3 ? name.substr(name.size() - 3) : name;
    for (char& c : tail)
        c = Lower(c);
    return tail == "src" ? SourceImage : OtherImage;
}

bool FileBrowser::MatchesPattern(const std::string& name, const std::string& pattern) {
    std::size_t start = 0;
    for (;;) {
        // For "*.src;*.inc" the parts are characters 0 to 4 and 6 to 10. The last part has no ";"
        // after it, so its end is the pattern's size. Empty parts are passed over, and an empty
        // pattern matches no file.
        const std::size_t end = std::min(pattern.find(';', start), pattern.size());
        if (end > start && WildcardMatch(name, std::string_view(pattern).substr(start, end - start)))
            return true;
        if (end == pattern.size()) return false;
        start = end + 1;
    }
}

std::string FileBrowser::PathOf(const std::string& name) const {
    // A root already ends in its separator: C:\a.src, not C:\\a.src.
    if (!folder_.empty() && folder_.back() == folders_.Separator()) return folder_ + name;
    return folder_ + folders_.Separator() + name;
}

} // namespace qm
