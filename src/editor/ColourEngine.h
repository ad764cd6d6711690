// Finds what to colour in a chunk of script and paints it through a rich text box.
#pragma once

#include "editor/RichTextBox.h"
#include "editor/Vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace qm {

// The whole lines to recolour after a change, as 1-based positions r..e
// (inclusive) of the text with a CR LF appended. e < r means nothing to do.
struct ColourSpan {
    std::int32_t r = 1;
    std::int32_t e = 0;
};

// The span between the caret recorded after the last colouring and the caret
// now, widened to whole lines. Reads the box through its line queries only.
ColourSpan SpanToRecolour(const RichTextBox& box, std::int32_t lastCaret);

class ColourEngine {
public:
    ColourEngine();
    ~ColourEngine();

    // Colours chunk (whole lines, each ending in CR LF) inside box, chunk
    // position 1 being box position base - 1, with the seven passes over the
    // word lists and colours of vocab. A later pass paints over an earlier one;
    // characters no pass paints keep the colour they have. base is at least 1,
    // as the span's r always is.
    void ColorText(RichTextBox& box, std::string_view chunk, std::int32_t base, const Vocabulary& vocab);

    // Runs painted (PaintRange each) by the last ColorText; touching matches
    // that end up in one colour share one.
    std::size_t LastPaintCount() const { return lastPaints_; }

private:
    struct Matchers;
    Matchers& MatchersFor(const Vocabulary& vocab);

    // Built from the lists of one vocabulary; built again when handed another
    // vocabulary object, or when its Generation (or a list's size) has changed.
    std::unique_ptr<Matchers> matchers_;
    std::size_t lastPaints_ = 0;
};

} // namespace qm
