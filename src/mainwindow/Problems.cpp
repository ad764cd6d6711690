// Which diagnostics a compile replaces, and the walk through the last compile's output.
#include "mainwindow/Problems.h"

#include <set>

namespace qm {

// Old lists are dropped first, then what stays is renumbered, then the new messages are added.
// Each file a message names has lost its old list by then, so one file's list never mixes two
// compiles. The paths pass through a set, so each comes back once, in sorted order.
std::vector<std::string> Problems::CompileEnded(const std::vector<CompilerMessage>& messages, bool all,
                                                const std::string& script) {
    std::set<std::string> changed;
    if (all) {
        for (const auto& [path, entries] : byFile_)
            changed.insert(path);
        byFile_.clear();
    } else {
        // A set, since several messages may name one file; `script` is in it even when no message
        // names it, so a compile without messages clears its old ones.
        std::set<std::string> covered = {script};
        for (const CompilerMessage& m : messages)
            covered.insert(m.path);
        for (const std::string& path : covered) {
            if (byFile_.erase(path) > 0) changed.insert(path);
        }
    }
    // Messages of earlier compiles that stay are no longer in the order of the last one.
    for (auto& [path, entries] : byFile_)
        for (Entry& e : entries)
            e.order = -1;
    last_ = messages;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // `order` is the message's index in `last_`, the same number that Step takes and returns.
        byFile_[messages[i].path].push_back({messages[i], std::int32_t(i)});
        changed.insert(messages[i].path);
    }
    // Reported even when nothing was kept or added for it.
    if (!script.empty()) changed.insert(script);
    return {changed.begin(), changed.end()};
}

// The shared empty list lets a reference be returned for an unknown path too. A reference to a
// kept list holds only until a later CompileEnded drops or extends that list.
const std::vector<Problems::Entry>& Problems::OfFile(const std::string& path) const {
    static const std::vector<Entry> none;
    const auto it = byFile_.find(path);
    return it == byFile_.end() ? none : it->second;
}

std::vector<std::string> Problems::Files() const {
    std::vector<std::string> files;
    for (const auto& [path, entries] : byFile_)
        files.push_back(path);
    return files;
}

// With three messages, forward from 2 gives (2 + 1) % 3 = 0 and back from 0 gives (0 + 3 - 1) % 3
// = 2; adding n keeps the remainder from going negative.
std::int32_t Problems::Step(std::int32_t current, bool forward) const {
    const auto n = std::int32_t(last_.size());
    if (n == 0) return -1;
    if (current < 0 || current >= n) return forward ? 0 : n - 1;
    return forward ? (current + 1) % n : (current + n - 1) % n;
}

} // namespace qm
