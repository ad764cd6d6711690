// The rich text box's colour layer: a model of one colour per byte, shown as layout formats of the blocks on
// screen.
#include "editor/qt/QtRichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// Lines longer than this get formats for the stretch in view only.
constexpr std::int32_t kLongLine = 1024;

} // namespace

void QtRichTextBox::SetColours(std::int32_t pos, const std::vector<Colour>& colours) {
    std::size_t i = 0;
    while (i < colours.size()) {
        std::size_t j = i + 1;
        while (j < colours.size() && colours[j] == colours[i])
            ++j;
        colours_.Fill(pos + std::int32_t(i), std::int32_t(j - i), colours[i]);
        i = j;
    }
}

const QTextCharFormat& QtRichTextBox::FormatOf(Colour colour) {
    auto it = formats_.find(colour);
    if (it == formats_.end()) {
        QTextCharFormat f;
        f.setForeground(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
        it = formats_.emplace(colour, f).first;
    }
    return it->second;
}

std::pair<std::int32_t, std::int32_t> QtRichTextBox::FormattedSpan(const QTextBlock& block) const {
    const std::int32_t length = block.length() - 1;
    if (length <= kLongLine) return {0, length};
    // Qt lays a block out anew with every format range it carries, and the
    // ranges themselves cost it time in proportion to their number times the
    // block's pieces: a minified script of one long line would take seconds a
    // keystroke. Only the part the view can show gets formats, in whole
    // stretches of kLongLine, so scrolling within a stretch changes nothing.
    int from = horizontalScrollBar()->value();
    int to = from + viewport()->width();
    const QTextLayout* layout = block.layout();
    if (layout && layout->lineCount() > 0) {
        from = layout->lineAt(0).xToCursor(from);
        to = layout->lineAt(0).xToCursor(to);
    } else {
        const int w = std::max(1, fontMetrics().averageCharWidth());
        from /= w;
        to = to / w + 1;
    }
    const std::int32_t lo = std::max<std::int32_t>(0, (from / kLongLine - 1) * kLongLine);
    const std::int32_t hi = std::min<std::int32_t>(length, (to / kLongLine + 2) * kLongLine);
    return {lo, std::max(lo, hi)};
}

QList<QTextLayout::FormatRange> QtRichTextBox::RangesOf(const QTextBlock& block, std::int32_t boxStart) {
    const auto [lo, hi] = FormattedSpan(block);
    return RangesOf(block, boxStart, lo, hi);
}

QList<QTextLayout::FormatRange> QtRichTextBox::RangesOf(const QTextBlock& block, std::int32_t boxStart,
                                                        std::int32_t lo, std::int32_t hi) {
    const std::int32_t length = std::clamp(block.length() - 1, 0, std::max(colours_.Size() - boxStart, 0));
    QList<QTextLayout::FormatRange> ranges;
    colours_.ForEachRun(boxStart + std::min(lo, length), std::clamp(hi, lo, length) - std::min(lo, length),
                        [&](std::int32_t start, std::int32_t count, Colour colour) {
                            ranges.append({start - boxStart, count, FormatOf(colour)});
                        });
    return ranges;
}

void QtRichTextBox::CarryLongBlockFormats(const QTextBlock& first, const QTextBlock& last) {
    // A block of a minified script costs Qt a long layout, and the paint's
    // formats for the edited text would cost it a second. Set here, inside
    // Qt's contentsChange, they are part of the one layout the edit takes; the
    // colouring that follows relays the block out only if it changed a colour.
    // The stretch keeps its place in the block: what the view shows is found
    // from the layout, which is not laid out for the new text yet.
    if (!first.isValid() || first != last || first.length() - 1 <= kLongLine) return;
    const QList<QTextLayout::FormatRange> have = first.layout()->formats();
    if (have.isEmpty()) return;
    const std::int32_t lo = have.front().start;
    const std::int32_t hi = have.back().start + have.back().length;
    first.layout()->setFormats(RangesOf(first, first.position() + first.blockNumber(), lo, hi));
}

void QtRichTextBox::ApplyVisibleFormats() {
    QTextBlock b = firstVisibleBlock();
    if (!b.isValid()) return;
    // Each block on screen is checked against the model, which costs what the
    // screen shows and nothing for the rest of the text, however much of it
    // was coloured since. Without wrapping every block is one row of one font.
    int rows = viewport()->height() / std::max(1, fontMetrics().lineSpacing()) + 2;
    std::int32_t boxStart = b.position() + b.blockNumber();
    int from = -1;
    int to = 0;
    for (; b.isValid() && rows > 0; --rows) {
        const QList<QTextLayout::FormatRange> want = RangesOf(b, boxStart);
        const QList<QTextLayout::FormatRange> have = b.layout()->formats();
        const bool same =
            std::equal(want.begin(), want.end(), have.begin(), have.end(), [](const auto& x, const auto& y) {
                return x.start == y.start && x.length == y.length &&
                       x.format.foreground() == y.format.foreground();
            });
        if (!same) {
            b.layout()->setFormats(want);
            if (from < 0) from = b.position();
            to = b.position() + b.length();
        }
        boxStart += BoxSpan(b);
        b = b.next();
    }
    if (from >= 0) {
        // Format changes must reach the layout now, or they would be reported
        // with the next edit as part of it. The repaint they ask for is this one.
        const QSignalBlocker quiet(document()->documentLayout());
        document()->markContentsDirty(from, std::min(to, document()->characterCount()) - from);
    }
}

void QtRichTextBox::SetSelColor(Colour colour) {
    const std::int32_t start = SelStart();
    const std::int32_t length = SelLength();
    if (length > 0 && colours_.Fill(start, length, colour)) MarkColoured(start, start + length);
}

void QtRichTextBox::PaintRange(std::int32_t start, std::int32_t length, Colour colour) {
    // The range as SelStart and SelLength would have clamped it.
    start = Clamped(start);
    length = std::clamp(length, 0, TextLength() - start);
    if (length > 0 && colours_.Fill(start, length, colour)) MarkColoured(start, start + length);
}

void QtRichTextBox::MarkColoured(std::int32_t from, std::int32_t to) {
    if (redraw_) {
        viewport()->update(VisibleRegionOf(from, to));
    } else if (dirtyFrom_ >= dirtyTo_) {
        dirtyFrom_ = from;
        dirtyTo_ = to;
    } else {
        dirtyFrom_ = std::min(dirtyFrom_, from);
        dirtyTo_ = std::max(dirtyTo_, to);
    }
}

QRegion QtRichTextBox::VisibleRegionOf(std::int32_t from, std::int32_t to) const {
    QRegion region;
    QTextBlock b = firstVisibleBlock();
    if (from >= to || !b.isValid()) return region;
    const QPointF offset = contentOffset();
    const int height = viewport()->height();
    std::int32_t boxStart = b.position() + b.blockNumber();
    // Only the blocks on screen are looked at: a colouring far off costs nothing here.
    for (; b.isValid() && boxStart < to; b = b.next()) {
        const QRectF r = blockBoundingGeometry(b).translated(offset);
        if (r.top() > height) break;
        const std::int32_t boxEnd = boxStart + BoxSpan(b);
        if (boxEnd > from)
            region += QRect(0, int(r.top()), viewport()->width(), int(std::ceil(r.height())) + 1);
        boxStart = boxEnd;
    }
    return region;
}

std::vector<Colour> QtRichTextBox::ColorRange(std::int32_t start, std::int32_t length) const {
    start = Clamped(start);
    return colours_.Range(start, std::clamp(length, 0, TextLength() - start));
}

// ---- keeping the model in step with edits ----

void QtRichTextBox::OnContentsChange(int from, int /*removed*/, int added) {
    cacheValid_ = false;
    if (replacing_ > 0) return;
    // Qt's counts are not exact at the document's end (they may include its
    // final paragraph mark), so only the start and the added range are
    // trusted; what was removed follows from the lengths before and after.
    const QTextDocument* doc = document();
    const int lastQt = doc->characterCount() - 1;
    from = std::clamp(from, 0, lastQt);
    const int addEnd = std::clamp(from + added, from, lastQt);
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(addEnd);
    const std::int32_t boxFrom = from + first.blockNumber();
    const std::int32_t boxAdded = (addEnd - from) + (last.blockNumber() - first.blockNumber());
    const std::int32_t oldLength = colours_.Size();
    const std::int32_t boxRemoved =
        std::clamp(oldLength - DocumentLength() + boxAdded, 0, std::max(oldLength - boxFrom, 0));

    if (boxRemoved > 0 && boxFrom < oldLength)
        KeepRemoved(boxFrom, std::min(boxRemoved, oldLength - boxFrom));
    Colour colour = 0;
    if (boxRemoved > 0 && boxFrom < oldLength)
        colour = colours_.At(boxFrom);
    else if (boxFrom > 0 && boxFrom <= oldLength)
        colour = colours_.At(boxFrom - 1);
    colours_.Erase(std::min(boxFrom, oldLength), boxRemoved);
    colours_.Insert(std::min(boxFrom, colours_.Size()), boxAdded, colour);
    if (colours_.Size() != DocumentLength()) // never expected; keep the model usable all the same
        colours_.Assign(DocumentLength(), 0);
    else if (undoing_ != Undoing::None && boxAdded > 0)
        RestoreRemoved(boxFrom, boxAdded);
    bytes_.Erase(std::min(boxFrom, oldLength),
                 std::min(boxRemoved, bytes_.Size() - std::min(boxFrom, oldLength)));
    bytes_.Insert(std::min(boxFrom, bytes_.Size()), BytesOf(from, addEnd));
    if (bytes_.Size() != colours_.Size()) bytes_.Assign(BytesOf(0, lastQt)); // never expected, as above

    held_.reset(); // the edit moved the widget's cursor, which is the selection now
    GatherEdit(boxFrom, boxRemoved, boxAdded);

    // The touched blocks still carry the formats of their old text. Nothing
    // is marked dirty here: inside Qt's contentsChange that would widen the
    // change Qt lays out and repaints to whole lines, or the whole view. The
    // paint gives the blocks it shows their formats first; only a long block,
    // whose layout costs more than any repaint, gets them at once.
    if (editing_ == 0) {
        changePending_ = true;
        editFrom_ = from;
        editEnd_ = addEnd;
    }
    CarryLongBlockFormats(first, last);
}

void QtRichTextBox::JoinBrokenBreaks() {
    // A deletion typed by the user can bring a lone CR and a lone LF together:
    // the bytes then read CR LF, a line break, and the document must hold one
    // there too, or the box would count its lines otherwise than its text. The
    // join is made part of the user's edit, so one undo takes back both.
    const QTextDocument* doc = document();
    for (const int at : {editEnd_ - 1, editFrom_ - 1}) {
        if (at < 0 || at + 1 >= doc->characterCount() - 1) continue;
        if (doc->characterAt(at) != QChar(LoneCR) || doc->characterAt(at + 1) != QChar(LoneLF)) continue;
        const std::int32_t boxAt = ToBox(at);
        const std::vector<Colour> colours = colours_.Range(boxAt, 2);
        // Box positions are the same before and after: two characters become a break of two.
        const bool keepCaret = !held_ && !textCursor().hasSelection();
        const std::int32_t caret = ToBox(textCursor().position());
        ++editing_;
        QTextCursor c(document());
        c.joinPreviousEditBlock();
        c.setPosition(at);
        c.setPosition(at + 2, QTextCursor::KeepAnchor);
        c.insertText(QStringLiteral("\n"));
        c.endEditBlock();
        --editing_;
        SetColours(boxAt, colours);
        // The caret that stood between the two stands between CR and LF now.
        if (keepCaret) SetSelection({caret, 0});
    }
}

void QtRichTextBox::GatherEdit(std::int32_t start, std::int32_t removed, std::int32_t added) {
    if (!edit_.known) {
        edit_ = {start, removed, added, true};
        return;
    }
    // Both spans in positions after this edit: the earlier one moves with it.
    auto moved = [&](std::int32_t pos) {
        if (pos <= start) return pos;
        return pos >= start + removed ? pos + added - removed : start + added;
    };
    const std::int32_t from = std::min(moved(edit_.start), start);
    const std::int32_t to = std::max(moved(edit_.start + edit_.added), start + added);
    const std::int32_t grown = (edit_.added - edit_.removed) + (added - removed);
    edit_ = {from, std::max(0, (to - from) - grown), to - from, true};
}

void QtRichTextBox::OnContentsChanged() {
    // Qt moves the caret only after an undo or redo has changed the text.
    if (!changePending_ || undoing_ != Undoing::None) return;
    JoinBrokenBreaks();
    changePending_ = false;
    RaiseChange();
}

namespace {

// Enough for the colours of a few deletions of a whole long script.
constexpr std::size_t kRemovedColoursKept = std::size_t(1) << 23;

} // namespace

void QtRichTextBox::KeepRemoved(std::int32_t from, std::int32_t length) {
    const bool byUndo = undoing_ == Undoing::Undo;
    // A new edit ends what a redo could bring back.
    if (undoing_ == Undoing::None)
        std::erase_if(removed_, [&](const RemovedColours& r) {
            if (r.byUndo) removedSize_ -= r.colours.size();
            return r.byUndo;
        });
    std::vector<Colour> colours = colours_.Range(from, length);
    removedSize_ += colours.size();
    // Keys deleting one character after another make one run, as Qt makes them one undo step.
    RemovedColours* last = removed_.empty() ? nullptr : &removed_.back();
    if (undoing_ == Undoing::None && last && !last->byUndo && last->from == from) {
        last->colours.insert(last->colours.end(), colours.begin(), colours.end());
    } else if (undoing_ == Undoing::None && last && !last->byUndo && from + length == last->from) {
        colours.insert(colours.end(), last->colours.begin(), last->colours.end());
        last->colours = std::move(colours);
        last->from = from;
    } else {
        removed_.push_back({from, std::move(colours), byUndo});
    }
    while (removedSize_ > kRemovedColoursKept && removed_.size() > 1) {
        removedSize_ -= removed_.front().colours.size();
        removed_.pop_front();
    }
}

void QtRichTextBox::RestoreRemoved(std::int32_t from, std::int32_t length) {
    // An undo puts back what an edit removed; a redo what an undo removed. The
    // newest such removal of exactly this text's place and length is its own.
    const bool byUndo = undoing_ == Undoing::Redo;
    for (auto it = removed_.rbegin(); it != removed_.rend(); ++it) {
        if (it->byUndo != byUndo || it->from != from || std::int32_t(it->colours.size()) != length) continue;
        SetColours(from, it->colours);
        removedSize_ -= it->colours.size();
        removed_.erase(std::next(it).base());
        return;
    }
}

void QtRichTextBox::paintEvent(QPaintEvent* e) {
    if (!redraw_) {
        // Painting is off: nothing is drawn, and what was asked for is drawn when it comes on.
        heldPaint_ += e->region();
        return;
    }
    ++paints_;
    painted_ += e->region();
    ApplyVisibleFormats();
    QPlainTextEdit::paintEvent(e);
}

} // namespace qm
