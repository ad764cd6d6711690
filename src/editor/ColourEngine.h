// Finds what to colour in a chunk of script and paints it through a rich text box.
#pragma once

#include "editor/RichTextBox.h"
#include "editor/Vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qm {

// The whole lines to recolour after a change: box positions start..end-1.
// The colouring reads the text as followed by a CR LF of its own; pastEnd says
// that the span takes in the CR of that pair too, which happens when the caret
// recorded after the last colouring lies beyond the end of the text.
struct ColourSpan {
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool pastEnd = false;
    std::int32_t Length() const { return end - start; }
};

// The span between the caret recorded after the last colouring and the caret
// now, widened to whole lines. Reads the box through its line queries only.
ColourSpan SpanToRecolour(const RichTextBox& box, std::int32_t lastCaret);

class ColourEngine {
public:
    ColourEngine();
    ~ColourEngine();

    // Colours the lines of span inside box with the seven passes over the word
    // lists and colours of vocab; lines holds the span's bytes (span.Length()
    // of them, the last line without its line break). They are matched as
    // followed by CR LF (CR CR LF when span.pastEnd), the lines' own break or
    // the one the colouring appends to the text. A later pass paints over an
    // earlier one; characters no pass paints keep the colour they have, and
    // what would fall beyond the box's text is not painted.
    // The lines are taken over, not copied: a whole script is coloured with
    // one copy of its bytes.
    void ColorText(RichTextBox& box, const ColourSpan& span, std::string lines, const Vocabulary& vocab);

    // Clears the lines of span to RGB_NORMAL and colours them as ColorText
    // does, reading them from the box. Long lines are remembered: where the
    // last call coloured the same lines, and the box has changed them since
    // only by the edit it reports (LastEdit) and left its colours as painted
    // (ColourRevision), the colouring starts again at a known place before the
    // edit and stops where, after it, the reading agrees with the last one
    // again. The colours come out exactly as colouring the lines whole would
    // leave them. Many lines (a whole script, as it is opened) are read a
    // piece at a time, so that their colouring holds no copy of them.
    void ColourLines(RichTextBox& box, const ColourSpan& span, const Vocabulary& vocab);
    // The next ColourLines colours its lines whole.
    void Forget();

    // Runs painted (PaintRange each) by the last ColorText; touching matches
    // that end up in one colour share one.
    std::size_t LastPaintCount() const { return lastPaints_; }
    // Characters the passes of the last colouring read.
    std::size_t LastReadCount() const { return lastRead_; }

private:
    struct Matchers;
    struct Memory;
    Matchers& MatchersFor(const Vocabulary& vocab);
    bool RecolourEdit(RichTextBox& box, const ColourSpan& span, const Vocabulary& vocab, Matchers& m);
    // Colours span as ColorText would, reading the box a piece at a time.
    void ColourInPieces(RichTextBox& box, const ColourSpan& span, const Vocabulary& vocab, Matchers& m);

    // Built from the lists of one vocabulary; built again when handed another
    // vocabulary object, or when its Generation (or a list's size) has changed.
    std::unique_ptr<Matchers> matchers_;
    // What the last ColourLines of long lines left in the box; null when nothing is known.
    std::unique_ptr<Memory> memory_;
    std::size_t lastPaints_ = 0;
    std::size_t lastRead_ = 0;
};

} // namespace qm
