// The list of every name usable at the caret (Ctrl+Space): its window and its rows.
#pragma once

#include "base/Event.h"
#include "completion/PopupFrame.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct Declaration;
class ScriptWorld;

// A row of the list. What only a shown row needs (the parameters, the file) is worked out
// when it is shown, from the declaration the world keeps.
struct ScriptCandidate {
    std::string name;
    std::string_view key;                     // the name in lower case: sorted and filtered by it
    const char* kind = "";                    // "local", "function", "module function", "keyword", ...
    const Declaration* declaration = nullptr; // the world's; null for the catalogue and keywords
    const std::string* path = nullptr;        // the file declaring it; null for the script's own
    std::string detail;                       // the catalogue's parameters
};

// The candidates and the world whose declarations they point into.
struct CandidateSet {
    std::shared_ptr<const ScriptWorld> world;
    // The keys of names the world does not hold (the catalogue's, locals').
    std::deque<std::string> keys;
    std::vector<ScriptCandidate> items;
    std::size_t size() const { return items.size(); }
    const ScriptCandidate& operator[](std::size_t i) const { return items[i]; }
};

// A function's parameters, a constant's value: what the row shows after the name.
std::string DetailOf(const ScriptCandidate& c);
// The kind, and the file's name where it comes from another file.
std::string KindOf(const ScriptCandidate& c);

using Candidates = std::shared_ptr<const CandidateSet>;

class ScriptList : public PopupFrame {
public:
    // Shows these rows of `all`, in this order, the first selected (none when empty).
    virtual void SetItems(Candidates all, std::vector<std::int32_t> rows) = 0;
    virtual std::int32_t Selected() const = 0;
    virtual void SetSelected(std::int32_t row) = 0;
    // Rows one page moves by.
    virtual std::int32_t PageRows() const = 0;
    // Sized to show its rows (up to a page) in full.
    virtual void FitRows() = 0;

    // A row clicked twice: put in as Enter would.
    Event<std::int32_t> Activated;
};

} // namespace qm
