// A scroll bar that paints itself again only when what it shows changes.
#include "editor/qt/SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace qm {

SteadyScrollBar::Look SteadyScrollBar::LookNow() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void SteadyScrollBar::sliderChange(SliderChange change) {
    if (change == SliderRangeChange || change == SliderValueChange) {
        const Look now = LookNow();
        if (now == shown_) return;
        shown_ = now;
    }
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent* e) {
    shown_ = LookNow();
    QScrollBar::paintEvent(e);
}

} // namespace qm
