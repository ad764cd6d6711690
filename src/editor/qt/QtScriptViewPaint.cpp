// The script view's layout and painting: only the lines in view, and of a long line only the columns in view.
#include "editor/qt/QtScriptView.h"

#include "base/Twips.h"
#include "editor/qt/ByteCodec.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {
// Bytes with no glyph of their own (controls, lone CR and LF) take a blank this wide in spaces.
bool Invisible(unsigned char b) {
    return b < 0x20 || b == 0x7F;
}
QColor QColorOf(Colour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
} // namespace

void QtScriptView::SetTextFont(const QFont& font) {
    setFont(font);
    FontChanged();
}

void QtScriptView::FontChanged() {
    font_ = font();
    // Each character where the sum of the advances before it puts it.
    font_.setKerning(false);
    font_.setStyleStrategy(QFont::StyleStrategy(font_.styleStrategy() | QFont::PreferNoShaping));
    const QFontMetricsF metrics(font_);
    const double space = metrics.horizontalAdvance(QLatin1Char(' '));
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        layout_.advance[std::size_t(b)] =
            Invisible(byte) ? space : metrics.horizontalAdvance(CharOfByte(byte));
    }
    layout_.tab = std::max(1.0, TabColumns * space);
    layout_.FindPitch();
    ++layoutVersion_;
    widths_.Measure(*text_, layout_);
    ForgetMarks();
    lineHeight_ = std::max(1, QFontMetrics(font_).height());
    ascent_ = QFontMetrics(font_).ascent();
    verticalScrollBar()->setSingleStep(1);
    UpdateScrollBars();
    UpdateAll();
}

double QtScriptView::Advance(unsigned char byte, double x) const {
    return layout_.Advance(byte, x);
}

namespace {
// Lines longer than this keep marks.
constexpr std::int32_t kMarkedLine = 256;
} // namespace

void QtScriptView::ForgetMarks(std::int32_t editStart) {
    for (Mark* m : {&caretMark_, &paintMark_})
        if (editStart < 0 || editStart < m->pos) m->lineStart = -1;
}

double QtScriptView::XOf(std::int32_t pos) const {
    pos = Clamped(pos);
    const std::int32_t start = LineStartOf(pos);
    std::int32_t i = start;
    double x = 0;
    for (const Mark* m : {&caretMark_, &paintMark_}) {
        if (m->lineStart == start && m->pos <= pos && m->pos > i) {
            i = m->pos;
            x = m->x;
        }
    }
    for (; i < pos; ++i)
        x += Advance(static_cast<unsigned char>(text_->At(i)), x);
    if (pos - start > kMarkedLine) caretMark_ = {start, pos, x};
    return x;
}

std::int32_t QtScriptView::PositionAtX(std::int32_t line, double x) const {
    const std::int32_t start = text_->LineStart(line);
    const std::int32_t end = text_->LineEnd(line);
    double at = 0;
    for (std::int32_t i = start; i < end; ++i) {
        const double w = Advance(static_cast<unsigned char>(text_->At(i)), at);
        if (x < at + w / 2) return i;
        at += w;
    }
    return end;
}

int QtScriptView::FirstLine() const {
    return verticalScrollBar()->value();
}

int QtScriptView::VisibleLines() const {
    return std::max(1, viewport()->height() / lineHeight_);
}

std::int32_t QtScriptView::PositionInView(QPointF point) const {
    const int line =
        std::clamp(FirstLine() + int(std::floor(point.y() / lineHeight_)), 0, text_->Lines() - 1);
    return PositionAtX(line, point.x() - Margin + horizontalScrollBar()->value());
}

QRect QtScriptView::PositionRect(std::int32_t pos) const {
    const std::int32_t line = text_->LineOf(Clamped(pos));
    // A caret between CR and LF shows at the end of its line.
    const std::int32_t at = std::min(Clamped(pos), text_->LineEnd(line));
    const double x = Margin + XOf(at) - horizontalScrollBar()->value();
    int width = 1;
    if (overwrite_ && at < text_->LineEnd(line))
        width = std::max(1, int(std::lround(Advance(static_cast<unsigned char>(text_->At(at)), XOf(at)))));
    return QRect(int(std::floor(x)), (line - FirstLine()) * lineHeight_, width, lineHeight_);
}

QRectF QtScriptView::CaretArea() const {
    const std::int32_t line = text_->LineOf(caret_);
    const std::int32_t at = std::min(caret_, text_->LineEnd(line));
    const double x = Margin + XOf(at) - horizontalScrollBar()->value();
    // One logical pixel wide, or the character typed over; a whole number
    // of device pixels either way, so that it looks alike in every column.
    double width = 1;
    if (overwrite_ && at < text_->LineEnd(line))
        width = Advance(static_cast<unsigned char>(text_->At(at)), x);
    const double ratio = viewport()->devicePixelRatioF();
    const double left = std::round(x * ratio) / ratio;
    const double pixels = std::max(1.0, std::round(width * ratio));
    return QRectF(left, (line - FirstLine()) * lineHeight_, pixels / ratio, lineHeight_);
}

PixelPoint QtScriptView::CaretPos() const {
    // The client area starts at the frame, the text area inside it.
    const QRect r = CaretRect().translated(viewport()->pos());
    return {r.x(), r.y()};
}

std::int32_t QtScriptView::TextWidth(std::string_view text) const {
    double x = 0;
    for (char c : text)
        x += Advance(static_cast<unsigned char>(c), x);
    return std::int32_t(std::ceil(PixelsToTwips(2 * Margin + x, logicalDpiX())));
}

void QtScriptView::UpdateScrollBars() {
    QScrollBar* v = verticalScrollBar();
    const int page = VisibleLines();
    v->setPageStep(page);
    v->setRange(0, std::max(0, text_->Lines() - page));
    QScrollBar* h = horizontalScrollBar();
    const int width = viewport()->width();
    h->setPageStep(std::max(1, width));
    h->setSingleStep(std::max(1, int(layout_.advance['x'])));
    // The end of the widest line, the caret after it and a margin either side in view.
    h->setRange(0, std::max(0, int(std::ceil(widths_.Widest())) + 2 * Margin - width));
}

void QtScriptView::EnsureCaretVisible() {
    const std::int32_t line = text_->LineOf(caret_);
    QScrollBar* v = verticalScrollBar();
    if (line < v->value())
        v->setValue(line);
    else if (line >= v->value() + VisibleLines())
        v->setValue(line - VisibleLines() + 1);
    const double x = XOf(std::min(caret_, text_->LineEnd(line)));
    QScrollBar* h = horizontalScrollBar();
    const int width = viewport()->width() - 2 * Margin;
    if (x < h->value())
        h->setValue(std::max(0, int(x) - width / 3));
    else if (x + layout_.advance['x'] > h->value() + width)
        h->setValue(int(x + layout_.advance['x']) - width + width / 3);
}

void QtScriptView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The caret's line, shown before, stays whole: the box shrinking by part of a
    // line (a window settling, a scroll bar coming) does not cut it at the bottom.
    QScrollBar* v = verticalScrollBar();
    const std::int32_t line = text_->LineOf(caret_);
    const int oldHeight = e->oldSize().isValid() ? e->oldSize().height() : viewport()->height();
    const bool shown = line >= v->value() && (line - v->value()) * lineHeight_ < oldHeight;
    // And across: a box that grows wide enough shows the caret's line from
    // its start, as a script opened with the caret on a short line while the
    // window was still settling; a narrower one keeps the caret in view.
    QScrollBar* h = horizontalScrollBar();
    const int oldWidth =
        (e->oldSize().isValid() ? e->oldSize().width() - width() : 0) + viewport()->width() - 2 * Margin;
    const double x = XOf(std::min(caret_, text_->LineEnd(line)));
    const double reach = x + layout_.advance['x'];
    const bool across = x >= h->value() && reach <= h->value() + oldWidth;
    UpdateScrollBars();
    if (shown && line >= v->value() + VisibleLines()) v->setValue(line - VisibleLines() + 1);
    if (!shown || !across) return;
    const int room = viewport()->width() - 2 * Margin;
    if (reach <= room)
        h->setValue(0);
    else if (reach > h->value() + room)
        h->setValue(int(std::ceil(reach)) - room);
}

void QtScriptView::scrollContentsBy(int, int) {
    UpdateAll();
}

void QtScriptView::UpdateAll() {
    if (redraw_)
        viewport()->update();
    else
        heldPaint_ += viewport()->rect();
}

QRect QtScriptView::SpanRect(std::int32_t from, std::int32_t to) const {
    const int first = text_->LineOf(Clamped(from)) - FirstLine();
    const int last = text_->LineOf(Clamped(to)) - FirstLine();
    if (last < 0 || first > VisibleLines()) return {};
    return QRect(0, std::max(0, first) * lineHeight_, viewport()->width(),
                 (std::min(last, VisibleLines()) - std::max(0, first) + 1) * lineHeight_);
}

void QtScriptView::UpdateSpan(std::int32_t from, std::int32_t to) {
    if (!redraw_) {
        if (heldFrom_ > heldTo_) {
            heldFrom_ = from;
            heldTo_ = to;
        } else {
            heldFrom_ = std::min(heldFrom_, from);
            heldTo_ = std::max(heldTo_, to);
        }
        return;
    }
    const QRect r = SpanRect(from, to);
    if (!r.isEmpty()) viewport()->update(r);
}

void QtScriptView::UpdateFrom(std::int32_t from) {
    const int first = std::max(0, text_->LineOf(Clamped(from)) - FirstLine());
    if (first > VisibleLines()) return;
    const QRect r(0, first * lineHeight_, viewport()->width(), viewport()->height() - first * lineHeight_);
    if (redraw_)
        viewport()->update(r);
    else
        heldPaint_ += r;
}

void QtScriptView::paintEvent(QPaintEvent* e) {
    ++paints_;
    painted_ += e->region();
    QPainter p(viewport());
    const QRect area = e->rect();
    p.fillRect(area, palette().color(QPalette::Base));
    p.setFont(font_);
    const int first = FirstLine();
    const double scrollX = horizontalScrollBar()->value();
    const double left = scrollX + area.left() - Margin;
    const double right = scrollX + area.right() + 1 - Margin;
    const std::int32_t selFrom = SelStart();
    const std::int32_t selTo = selFrom + SelLength();
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::HighlightedText);
    const ColourBuffer& colours = text_->Colours();

    QString run;
    for (int line = first + std::max(0, area.top() / lineHeight_); line < text_->Lines(); ++line) {
        const int y = (line - first) * lineHeight_;
        if (y > area.bottom()) break;
        ++linesPainted_;
        const std::int32_t start = text_->LineStart(line);
        const std::int32_t end = text_->LineEnd(line);
        // Walk to the first character in view: sums only, nothing made.
        std::int32_t pos = start;
        double x = 0;
        for (const Mark* m : {&caretMark_, &paintMark_}) {
            if (m->lineStart == start && m->x <= left && m->pos > pos && m->pos <= end) {
                pos = m->pos;
                x = m->x;
            }
        }
        while (pos < end) {
            const double w = Advance(static_cast<unsigned char>(text_->At(pos)), x);
            if (x + w >= left) break;
            x += w;
            ++pos;
        }
        if (pos - start > kMarkedLine) paintMark_ = {start, pos, x};
        // Runs of one colour and one selection state, drawn each in one piece.
        double runX = x;
        Colour runColour = 0;
        bool runSelected = false;
        run.clear();
        const auto flush = [&](double endX) {
            if (runSelected)
                p.fillRect(QRectF(Margin + runX - scrollX, y, endX - runX, lineHeight_), highlight);
            if (!run.isEmpty()) {
                p.setPen(runSelected ? highlightedText : QColorOf(runColour));
                p.drawText(QPointF(Margin + runX - scrollX, y + ascent_), run);
            }
            run.clear();
            runX = endX;
        };
        for (; pos < end && x < right; ++pos) {
            const auto byte = static_cast<unsigned char>(text_->At(pos));
            const Colour colour = colours.At(pos);
            const bool selected = pos >= selFrom && pos < selTo;
            const double w = Advance(byte, x);
            if (selected != runSelected || (!run.isEmpty() && colour != runColour) || byte == '\t' ||
                Invisible(byte)) {
                flush(x);
                runSelected = selected;
            }
            runColour = colour;
            if (byte == '\t' || Invisible(byte)) {
                // A blank: only its selection is drawn.
                if (selected) p.fillRect(QRectF(Margin + x - scrollX, y, w, lineHeight_), highlight);
                runX = x + w;
            } else {
                run += CharOfByte(byte);
            }
            x += w;
        }
        flush(x);
        // A selected line break shows as a blank after the line.
        if (end < text_->Size() && selFrom <= end && selTo > end && end < text_->Size())
            p.fillRect(QRectF(Margin + x - scrollX, y, layout_.advance[' '], lineHeight_), highlight);
    }
    PaintMarks(p, first + std::max(0, area.top() / lineHeight_), first + area.bottom() / lineHeight_);
    const QRect caret = CaretRect();
    if (!preedit_.isEmpty()) {
        // The composition stands at the caret, underlined, on the page's colour.
        const QRectF r(caret.left(), caret.top(), QFontMetricsF(font_).horizontalAdvance(preedit_),
                       lineHeight_);
        p.fillRect(r, palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QPointF(r.left(), r.top() + ascent_), preedit_);
        p.drawLine(QPointF(r.left(), r.bottom() - 1), QPointF(r.right(), r.bottom() - 1));
    }
    if (hasFocus() && caretShown_) {
        p.fillRect(CaretArea(), palette().color(QPalette::Text));
        // Typing over: the character under the block stays readable, in the page's colour.
        const std::int32_t lineEnd = text_->LineEnd(text_->LineOf(caret_));
        const std::int32_t at = std::min(caret_, lineEnd);
        const auto byte = static_cast<unsigned char>(at < TextLength() ? text_->At(at) : ' ');
        if (overwrite_ && at < lineEnd && byte != '\t' && !Invisible(byte)) {
            p.setPen(palette().color(QPalette::Base));
            p.drawText(QPointF(Margin + XOf(at) - scrollX, caret.top() + ascent_), QString(CharOfByte(byte)));
        }
    }
    if (dropMark_ >= 0) {
        const QRect mark = PositionRect(dropMark_);
        p.fillRect(QRect(mark.left(), mark.top(), 2, mark.height()), palette().color(QPalette::Text));
    }
}

} // namespace qm
