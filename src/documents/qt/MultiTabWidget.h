// The tab strip on screen: six clickable labels and the page scroll bar, drawn from a MultiTab.
#pragma once

#include "documents/MultiTab.h"

#include <QWidget>

#include <array>

class QLabel;
class QScrollBar;

namespace qm {

// Owns its MultiTab; callers work on Model() and connect to its events. The
// labels and the bar keep their design places: the strip may be made wider
// (it grows horizontally in a layout) but is never laid out again.
class MultiTabWidget : public QWidget {
public:
    explicit MultiTabWidget(QWidget* parent = nullptr);

    MultiTab& Model() { return model_; }
    const MultiTab& Model() const { return model_; }

    QLabel* Label(int i) const;
    QScrollBar* ScrollBar() const { return scrollBar_; }
    // The colour a model colour is painted in: system colours from the palette.
    QColor PaintColour(Colour colour) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // Copies the model's labels and bar range onto the widgets.
    void Sync();

    MultiTab model_;
    Connection modelChanged_;
    std::array<QLabel*, MultiTab::LabelCount> labels_{};
    QScrollBar* scrollBar_ = nullptr;
};

} // namespace qm
