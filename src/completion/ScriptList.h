// The list of every name usable at the caret (Ctrl+Space): its window and its rows.
#pragma once

#include "base/Event.h"
#include "completion/PopupFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct ScriptCandidate {
    std::string name;
    std::string kind;   // "local", "function", "module function", "keyword", ...
    std::string detail; // a function's parameters, a constant's value; may be empty
    std::string origin; // the file it comes from; empty for the catalogue and keywords
};

class ScriptList : public PopupFrame {
public:
    // Shows exactly these rows, the first selected (none when empty).
    virtual void SetItems(std::vector<ScriptCandidate> items) = 0;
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
