// The editor's own vertical scroll bar as a Qt widget.
#pragma once

#include "editor/ScrollBar.h"

#include <QScrollBar>

namespace qm {

// Places and sizes are kept in twips as given and laid out in pixels at the
// widget's logical resolution. Values set from code raise nothing; a drag of
// the thumb raises Scroll, a click on an arrow or the track raises Step (and
// again as the bar repeats it while held). The bar takes no keyboard focus: a
// click on it leaves the caret where it was, in the script.
class QtScrollBar : public QScrollBar, public ScrollBar {
public:
    explicit QtScrollBar(QWidget* parent = nullptr);

    std::int16_t Min() const override;
    void SetMin(std::int16_t v) override { setMinimum(v); }
    std::int16_t Max() const override;
    void SetMax(std::int16_t v) override { setMaximum(v); }
    std::int16_t Value() const override;
    void SetValue(std::int16_t v) override { setValue(v); }
    void SetSmallChange(std::int16_t v) override { setSingleStep(v); }
    void SetLargeChange(std::int16_t v) override { setPageStep(v); }
    bool Held() const override { return isSliderDown(); }

    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool on) override { setEnabled(on); }
    std::int32_t Left() const override { return left_; }
    void SetLeft(std::int32_t twips) override;
    std::int32_t Top() const override { return top_; }
    void SetTop(std::int32_t twips) override;
    std::int32_t Width() const override { return width_; }
    void SetWidth(std::int32_t twips) override;
    std::int32_t Height() const override { return height_; }
    void SetHeight(std::int32_t twips) override;

private:
    void Place();

    std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    // The bar moves its thumb itself on the user's behalf, not on an arrow's or a page's step.
    bool userMove_ = false;
};

} // namespace qm
