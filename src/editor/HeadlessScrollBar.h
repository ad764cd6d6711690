// A scroll bar without a window: stores what it is given and lets a test act as the user.
#pragma once

#include "editor/ScrollBar.h"

namespace qm {

// Stores every value exactly as set, so a test sees what its owner asked for.
class HeadlessScrollBar : public ScrollBar {
public:
    std::int16_t Min() const override { return min_; }
    void SetMin(std::int16_t v) override { min_ = v; }
    std::int16_t Max() const override { return max_; }
    void SetMax(std::int16_t v) override { max_ = v; }
    std::int16_t Value() const override { return value_; }
    void SetValue(std::int16_t v) override { value_ = v; }
    std::int16_t SmallChange() const { return smallChange_; }
    void SetSmallChange(std::int16_t v) override { smallChange_ = v; }
    std::int16_t LargeChange() const { return largeChange_; }
    void SetLargeChange(std::int16_t v) override { largeChange_ = v; }
    bool Held() const override { return held_; }

    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override { enabled_ = on; }
    std::int32_t Left() const override { return left_; }
    void SetLeft(std::int32_t twips) override { left_ = twips; }
    std::int32_t Top() const override { return top_; }
    void SetTop(std::int32_t twips) override { top_ = twips; }
    std::int32_t Width() const override { return width_; }
    void SetWidth(std::int32_t twips) override { width_ = twips; }
    std::int32_t Height() const override { return height_; }
    void SetHeight(std::int32_t twips) override { height_ = twips; }

    // The user drags the thumb to v.
    void Drag(std::int16_t v) {
        value_ = v;
        if (Scroll) Scroll();
    }
    // The user presses the thumb (and holds it) or lets it go.
    void Hold(bool on) { held_ = on; }
    // The user clicks an arrow or the track.
    void Click(ScrollStep step) {
        if (Step) Step(step);
    }

private:
    std::int16_t min_ = 0, max_ = 0, value_ = 0, smallChange_ = 1, largeChange_ = 1;
    bool enabled_ = true, held_ = false;
    std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

} // namespace qm
