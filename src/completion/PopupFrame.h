// The window of a completion popup: where it stands, its size, whether it shows, and its scale.
#pragma once

#include <cstdint>

namespace qm {

// Places and sizes in twips of the editor control that holds the popup.
class PopupFrame {
public:
    virtual ~PopupFrame() = default;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool on) = 0;
    virtual std::int32_t Left() const = 0;
    virtual void SetLeft(std::int32_t twips) = 0;
    virtual std::int32_t Top() const = 0;
    virtual void SetTop(std::int32_t twips) = 0;
    virtual std::int32_t Width() const = 0;
    virtual void SetWidth(std::int32_t twips) = 0;
    virtual std::int32_t Height() const = 0;
    virtual void SetHeight(std::int32_t twips) = 0;
    // The control's scale: twips to one pixel across and down (15 at 96 dots per inch).
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
};

} // namespace qm
