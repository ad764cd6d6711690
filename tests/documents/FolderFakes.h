// An in-memory tree of drives and folders for the file browser's tests.
#pragma once

#include "platform/FileError.h"
#include "platform/Folders.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qm::test {

// Drives are the paths given as drives; a folder is any key of `tree`.
class FakeFolders : public Folders {
public:
    FakeFolders(char separator, std::vector<std::string> drives)
        : separator_(separator), drives_(std::move(drives)) {}

    std::vector<std::string> Drives() override { return drives_; }
    std::string DriveOf(const std::string& folder) override {
        if (separator_ == '\\') return folder.substr(0, 2);
        std::string best = "/";
        for (const std::string& d : drives_)
            if (d.size() > best.size() && folder.rfind(d, 0) == 0) best = d;
        return best;
    }
    std::string DriveRoot(const std::string& drive) override {
        return separator_ == '\\' ? drive + "\\" : drive;
    }
    std::vector<FolderItem> List(const std::string& folder) override {
        ++lists;
        if (unreadable.count(folder) || !tree.count(folder))
            throw FileError("Cannot read the folder " + folder + ": No such file or directory");
        return tree.at(folder);
    }
    char Separator() const override { return separator_; }
    // A volume mounted or unmounted.
    void SetDrives(std::vector<std::string> drives) { drives_ = std::move(drives); }

    std::map<std::string, std::vector<FolderItem>> tree;
    std::set<std::string> unreadable;
    int lists = 0;

private:
    char separator_;
    std::vector<std::string> drives_;
};

} // namespace qm::test
