// The last files opened, newest first, for File > Recent Files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qm {

class RecentFiles {
public:
    static constexpr std::size_t Limit = 10;

    // `path` goes first; an earlier entry of it goes, and so does the oldest
    // beyond the limit. Returns whether the list changed.
    bool Add(const std::string& path);
    void Remove(const std::string& path);
    // Kept as given, newest first, without repeats, cut to the limit.
    void SetPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};

} // namespace qm
