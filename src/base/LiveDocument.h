// An open document kept alive while another is shown: its text, colours and undo history, opaque to its
// holder.
#pragma once

#include <string>

namespace qm {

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
};

} // namespace qm
