// A completion popup's frame as a Qt widget: places and sizes in the twips of the editor control that holds
// it. `Frame` is the popup's own interface (a PopupFrame or one derived from it), so that a widget for a
// richer popup takes these members as its own.
#pragma once

#include "base/Twips.h"
#include "completion/PopupFrame.h"
#include "editor/qt/WidgetTwips.h"

#include <QWidget>

namespace qm {

template <class Frame> class QtPopupFrameOf : public QWidget, public Frame {
public:
    explicit QtPopupFrameOf(QWidget* parent) : QWidget(parent) {}

    bool Visible() const override { return !isHidden(); }
    void SetVisible(bool on) override {
        if (on) raise(); // in front of the script box, as the design has it
        setVisible(on);
    }
    std::int32_t Left() const override { return TwipsOf(*this, WidgetEdge::Left); }
    void SetLeft(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Left, twips); }
    std::int32_t Top() const override { return TwipsOf(*this, WidgetEdge::Top); }
    void SetTop(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Top, twips); }
    std::int32_t Width() const override { return TwipsOf(*this, WidgetEdge::Width); }
    void SetWidth(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Width, twips); }
    std::int32_t Height() const override { return TwipsOf(*this, WidgetEdge::Height); }
    void SetHeight(std::int32_t twips) override { SetTwipsOf(*this, WidgetEdge::Height, twips); }
    double TwipsPerPixelX() const override { return PixelsToTwips(1, logicalDpiX()); }
    double TwipsPerPixelY() const override { return PixelsToTwips(1, logicalDpiY()); }
};

using QtPopupFrame = QtPopupFrameOf<PopupFrame>;

} // namespace qm
