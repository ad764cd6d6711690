// A widget's place and size in twips, read and set through its pixels at the screen's logical dpi.
#pragma once

#include "base/Twips.h"

#include <QWidget>

#include <cmath>
#include <cstdint>

namespace qm {

// Converts one edge at a time between twips and the widget's whole pixels; nothing else is stored,
// so a value set and then read back may differ slightly.
enum class WidgetEdge { Top, Left, Width, Height };

inline std::int32_t TwipsOf(const QWidget& w, WidgetEdge edge) {
    // Top and Height are measured down the screen, where the dpi may differ from that across it.
    const bool vertical = edge == WidgetEdge::Top || edge == WidgetEdge::Height;
    // For a window, x() and y() include the frame, while width() and height() leave it out.
    const int pixels = edge == WidgetEdge::Top     ? w.y()
                       : edge == WidgetEdge::Left  ? w.x()
                       : edge == WidgetEdge::Width ? w.width()
                                                   : w.height();
    return std::int32_t(std::lround(PixelsToTwips(pixels, vertical ? w.logicalDpiY() : w.logicalDpiX())));
}

inline void SetTwipsOf(QWidget& w, WidgetEdge edge, std::int32_t twips) {
    const bool vertical = edge == WidgetEdge::Top || edge == WidgetEdge::Height;
    const int pixels = TwipsToPixels(twips, vertical ? w.logicalDpiY() : w.logicalDpiX());
    switch (edge) {
    case WidgetEdge::Top:
        // move() takes both coordinates, so the current x is passed back to keep it.
        w.move(w.x(), pixels);
        break;
    case WidgetEdge::Left:
        w.move(pixels, w.y());
        break;
    case WidgetEdge::Width:
        // Qt holds the result within the widget's minimum and maximum size.
        w.resize(pixels, w.height());
        break;
    case WidgetEdge::Height:
        w.resize(w.width(), pixels);
        break;
    }
}

} // namespace qm
