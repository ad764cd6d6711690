// The marks over the script box's text: a wavy line under each span in view, and its message as a tool tip.
#include "editor/qt/MarkPainting.h"
#include "editor/qt/QtRichTextBox.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

namespace qm {

void QtRichTextBox::SetMarks(const TextMarks* marks) {
    marks_ = marks;
    marksChanged_ = marks ? const_cast<TextMarks*>(marks)->Changed.Connect([this] { viewport()->update(); })
                          : Connection();
    viewport()->update();
}

void QtRichTextBox::PaintMarks() {
    if (!marks_) return;
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid()) return;
    const QPointF offset = contentOffset();
    const int height = viewport()->height();
    // The box positions of the lines in view.
    QTextBlock last = block;
    for (QTextBlock b = block; b.isValid(); b = b.next()) {
        last = b;
        if (blockBoundingGeometry(b).translated(offset).bottom() > height) break;
    }
    const std::int32_t from = ToBox(block.position());
    const std::int32_t to = ToBox(last.position() + last.length() - 1);
    const std::vector<TextMarks::Mark> marks = marks_->Between(from, to);
    if (marks.empty()) return;
    QPainter p(viewport());
    const int descent = fontMetrics().descent();
    for (const TextMarks::Mark& m : marks) {
        if (m.end <= m.start) continue;
        QTextCursor a(document()), b(document());
        a.setPosition(ToQt(m.start));
        b.setPosition(ToQt(m.end));
        const QRect ra = cursorRect(a), rb = cursorRect(b);
        // A span that wraps is underlined on its first row.
        const qreal x2 = rb.top() == ra.top() ? rb.left() : viewport()->width();
        PaintWave(p, ra.left(), x2, ra.bottom() - descent + 1, m.kind);
    }
}

bool QtRichTextBox::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip && marks_) {
        auto* help = static_cast<QHelpEvent*>(e);
        const std::int32_t at = ToBox(cursorForPosition(help->pos()).position());
        const QString tip = MarkToolTip(marks_->Between(LineStartOf(at), at), at);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QPlainTextEdit::viewportEvent(e);
}

} // namespace qm
