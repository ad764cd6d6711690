// How a script box and its gutter draw the marks of TextMarks: the wavy line, the gutter's dot, their colours
// and the tool tip's text. Any box that shows a script draws them with these.
#pragma once

#include "editor/TextMarks.h"

#include <QColor>
#include <QString>

#include <cstdint>

class QPainter;
class QRect;

namespace qm {

QColor MarkColour(TextMarks::Kind kind);

// A wavy line from x1 to x2 under a text whose baseline stands at `baseline`.
void PaintWave(QPainter& p, qreal x1, qreal x2, qreal baseline, TextMarks::Kind kind);

// The gutter's picture for a line with marks, drawn before its number: the row
// tinted and a bar at its left edge, in the colour of the worst of them.
void PaintGutterMark(QPainter& p, const QRect& line, TextMarks::Kind worst);

// The marks' messages for a tool tip, one a line; empty when there are none.
// `at` < 0: every mark of the list; otherwise those whose span holds `at`.
QString MarkToolTip(const std::vector<TextMarks::Mark>& marks, std::int32_t at = -1);

} // namespace qm
