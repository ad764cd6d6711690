// The compiler's diagnostics in the document a box shows: placed at their line and column, kept in place as
// the text is edited around them, gone with their line.
#pragma once

#include "editor/TextMarks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

class RichTextBox;

class DiagnosticMarks : public TextMarks {
public:
    // One diagnostic as the compiler placed it: 1-based line and column (a
    // column already in the box's characters), or line 0 for one that names
    // only its file (marked at line 1, no text underlined).
    struct Placed {
        std::int32_t line = 0;
        std::int32_t column = 0;
        Kind kind = Kind::Error;
        std::string text;
    };
    // A mark as kept: its span and the line it stands on, in box positions.
    struct Kept {
        std::int32_t start = 0, end = 0;
        std::int32_t lineStart = 0, lineEnd = 0;
        Kind kind = Kind::Error;
        std::string text;
        // The diagnostic's place in the compile's output.
        std::int32_t order = 0;
    };

    // Follows every edit of `box`, which must outlive this object.
    explicit DiagnosticMarks(RichTextBox& box);

    // Marks the shown text with these; the span of each runs from its column to
    // the end of the word there (one character where no word starts). `orders`
    // (same length, or empty) numbers them in the compile's output.
    void Show(const std::vector<Placed>& placed, const std::vector<std::int32_t>& orders = {});
    void Clear();
    // The marks, by position: taken when the document leaves the box, given back
    // when it returns (it is not edited meanwhile).
    std::vector<Kept> Take();
    void Give(std::vector<Kept> marks);
    const std::vector<Kept>& Marks() const { return marks_; }
    // The mark whose place in the compile's output is `order`, or null.
    const Kept* WithOrder(std::int32_t order) const;

    std::vector<Mark> Between(std::int32_t from, std::int32_t to) const override;

    // Raised with the marks an edit of unknown extent (another document shown,
    // the text loaded anew) took away; they are gone from here.
    Event<std::vector<Kept>> Replaced;

private:
    void Edited();

    RichTextBox& box_;
    std::vector<Kept> marks_;
    // The text's length after the last edit followed.
    std::int32_t length_ = 0;
    Connection change_;
};

} // namespace qm
