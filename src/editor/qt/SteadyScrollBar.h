// A scroll bar that paints itself again only when what it shows changes.
#pragma once

#include <QScrollBar>

namespace qm {

// A key on the longest line of a script changes the reach of the horizontal
// bar by one character, which on a line of a megabyte moves the thumb by no
// pixel at all: this bar repaints on a change of range or value only when
// the thumb's place or size changes, or whether it stands at an end.
class SteadyScrollBar : public QScrollBar {
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr)
        : QScrollBar(orientation, parent) {}

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct Look {
        QRect thumb;
        bool atMinimum = false, atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look LookNow() const;

    Look shown_;
};

} // namespace qm
