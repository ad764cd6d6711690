/*
 * Keeps an editor's text, colours, line starts, selection and undo history in memory. Loads of a
 * whole text and edits of the selection both end in RaiseChange, with lastEdit_ filled in first so
 * that a handler can tell what moved. Typed edits and undo steps share Replace, which alters text,
 * colours and line index together; the callers look after selection, history and the event.
 * colours_ is either empty, meaning all 0, or holds one entry per byte of text_, and the code that
 * changes either has to keep that true. A document can also be moved out whole and later put back
 * into the same box.
 */
#include "editor/HeadlessTextBox.h"

#include "editor/Rtf.h"

#include <algorithm>
#include <stdexcept>

namespace qm {

namespace {
std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    // The lower bound wins when hi is below lo, a case std::clamp leaves undefined.
    return std::max(lo, std::min(v, hi));
}
// A document while another is shown: its bytes and colours, kept as they were.
class Detached final : public LiveDocument {
public:
    Detached(const HeadlessTextBox* owner, std::string text, std::vector<Colour> colours, LineIndex lines,
             UndoHistory history)
        : owner(owner), text(std::move(text)), colours(std::move(colours)), lines(std::move(lines)),
          history(std::move(history)) {}
    std::string Text() const override {
        Check();
        return text;
    }
    std::string TextRTF() const override {
        Check();
        // WriteRtf is handed one colour per byte, so the empty form is spelled out as zeros here.
        return WriteRtf(text, colours.empty() ? std::vector<Colour>(text.size(), 0) : colours);
    }
    void Check() const {
        // Attaching moves the content out of this object, so a read after that would not return
        // the document.
        if (taken) throw std::logic_error("The document is shown in the editor.");
    }

    const HeadlessTextBox* owner;
    std::string text;
    std::vector<Colour> colours;
    LineIndex lines;
    UndoHistory history;
    bool taken = false;
};

} // namespace

std::shared_ptr<LiveDocument> HeadlessTextBox::DetachDocument() {
    auto detached = std::make_shared<Detached>(this, std::move(text_), std::move(colours_), std::move(lines_),
                                               std::move(history_));
    // A moved-from string or vector holds an unspecified value, so each member is reset explicitly
    // to leave an empty document.
    text_.clear();
    colours_.clear();
    lines_ = LineIndex();
    history_ = UndoHistory();
    colourRevision_ = NewColourRevision();
    selStart_ = 0;
    selLength_ = 0;
    return detached;
}

// Accepts only a document this very box detached, and each one once. Whatever the box shows is
// overwritten along with its history, so a document still wanted has to be detached first.
void HeadlessTextBox::AttachDocument(const std::shared_ptr<LiveDocument>& document) {
    auto* detached = dynamic_cast<Detached*>(document.get());
    if (!detached || detached->owner != this)
        throw std::invalid_argument("The document was not detached from this editor box.");
    if (detached->taken) throw std::invalid_argument("The document has been attached already.");
    detached->taken = true;
    UndoHistory history = std::move(detached->history);
    ReplaceAll(std::move(detached->text), std::move(detached->colours), &detached->lines);
    // Put back only after ReplaceAll, which clears history_. Handlers of the Change raised in
    // there therefore still see an empty history.
    history_ = std::move(history);
}

// The colour new text takes on: that of the first replaced character, else that of the character
// before the caret, else 0. With colours {5, 7} and start 1, a length of 1 gives 7 and a length of
// 0 gives 5.
Colour InsertColour(const std::vector<Colour>& colours, std::int32_t start, std::int32_t length) {
    if (length > 0 && std::size_t(start) < colours.size()) return colours[std::size_t(start)];
    if (start > 0 && std::size_t(start) <= colours.size()) return colours[std::size_t(start) - 1];
    return 0;
}

void HeadlessTextBox::ReplaceAll(std::string text, std::vector<Colour> colours, LineIndex* lines) {
    // Needs the old length, so it comes before text_ is overwritten.
    lastEdit_ = {0, std::int32_t(text_.size()), std::int32_t(text.size()), true};
    colourRevision_ = NewColourRevision();
    text_ = std::move(text);
    colours_ = std::move(colours);
    // A document coming back holds its colours as this box kept them, and brings its line starts.
    if (!lines) {
        // All zeros, or no colours, shrink to the empty form; otherwise the list is fitted to the
        // text. For four bytes, {0, 9} becomes {0, 9, 0, 0}.
        if (std::all_of(colours_.begin(), colours_.end(), [](Colour c) { return c == 0; }))
            colours_.clear();
        else
            colours_.resize(text_.size(), 0);
    }
    selStart_ = 0;
    selLength_ = 0;
    if (lines)
        lines_ = std::move(*lines);
    else
        lines_.Assign(text_);
    history_.Clear();
    RaiseChange();
}

void HeadlessTextBox::SetText(std::string_view text) {
    // Into the buffers already held: a document of megabytes set again must not
    // cost fresh pages every time.
    lastEdit_ = {0, std::int32_t(text_.size()), std::int32_t(text.size()), true};
    colourRevision_ = NewColourRevision();
    text_.assign(text);
    colours_.clear();
    selStart_ = 0;
    selLength_ = 0;
    lines_.Assign(text_);
    history_.Clear();
    RaiseChange();
}

std::string HeadlessTextBox::TextRTF() const {
    return WriteRtf(text_, Colours());
}

void HeadlessTextBox::SetTextRTF(std::string_view rtf) {
    ColouredText doc = ReadRtf(rtf, 0);
    ReplaceAll(std::move(doc.text), std::move(doc.colours));
}

// The length read directly rather than through TextLength: the colouring
// engine calls these for every run it paints.
void HeadlessTextBox::SetSelStart(std::int32_t pos) {
    selStart_ = Clamp(pos, 0, std::int32_t(text_.size()));
    selLength_ = 0;
}

void HeadlessTextBox::SetFirstVisibleLine(std::int32_t line) {
    firstLine_ = std::clamp(line, 0, std::max(0, LineCount() - 1));
}

void HeadlessTextBox::SetSelLength(std::int32_t len) {
    // Measured from selStart_, so the start has to be set first: in ten bytes with the start at 7,
    // a length of 5 becomes 3.
    selLength_ = Clamp(len, 0, std::int32_t(text_.size()) - selStart_);
}

std::string HeadlessTextBox::SelText() const {
    return text_.substr(std::size_t(selStart_), std::size_t(selLength_));
}

// Swaps a span and returns the colours it had, which undo needs to restore them. Nothing is
// clamped: the span must lie inside the text, and `colours` must match `bytes` in length once the
// text is painted.
std::vector<Colour> HeadlessTextBox::Replace(std::int32_t start, std::int32_t length, std::string_view bytes,
                                             const std::vector<Colour>& colours) {
    const bool painted =
        !colours_.empty() || std::any_of(colours.begin(), colours.end(), [](Colour c) { return c != 0; });
    // Has to run before the text changes, since Paint sizes the colours by the current text.
    if (painted) Paint();
    std::vector<Colour> replaced =
        colours_.empty() ? std::vector<Colour>(std::size_t(length), 0)
                         : std::vector<Colour>(colours_.begin() + start, colours_.begin() + start + length);
    lastEdit_ = {start, length, std::int32_t(bytes.size()), true};
    text_.replace(std::size_t(start), std::size_t(length), bytes);
    if (painted) {
        colours_.erase(colours_.begin() + start, colours_.begin() + start + length);
        colours_.insert(colours_.begin() + start, colours.begin(), colours.end());
    }
    const std::size_t end = std::size_t(start) + bytes.size();
    // Passes the bytes now on either side of the edit, '\0' at an end of the text; a line break is
    // two bytes, so an edit can join or split one at its edge.
    lines_.Edited(start, length, bytes, start > 0 ? text_[std::size_t(start) - 1] : '\0',
                  end < text_.size() ? text_[end] : '\0');
    return replaced;
}

void HeadlessTextBox::EditSelection(std::string_view text, EditKind kind) {
    if (text.empty() && selLength_ == 0) return; // no change of the text
    const std::vector<Colour> colours(text.size(), InsertColour(colours_, selStart_, selLength_));
    UndoEdit edit;
    edit.start = selStart_;
    // Copied before Replace, which destroys it. Replacing "bc" in "abcd" by "X" records start 1,
    // removed "bc", added "X", and leaves the caret at 2.
    edit.removed = text_.substr(std::size_t(selStart_), std::size_t(selLength_));
    edit.added = std::string(text);
    edit.removedColours = Replace(selStart_, selLength_, text, colours);
    history_.Record(std::move(edit), kind);
    selStart_ += std::int32_t(text.size());
    selLength_ = 0;
    RaiseChange();
}

void HeadlessTextBox::UndoRedo(bool redo) {
    const UndoHistory::Replace replace =
        [this](std::int32_t start, std::int32_t length, const std::string& bytes,
               const std::vector<Colour>& colours) { return Replace(start, length, bytes, colours); };
    const std::int32_t caret = redo ? history_.Redo(replace) : history_.Undo(replace);
    // Negative means no step was taken, so no Change is raised.
    if (caret < 0) return;
    // A step of several edits changed more than its last edit says.
    lastEdit_ = {};
    colourRevision_ = NewColourRevision();
    selStart_ = caret;
    selLength_ = 0;
    RaiseChange();
}

void HeadlessTextBox::Undo() {
    UndoRedo(false);
}

void HeadlessTextBox::Redo() {
    UndoRedo(true);
}

void HeadlessTextBox::Paint() {
    if (colours_.empty()) colours_.assign(text_.size(), 0);
}

void HeadlessTextBox::SetSelColor(Colour colour) {
    if (selLength_ > 0) colourRevision_ = NewColourRevision();
    // Colour 0 on unpainted text, or an empty selection, changes nothing, so the colour list is
    // not allocated.
    if (colours_.empty() && (colour == 0 || selLength_ == 0)) return;
    Paint();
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
    // Limited by what follows the clamped start: in ten bytes, start 8 and length 5 give two
    // bytes, and a start past the end gives none.
    length = Clamp(length, 0, TextLength() - start);
    return text_.substr(std::size_t(start), std::size_t(length));
}

std::int32_t HeadlessTextBox::LineCount() const {
    return lines_.Lines();
}

std::int32_t HeadlessTextBox::LineIndexOf(std::int32_t pos) const {
    return lines_.LineOf(Clamp(pos, 0, TextLength()));
}

std::int32_t HeadlessTextBox::LineStartOf(std::int32_t pos) const {
    return lines_.Start(LineIndexOf(pos));
}

std::int32_t HeadlessTextBox::LineEndOf(std::int32_t pos) const {
    const std::int32_t line = LineIndexOf(pos);
    return line + 1 < lines_.Lines() ? lines_.Start(line + 1) - 2 : TextLength();
}

std::vector<Colour> HeadlessTextBox::ColorRange(std::int32_t start, std::int32_t length) const {
    start = Clamp(start, 0, TextLength());
    length = Clamp(length, 0, TextLength() - start);
    if (colours_.empty()) return std::vector<Colour>(std::size_t(length), 0);
    return {colours_.begin() + start, colours_.begin() + start + length};
}

void HeadlessTextBox::ProcessPosted() {
    while (!posted_.empty()) {
        const std::int32_t pos = posted_.front();
        posted_.pop_front();
        // Positions apply in the order posted, so the last one stands: with a range of 0 to 100,
        // posting 50 and then 130 ends at 100. A maximum below the minimum counts as the minimum.
        scroll_.nPos = Clamp(pos, scroll_.nMin, std::max(scroll_.nMin, scroll_.nMax));
    }
}

std::int32_t HeadlessTextBox::PositionOfLine(std::int32_t line) const {
    return lines_.Start(Clamp(line, 0, lines_.Lines() - 1));
}

} // namespace qm
