// A popup window without a window: stores what it is given, at a scale a test chooses.
#pragma once

#include "completion/PopupFrame.h"

namespace qm {

// Stands in for a real window by keeping position, size, visibility and scale as plain values that
// its getters return unchanged. Nothing is clamped or converted, so code such as PlaceUnderCaret
// can be checked by exact numbers.
class HeadlessPopupFrame : public PopupFrame {
public:
    bool Visible() const override { return visible_; }
    void SetVisible(bool on) override { visible_ = on; }
    std::int32_t Left() const override { return left_; }
    void SetLeft(std::int32_t twips) override { left_ = twips; }
    std::int32_t Top() const override { return top_; }
    void SetTop(std::int32_t twips) override { top_ = twips; }
    std::int32_t Width() const override { return width_; }
    void SetWidth(std::int32_t twips) override { width_ = twips; }
    std::int32_t Height() const override { return height_; }
    void SetHeight(std::int32_t twips) override { height_ = twips; }
    double TwipsPerPixelX() const override { return twipsPerPixelX_; }
    double TwipsPerPixelY() const override { return twipsPerPixelY_; }
    // Changes only what later placements read; twips already stored are not rescaled.
    void SetScale(double twipsPerPixelX, double twipsPerPixelY) {
        twipsPerPixelX_ = twipsPerPixelX;
        twipsPerPixelY_ = twipsPerPixelY;
    }

private:
    bool visible_ = false;
    std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    // At 15 twips to the pixel, a caret 10 pixels across lies 150 twips from the box's left.
    double twipsPerPixelX_ = 15, twipsPerPixelY_ = 15;
};

} // namespace qm
