/*
 * Keeps a rich text box in memory as a byte string with one colour per byte, so both always have
 * the same length and a byte offset indexes either. An edit notes its extent in lastEdit_ while
 * the old text still stands, then changes text and colours, resets the selection, marks the cached
 * line count stale and raises the change last, so a handler sees the finished state. Painting a
 * selection and detaching a document raise no change. Lines are found by searching for CR LF; a
 * lone CR or LF breaks nothing.
 */
#include "editor/HeadlessTextBox.h"

#include "editor/Rtf.h"

#include <algorithm>
#include <stdexcept>

namespace qm {

namespace {
std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return std::max(lo, std::min(v, hi));
}
// A document while another is shown: its bytes and colours, kept as they were.
class Detached final : public LiveDocument {
public:
    Detached(const HeadlessTextBox* owner, std::string text, std::vector<Colour> colours)
        : owner(owner), text(std::move(text)), colours(std::move(colours)) {}
    std::string Text() const override {
        Check();
        return text;
    }
    std::string TextRTF() const override {
        Check();
        return WriteRtf(text, colours);
    }
    void Check() const {
        if (taken) throw std::logic_error("The document is shown in the editor.");
    }

    // Compared by address only, never followed.
    const HeadlessTextBox* owner;
    std::string text;
    std::vector<Colour> colours;
    // Set once AttachDocument claims the content: the members are then moved from, so reading them
    // throws and a second attach is refused.
    bool taken = false;
};

} // namespace

std::shared_ptr<LiveDocument> HeadlessTextBox::DetachDocument() {
    auto detached = std::make_shared<Detached>(this, std::move(text_), std::move(colours_));
    // A moved-from string or vector has unspecified content, so both are emptied explicitly.
    text_.clear();
    colours_.clear();
    selStart_ = 0;
    selLength_ = 0;
    lineCount_ = -1;
    return detached;
}

void HeadlessTextBox::AttachDocument(const std::shared_ptr<LiveDocument>& document) {
    // A null document and one of another type both give null here and are refused alike.
    auto* detached = dynamic_cast<Detached*>(document.get());
    if (!detached || detached->owner != this)
        throw std::invalid_argument("The document was not detached from this editor box.");
    if (detached->taken) throw std::invalid_argument("The document has been attached already.");
    // Marked before ReplaceAll, whose change event may reach a handler that still holds the
    // document.
    detached->taken = true;
    ReplaceAll(std::move(detached->text), std::move(detached->colours));
}

Colour InsertColour(const std::vector<Colour>& colours, std::int32_t start, std::int32_t length) {
    // With colours {5, 6, 7}, replacing one byte at 1 gives 6, typing at 3 gives 7 and typing at 0
    // gives 0.
    if (length > 0 && std::size_t(start) < colours.size()) return colours[std::size_t(start)];
    if (start > 0 && std::size_t(start) <= colours.size()) return colours[std::size_t(start) - 1];
    return 0;
}

void HeadlessTextBox::ReplaceAll(std::string text, std::vector<Colour> colours) {
    lastEdit_ = {0, std::int32_t(text_.size()), std::int32_t(text.size()), true};
    text_ = std::move(text);
    colours_ = std::move(colours);
    // Pads a short colour list with 0 and cuts a long one, to keep one colour per byte.
    colours_.resize(text_.size(), 0);
    selStart_ = 0;
    selLength_ = 0;
    lineCount_ = -1;
    RaiseChange();
}

void HeadlessTextBox::SetText(std::string_view text) {
    // Into the buffers already held: a document of megabytes set again must not
    // cost fresh pages every time.
    lastEdit_ = {0, std::int32_t(text_.size()), std::int32_t(text.size()), true};
    text_.assign(text);
    colours_.assign(text.size(), 0);
    selStart_ = 0;
    selLength_ = 0;
    lineCount_ = -1;
    RaiseChange();
}

std::string HeadlessTextBox::TextRTF() const {
    return WriteRtf(text_, colours_);
}

void HeadlessTextBox::SetTextRTF(std::string_view rtf) {
    ColouredText doc = ReadRtf(rtf, 0);
    ReplaceAll(std::move(doc.text), std::move(doc.colours));
}

// The length read directly rather than through TextLength: the colouring
// engine calls these for every run it paints.
void HeadlessTextBox::SetSelStart(std::int32_t pos) {
    // Moving the start drops the selection, so callers set the start first and the length after
    // it.
    selStart_ = Clamp(pos, 0, std::int32_t(text_.size()));
    selLength_ = 0;
}

void HeadlessTextBox::SetSelLength(std::int32_t len) {
    // In a text of 10 bytes with the start at 8, a length of 5 becomes 2.
    selLength_ = Clamp(len, 0, std::int32_t(text_.size()) - selStart_);
}

std::string HeadlessTextBox::SelText() const {
    return text_.substr(std::size_t(selStart_), std::size_t(selLength_));
}

void HeadlessTextBox::SetSelText(std::string_view text) {
    if (text.empty() && selLength_ == 0) return; // no change of the text
    // Taken before the erase below, which removes the colour it may have to read.
    const Colour c = InsertColour(colours_, selStart_, selLength_);
    lastEdit_ = {selStart_, selLength_, std::int32_t(text.size()), true};
    text_.replace(std::size_t(selStart_), std::size_t(selLength_), text);
    colours_.erase(colours_.begin() + selStart_, colours_.begin() + selStart_ + selLength_);
    colours_.insert(colours_.begin() + selStart_, text.size(), c);
    selStart_ += std::int32_t(text.size());
    selLength_ = 0;
    lineCount_ = -1;
    RaiseChange();
}

void HeadlessTextBox::SetSelColor(Colour colour) {
    // The setters keep start plus length within the text, so the fill stays in bounds.
    std::fill_n(colours_.begin() + selStart_, selLength_, colour);
}

void HeadlessTextBox::SetFocus() {
    // A disabled window cannot take the focus.
    if (enabled_) focused_ = true;
}

void HeadlessTextBox::SetRedraw(bool on) {
    redraw_ = on;
}

std::string HeadlessTextBox::TextRange(std::int32_t start, std::int32_t length) const {
    start = Clamp(start, 0, TextLength());
    // The start is already clamped, so the upper bound here cannot be negative.
    length = Clamp(length, 0, TextLength() - start);
    return text_.substr(std::size_t(start), std::size_t(length));
}

std::int32_t HeadlessTextBox::LineCount() const {
    if (lineCount_ < 0) {
        // An empty text has one line, and a closing break opens another: "a", CR LF gives 2.
        std::int32_t n = 1;
        for (std::size_t i = text_.find("\r\n"); i != std::string::npos; i = text_.find("\r\n", i + 2))
            ++n;
        lineCount_ = n;
    }
    return lineCount_;
}

std::int32_t HeadlessTextBox::LineIndexOf(std::int32_t pos) const {
    // Counts the breaks that end at or before the start of pos's line, which makes the index
    // zero-based.
    const std::size_t end = std::size_t(LineStartOf(pos));
    std::int32_t lines = 0;
    for (std::size_t at = text_.find("\r\n"); at != std::string::npos && at + 2 <= end;
         at = text_.find("\r\n", at + 2))
        ++lines;
    return lines;
}

std::int32_t HeadlessTextBox::LineStartOf(std::int32_t pos) const {
    pos = Clamp(pos, 0, TextLength());
    // The last CR LF that ends wholly before pos; a caret between CR and LF
    // belongs to the line the pair ends.
    if (pos < 2) return 0;
    // In "ab", CR LF, "cd", position 4 searches back from 2, finds the pair and gives 4; position
    // 3 searches from 1, finds none and gives 0.
    const std::size_t i = text_.rfind("\r\n", std::size_t(pos) - 2);
    return i == std::string::npos ? 0 : std::int32_t(i) + 2;
}

std::int32_t HeadlessTextBox::LineEndOf(std::int32_t pos) const {
    pos = Clamp(pos, 0, TextLength());
    const std::size_t from = std::size_t(LineStartOf(pos));
    // Searched from the line's start, not from pos: between CR and LF a search from pos would miss
    // this pair and run on to a later line's end.
    const std::size_t i = text_.find("\r\n", from);
    return i == std::string::npos ? TextLength() : std::int32_t(i);
}

std::vector<Colour> HeadlessTextBox::ColorRange(std::int32_t start, std::int32_t length) const {
    start = Clamp(start, 0, TextLength());
    length = Clamp(length, 0, TextLength() - start);
    return {colours_.begin() + start, colours_.begin() + start + length};
}

void HeadlessTextBox::ProcessPosted() {
    while (!posted_.empty()) {
        const std::int32_t pos = posted_.front();
        posted_.pop_front();
        // Positions apply in the order posted, so the last one stands; an nMax below nMin counts
        // as nMin.
        scroll_.nPos = Clamp(pos, scroll_.nMin, std::max(scroll_.nMin, scroll_.nMax));
    }
}

// Takes a zero-based line; one past the end gives the start of the last line, a negative one gives
// 0.
std::int32_t HeadlessTextBox::PositionOfLine(std::int32_t line) const {
    std::size_t at = 0;
    for (std::int32_t n = 0; n < line; ++n) {
        const std::size_t crlf = text_.find("\r\n", at);
        if (crlf == std::string::npos) break;
        at = crlf + 2;
    }
    return std::int32_t(at);
}

} // namespace qm
