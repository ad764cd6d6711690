// The editor's own vertical scroll bar as a Qt widget.
#include "editor/qt/QtScrollBar.h"
#include "base/Int16.h"
#include "base/Twips.h"

namespace qm {

QtScrollBar::QtScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    // The bar takes the focus when clicked, so its owner can tell when the user works it.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (isSliderDown() && Scroll) Scroll();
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

void QtScrollBar::focusInEvent(QFocusEvent* event) {
    QScrollBar::focusInEvent(event);
    if (GotFocus) GotFocus();
}

void QtScrollBar::focusOutEvent(QFocusEvent* event) {
    QScrollBar::focusOutEvent(event);
    if (LostFocus) LostFocus();
}

} // namespace qm
