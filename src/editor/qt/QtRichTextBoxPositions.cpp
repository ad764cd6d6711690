// The rich text box's positions: box bytes with CR LF as two, found through the block tree.
#include "editor/qt/QtRichTextBox.h"

#include <QTextDocument>

#include <algorithm>

namespace qm {

QtRichTextBox::Line QtRichTextBox::LineAt(std::int32_t boxPos) const {
    // A colouring pass walks forward through a few lines: try the last line
    // found and the next few before searching the tree.
    if (cacheValid_ && boxPos >= cache_.boxStart) {
        Line l = cache_;
        for (int step = 0; step < 8; ++step) {
            const QTextBlock next = l.block.next();
            if (!next.isValid() || boxPos < l.boxStart + BoxSpan(l.block)) {
                cache_ = l;
                return l;
            }
            l = {next, l.boxStart + BoxSpan(l.block)};
        }
    }
    // Wanted: the last block b whose box start, position(b) + b, is at or
    // before boxPos. The block holding Qt position boxPos - lo bounds b from
    // above for any lower bound lo, and the one holding boxPos - hi bounds it
    // from below for any upper bound hi; each round narrows the bounds to the
    // blocks of a stretch of text as long as their gap, so a few tree look-ups
    // do where a plain binary search over block numbers would need some forty.
    const QTextDocument* doc = document();
    const int lastQt = doc->characterCount() - 1;
    auto blockAt = [&](std::int32_t q) { return doc->findBlock(std::clamp(q, 0, lastQt)).blockNumber(); };
    auto startOf = [&](int number) { return doc->findBlockByNumber(number).position() + number; };
    int hi = blockAt(boxPos);
    int lo = blockAt(boxPos - hi);
    while (lo < hi) {
        const int gap = hi - lo;
        if (gap > 8) {
            const int newHi = blockAt(boxPos - lo);
            const int newLo = blockAt(boxPos - newHi);
            hi = newHi;
            lo = newLo;
            if (hi - lo <= gap / 2) continue;
        }
        // Lines of a character or two narrow nothing: halve instead.
        const int mid = lo + (hi - lo + 1) / 2;
        if (startOf(mid) <= boxPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    cache_ = {b, b.position() + lo};
    cacheValid_ = true;
    return cache_;
}

std::int32_t QtRichTextBox::ToBox(int qtPos) const {
    if (cacheValid_ && qtPos >= cache_.block.position() &&
        qtPos < cache_.block.position() + cache_.block.length())
        return cache_.boxStart + (qtPos - cache_.block.position());
    return qtPos + document()->findBlock(qtPos).blockNumber();
}

int QtRichTextBox::ToQt(std::int32_t boxPos) const {
    const Line l = LineAt(boxPos);
    return l.block.position() + std::min(boxPos - l.boxStart, l.block.length() - 1);
}

std::int32_t QtRichTextBox::Clamped(std::int32_t pos) const {
    return std::clamp(pos, 0, TextLength());
}

bool QtRichTextBox::InsideBreak(std::int32_t boxPos) const {
    const Line l = LineAt(boxPos);
    return boxPos - l.boxStart == l.block.length(); // one past the CR
}

QChar QtRichTextBox::CharAt(std::int32_t boxPos) const {
    const Line l = LineAt(boxPos);
    const int offset = boxPos - l.boxStart;
    if (offset >= l.block.length() - 1) return QChar(u'\n'); // a half of a line break
    return document()->characterAt(l.block.position() + offset);
}

std::int32_t QtRichTextBox::DocumentLength() const {
    // characterCount() walks the document's tree; the model's size is kept
    // equal to this after every edit and answers TextLength() at once.
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

std::int32_t QtRichTextBox::LineCount() const {
    return document()->blockCount();
}

std::int32_t QtRichTextBox::LineStartOf(std::int32_t pos) const {
    return LineAt(Clamped(pos)).boxStart;
}

std::int32_t QtRichTextBox::LineIndexOf(std::int32_t pos) const {
    return LineAt(Clamped(pos)).block.blockNumber();
}

std::int32_t QtRichTextBox::PositionOfLine(std::int32_t line) const {
    const QTextDocument* doc = document();
    const QTextBlock b = doc->findBlockByNumber(std::clamp(line, 0, doc->blockCount() - 1));
    return b.position() + b.blockNumber();
}

std::int32_t QtRichTextBox::LineEndOf(std::int32_t pos) const {
    const Line l = LineAt(Clamped(pos));
    return l.boxStart + l.block.length() - 1;
}

PixelPoint QtRichTextBox::CaretPos() const {
    // The client area starts at the frame, the text area inside it.
    const QRect r = cursorRect().translated(viewport()->pos());
    return {r.x(), r.y()};
}

std::int32_t QtRichTextBox::PositionAt(PixelPoint point) const {
    const QPoint inText = QPoint(point.x, point.y) - viewport()->pos();
    return ToBox(cursorForPosition(inText).position());
}

} // namespace qm
