// Where a completion popup stands: under the caret, kept inside the script box's right edge.
#include "completion/PopupPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm {

double RoundHalfEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

namespace {
std::int32_t To32(double v) {
    return std::int32_t(std::clamp<double>(v, std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));
}
} // namespace

std::array<std::int32_t, 2> PlaceUnderCaret(const RichTextBox& obj, const PopupFrame& popup) {
    const PixelPoint caret = obj.CaretPos();
    const double cx = RoundHalfEven(caret.x * popup.TwipsPerPixelX());
    const double cy = RoundHalfEven(caret.y * popup.TwipsPerPixelY());
    double left = RoundHalfEven(obj.Left() + cx);
    double top = RoundHalfEven(obj.Top() + cy + 300);
    const double rightEdge = double(obj.Left()) + obj.Width();
    if (popup.Width() + left > rightEdge) left = rightEdge - popup.Width();
    // Wider than the box: its start (a tip's name and first arguments) stays in view.
    left = std::max(left, double(obj.Left()));
    // No room below the caret's line: above it, where there is room there.
    const double caretTop = RoundHalfEven(obj.Top() + cy);
    if (top + popup.Height() > double(obj.Top()) + obj.Height() && caretTop - popup.Height() >= obj.Top())
        top = caretTop - popup.Height();
    return {To32(left), To32(top)};
}

} // namespace qm
