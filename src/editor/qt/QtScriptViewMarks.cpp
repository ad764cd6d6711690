// The marks over the script view's text: a wavy line under each span in view, and its message as a tool tip.
#include "editor/qt/MarkPainting.h"
#include "editor/qt/QtScriptView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace qm {

// Borrows a set of marks through a raw pointer and shows it in two ways: paintEvent calls
// PaintMarks after drawing the text, and viewportEvent answers tool tip requests from the same
// set. A change in the set only schedules a repaint, and a null set turns both off.
void QtScriptView::SetMarks(const TextMarks* marks) {
    marks_ = marks;
    marksChanged_ = marks ? const_cast<TextMarks*>(marks)->Changed.Connect([this] { viewport()->update(); })
                          : Connection();
    viewport()->update();
}

void QtScriptView::PaintMarks(QPainter& p, int first, int last) {
    if (!marks_ || text_->Lines() == 0) return;
    // The painted area can reach below the text: with 3 lines and last 10, last becomes 2, and a
    // first of 5 then leaves nothing to draw.
    last = std::min(last, text_->Lines() - 1);
    if (first > last) return;
    const std::vector<TextMarks::Mark> marks = marks_->Between(text_->LineStart(first), text_->LineEnd(last));
    for (const TextMarks::Mark& m : marks) {
        if (m.end <= m.start) continue;
        const QRect a = PositionRect(m.start);
        const QRect b = PositionRect(m.end);
        // A mark that ends on a lower line is waved on its starting line only, out to the
        // viewport's right edge.
        PaintWave(p, a.left(), b.top() == a.top() ? b.left() : viewport()->width(), a.top() + ascent_ + 1,
                  m.kind);
    }
}

bool QtScriptView::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip && marks_) {
        auto* help = static_cast<QHelpEvent*>(e);
        const std::int32_t at = PositionInView(help->pos());
        const QString tip = MarkToolTip(marks_->Between(LineStartOf(at), at), at);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

} // namespace qm
