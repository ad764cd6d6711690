// An open document kept alive while another is shown: its text, colours and undo history, opaque to its
// holder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm {

// Where the user left a document in the editor: the selection (or the caret,
// with nothing selected), the end of it the caret stands at, and the 0-based
// line at the top of the view.
struct DocumentPlace {
    std::int32_t selStart = 0;
    std::int32_t selLength = 0;
    std::int32_t firstLine = 0;
    // A selection made backwards: the caret at its start.
    bool caretAtStart = false;
    bool operator==(const DocumentPlace&) const = default;
};

// Made by the editor's box when a document leaves it and handed back to the
// same box to show the document again, so that a switch rebuilds nothing.
// Whoever keeps it (the document store's record) reads it only through these.
class LiveDocument {
public:
    virtual ~LiveDocument() = default;
    // The document's text, line breaks as CR LF.
    virtual std::string Text() const = 0;
    // Its text and colours as rich text, written when asked for.
    virtual std::string TextRTF() const = 0;

    // Kept by the holder that switched the document out, for when it comes back.
    std::optional<DocumentPlace> Place;
};

} // namespace qm
