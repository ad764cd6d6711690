// When the editor's context menu opens: on a move with the right button alone held, or on the release of a
// plain right click that opened nothing while it was held.
#pragma once

#include <cstdint>

namespace qm {

// Buttons are masks: 1 left, 2 right, 4 middle. Each call answers whether the
// menu opens now.
class TextBoxMenuRule {
public:
    static constexpr std::int16_t Right = 2;

    // The editor's MouseMove, with the buttons held.
    bool MouseMove(std::int16_t buttons);
    // A button went down or up (its own mask, not the others held).
    void MouseDown(std::int16_t button);
    bool MouseUp(std::int16_t button);

private:
    std::int16_t held_ = 0;
    // Since the right button went down: the menu opened, another button joined.
    bool opened_ = false;
    bool chord_ = false;
};

} // namespace qm
