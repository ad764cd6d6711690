// What a script box draws over its text besides the colours: marked spans, each with its kind and message.
#pragma once

#include "base/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// A box and its gutter read the marks of the document they show through this
// alone: a wavy line under each span, a picture in the gutter at its line, the
// message as a tool tip on both.
class TextMarks {
public:
    enum class Kind { Warning, Error };
    struct Mark {
        // Box positions; end == start marks the line alone (no line under text).
        std::int32_t start = 0;
        std::int32_t end = 0;
        Kind kind = Kind::Error;
        const std::string* text = nullptr;
    };

    virtual ~TextMarks() = default;
    // The marks that start in positions from..to (both included), by position.
    virtual std::vector<Mark> Between(std::int32_t from, std::int32_t to) const = 0;

    // Raised when marks came, went or moved other than with an edit of the text.
    Event<> Changed;
};

} // namespace qm
