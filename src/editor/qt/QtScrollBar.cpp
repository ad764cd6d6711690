// The editor's own vertical scroll bar as a Qt widget.
#include "editor/qt/QtScrollBar.h"
#include "base/Int16.h"
#include "base/Twips.h"

#include <utility>

namespace qm {

QtScrollBar::QtScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    // Working the bar scrolls the script; the keys stay with the script.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if ((isSliderDown() || std::exchange(userMove_, false)) && Scroll) Scroll();
    });
    // Raised before the bar takes its own step: the owner sets the value where
    // the text then stands, and the bar keeps that.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // The thumb put under the pointer at the end of a held click on the
        // track (or by a middle click) takes the text there as a drag does.
        if (action == SliderMove && !isSliderDown()) userMove_ = sliderPosition() != value();
        if (!Step) return;
        switch (action) {
        case SliderSingleStepSub:
            Step(ScrollStep::LineUp);
            break;
        case SliderSingleStepAdd:
            Step(ScrollStep::LineDown);
            break;
        case SliderPageStepSub:
            Step(ScrollStep::PageUp);
            break;
        case SliderPageStepAdd:
            Step(ScrollStep::PageDown);
            break;
        default:
            break;
        }
    });
}

std::int16_t QtScrollBar::Min() const {
    return ClampToInt16(minimum());
}
std::int16_t QtScrollBar::Max() const {
    return ClampToInt16(maximum());
}
std::int16_t QtScrollBar::Value() const {
    return ClampToInt16(value());
}

void QtScrollBar::SetLeft(std::int32_t twips) {
    left_ = twips;
    Place();
}
void QtScrollBar::SetTop(std::int32_t twips) {
    top_ = twips;
    Place();
}
void QtScrollBar::SetWidth(std::int32_t twips) {
    width_ = twips;
    Place();
}
void QtScrollBar::SetHeight(std::int32_t twips) {
    height_ = twips;
    Place();
}

void QtScrollBar::Place() {
    setGeometry(TwipsToPixels(left_, logicalDpiX()), TwipsToPixels(top_, logicalDpiY()),
                TwipsToPixels(width_, logicalDpiX()), TwipsToPixels(height_, logicalDpiY()));
}

} // namespace qm
