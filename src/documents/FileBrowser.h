// The file panel's browser: the drive list, the folder tree of the current path, and its script files.
#pragma once

#include "base/Event.h"
#include "platform/Folders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// One line of the folder list: the current path's ancestors from the drive's root
// down to the current folder itself, then its sub-folders one level deeper.
struct FolderLine {
    std::string name;
    // The full path this line moves to.
    std::string path;
    std::int32_t depth = 0;
    bool isCurrent = false;
};

// Every move goes all or nothing: the new folder is read first, and a folder that
// cannot be read throws FileError, leaving drive, folder and lists as they were.
class FileBrowser {
public:
    static constexpr const char* Pattern = "*.src;*.inc";
    // The icon of the list's entries, numbered as in the image list.
    static constexpr std::int32_t SourceImage = 1;
    static constexpr std::int32_t OtherImage = 2;

    // `folders` must outlive the browser. Starts on the first drive's root; a root
    // that cannot be read leaves the lists empty.
    explicit FileBrowser(Folders& folders);

    // Trims blanks from both ends; nothing left, nothing done. Otherwise moves to the
    // drive that holds the folder and to the folder.
    void SetDir(const std::string& dir);
    // The current folder, as the folder list holds it: no trailing separator except
    // on a root.
    const std::string& GetDir() const { return folder_; }

    std::vector<std::string> Drives() { return folders_.Drives(); }
    const std::string& Drive() const { return drive_; }
    // The user picked a drive: the browser moves to the folder it last showed on
    // that drive, or to its root.
    void ChooseDrive(const std::string& drive);
    // The user picked a line of the folder list (or any other folder).
    void ChooseFolder(const std::string& folder);
    // Reads the current folder again, as after a change on disk; its drive is
    // asked again, as the volume may be gone. A folder that can no longer be
    // read (deleted, renamed, its volume unmounted) moves the browser to its
    // nearest ancestor that can; returns that folder's reason, "" when the
    // folder itself was read. Throws only when no ancestor can be read.
    std::string Refresh();

    const std::vector<FolderLine>& FolderList() const { return folderLines_; }
    // The current folder's entries matching Pattern, letter case ignored, sorted
    // by name without regard to case.
    const std::vector<std::string>& FileList() const { return files_; }

    // SourceImage when the name's last three characters, lower-cased, are "src".
    static std::int32_t ImageOf(const std::string& name);
    // Whether `name` matches one of the ';'-separated wildcard patterns ('*' any
    // run, '?' any one character), ignoring ASCII letter case.
    static bool MatchesPattern(const std::string& name, const std::string& pattern);
    // The current folder and `name` joined by the platform's separator.
    std::string PathOf(const std::string& name) const;

    // Raised after every move or refresh that changed what the lists show.
    Event<> OnChange;

private:
    struct Listing {
        std::vector<FolderLine> lines;
        std::vector<std::string> files;
    };
    std::string Normalised(std::string folder) const;
    Listing Read(const std::string& folder);
    void MoveTo(const std::string& drive, const std::string& folder);

    Folders& folders_;
    std::string drive_;
    std::string folder_;
    std::vector<FolderLine> folderLines_;
    std::vector<std::string> files_;
    // The folder last shown on each drive, to come back to when it is picked again.
    std::vector<std::pair<std::string, std::string>> lastOnDrive_;
};

} // namespace qm
