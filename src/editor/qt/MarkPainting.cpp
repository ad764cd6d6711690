// Wavy lines, gutter dots and tool tips for the marks a box shows.
#include "editor/qt/MarkPainting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qm {

QColor MarkColour(TextMarks::Kind kind) {
    return kind == TextMarks::Kind::Error ? QColor(0xE0, 0x10, 0x10) : QColor(0xD0, 0x90, 0x00);
}

void PaintWave(QPainter& p, qreal x1, qreal x2, qreal baseline, TextMarks::Kind kind) {
    if (x2 < x1 + 2) x2 = x1 + 4;
    constexpr qreal half = 2; // half a wave, in pixels
    QPainterPath wave(QPointF(x1, baseline + 2));
    bool up = true;
    for (qreal x = x1 + half; x < x2 + half; x += half, up = !up)
        wave.lineTo(QPointF(std::min(x, x2), baseline + (up ? 0 : 2)));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(MarkColour(kind), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    p.restore();
}

void PaintGutterMark(QPainter& p, const QRect& line, TextMarks::Kind worst) {
    // Behind the number and beside it, never over it: the row tinted, a bar at its left edge.
    QColor tint = MarkColour(worst);
    tint.setAlpha(48);
    p.fillRect(line, tint);
    p.fillRect(QRect(line.left(), line.top() + 1, 3, std::max(1, line.height() - 2)), MarkColour(worst));
}

QString MarkToolTip(const std::vector<TextMarks::Mark>& marks, std::int32_t at) {
    QStringList lines;
    for (const TextMarks::Mark& m : marks) {
        if (at >= 0 && (at < m.start || at > std::max(m.end, m.start + 1))) continue;
        const QString kind =
            m.kind == TextMarks::Kind::Error ? QStringLiteral("error") : QStringLiteral("warning");
        lines << kind + QStringLiteral(": ") +
                     (m.text ? QString::fromLocal8Bit(m.text->data(), qsizetype(m.text->size())) : QString());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace qm
