// Newest first, no repeats, ten at most.
#include "mainwindow/RecentFiles.h"

#include <algorithm>

namespace qm {

bool RecentFiles::Add(const std::string& path) {
    if (path.empty() || (!paths_.empty() && paths_.front() == path)) return false;
    // Erasing before inserting keeps a repeat from costing an entry: with ten paths and the
    // seventh added again, nine remain, the insert makes ten and the cut below drops nothing.
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > Limit) paths_.resize(Limit);
    return true;
}

void RecentFiles::Remove(const std::string& path) {
    std::erase(paths_, path);
}

// The first of two equal paths keeps its place.
void RecentFiles::SetPaths(const std::vector<std::string>& paths) {
    paths_.clear();
    for (const std::string& path : paths)
        if (!path.empty() && paths_.size() < Limit &&
            std::find(paths_.begin(), paths_.end(), path) == paths_.end())
            paths_.push_back(path);
}

} // namespace qm
