// What every rich text box does alike unless it does it better itself.
#include "editor/RichTextBox.h"

#include <atomic>

namespace qm {

SharedText RichTextBox::ShareText() {
    auto text = std::make_shared<const std::string>(Text());
    return {text, *text};
}

std::uint64_t RichTextBox::NewColourRevision() {
    // One counter serves all boxes, and being atomic it gives no number twice even across threads;
    // the first handed out is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void RichTextBox::ReplaceRanges(const std::vector<std::int32_t>& starts, std::int32_t length,
                                std::string_view text) {
    // Without a match there is no first or last to read, and no edit is made.
    if (starts.empty()) return;
    const std::int32_t from = starts.front();
    const std::int32_t to = starts.back() + length;
    const std::string old = TextRange(from, to - from);
    std::string span;
    span.reserve(old.size() + starts.size() * text.size());
    std::int32_t done = from;
    for (const std::int32_t at : starts) {
        // Starts 2 and 7 with length 3 give a span of 2..10: the first round copies nothing, the
        // second the two characters from 5. Nothing is left over after the last match.
        span.append(old, std::size_t(done - from), std::size_t(at - done));
        span.append(text);
        done = at + length;
    }
    // The start goes first, since setting it empties the selection.
    SetSelStart(from);
    SetSelLength(to - from);
    SetSelText(span);
}

} // namespace qm
