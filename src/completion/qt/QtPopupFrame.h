// A completion popup's frame as a Qt widget: places and sizes in the twips of the editor control that holds
// it.
#pragma once

#include "base/Twips.h"
#include "completion/PopupFrame.h"
#include "editor/qt/WidgetTwips.h"

#include <QWidget>

namespace qm {

class QtPopupFrame : public QWidget, public PopupFrame {
public:
    explicit QtPopupFrame(QWidget* parent) : QWidget(parent) {}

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

} // namespace qm
