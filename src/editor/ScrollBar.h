// The vertical scroll bar that stands beside the script box in place of the box's own.
#pragma once

#include <cstdint>
#include <functional>

namespace qm {

// A click on the bar's arrows or track, as the bar repeats it while held.
enum class ScrollStep { LineUp, LineDown, PageUp, PageDown };

// Range and position are 16-bit signed, as the bar stores them; callers keep
// Min <= Value <= Max. Places and sizes are in twips.
class ScrollBar {
public:
    virtual ~ScrollBar() = default;

    virtual std::int16_t Min() const = 0;
    virtual void SetMin(std::int16_t v) = 0;
    virtual std::int16_t Max() const = 0;
    virtual void SetMax(std::int16_t v) = 0;
    virtual std::int16_t Value() const = 0;
    virtual void SetValue(std::int16_t v) = 0;
    // What an arrow and a click on the track move the thumb by.
    virtual void SetSmallChange(std::int16_t v) = 0;
    virtual void SetLargeChange(std::int16_t v) = 0;
    // The user holds the thumb down.
    virtual bool Held() const = 0;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual std::int32_t Left() const = 0;
    virtual void SetLeft(std::int32_t twips) = 0;
    virtual std::int32_t Top() const = 0;
    virtual void SetTop(std::int32_t twips) = 0;
    virtual std::int32_t Width() const = 0;
    virtual void SetWidth(std::int32_t twips) = 0;
    virtual std::int32_t Height() const = 0;
    virtual void SetHeight(std::int32_t twips) = 0;

    // Raised when the user drags the thumb.
    std::function<void()> Scroll;
    // Raised for each click on an arrow or the track, and again while it is
    // held; the owner scrolls and sets the bar where the text then stands.
    std::function<void(ScrollStep)> Step;
};

} // namespace qm
