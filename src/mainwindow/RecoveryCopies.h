// Copies of the unsaved documents in the user's data folder, so that a crash or a kill loses no work, and
// what earlier runs left there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qm {

// A changed document as the copies see it.
struct UnsavedWork {
    // The store's Id: one copy a document.
    std::uint64_t id = 0;
    // Its file ("" for a document never saved) and tab name.
    std::string path, name;
    // Its text (the editor's, CR LF), asked only when a copy may be due.
    std::function<std::string()> text;
};

// The work an earlier run left in a copy.
struct LeftWork {
    std::string file;
    std::string path, name;
    // When the copy was written, in nanoseconds since 1970.
    std::int64_t time = 0;
    std::string text;
};

// One file a document in `folder`, named after the process (its id and the
// mark of when it started, which no later process of that id shares) and the
// document ("<pid>-<mark>-<id>.recovery"; "<pid>-<id>.recovery" where the system
// tells no mark, as older builds wrote them all), written safely (never half a
// copy). Failures are returned as a message naming the file; nothing here throws.
class RecoveryCopies {
public:
    explicit RecoveryCopies(std::string folder);
    // As if run by process `pid`, for tests.
    RecoveryCopies(std::string folder, std::uint64_t pid);

    const std::string& Folder() const { return folder_; }

    // A copy of every document in `unsaved` whose text moved since its last
    // copy (`all`: of every one, whatever became of the files meanwhile); the
    // copies of all other documents of this run go. "" or the first failure.
    std::string Keep(const std::vector<UnsavedWork>& unsaved, bool all = false);
    // Removes the copies of this run whose document is not among `ids` (saved,
    // closed or discarded).
    void Prune(const std::vector<std::uint64_t>& ids);
    // Removes every copy of this run: it ended with nothing unsaved.
    void RemoveAll();

    // The copies of runs that are over (their process is gone, though another
    // may have its id now), oldest first; never those of a running copy.
    std::vector<LeftWork> Left() const;
    // Removes a left copy once it was restored or discarded.
    std::string Discard(const LeftWork& work);

    // The bytes of a copy, and back; nullopt-like false for anything else.
    static std::string Encode(const std::string& path, const std::string& name, std::int64_t time,
                              const std::string& text);
    static bool Decode(const std::string& bytes, LeftWork& work);

private:
    struct Copy {
        std::string file;
        std::uint64_t digest = 0;
    };
    std::string FileFor(std::uint64_t id) const;
    bool WriterIsGone(std::uint64_t pid, const std::string& mark) const;

    std::string folder_;
    std::uint64_t pid_;
    std::string mark_;
    std::map<std::uint64_t, Copy> copies_;
};

} // namespace qm
