// The context menu's opening rule as a small state machine over the mouse buttons.
#include "mainwindow/TextBoxMenuRule.h"

namespace qm {

bool TextBoxMenuRule::MouseMove(std::int16_t buttons) {
    // A release the editor never saw (it went to the open menu) shows here as a
    // move without the button.
    if (!(buttons & Right)) {
        opened_ = false;
        chord_ = false;
    } else if (buttons != Right) {
        chord_ = true;
    }
    held_ = buttons;
    if (buttons != Right) return false;
    opened_ = true;
    return true;
}

void TextBoxMenuRule::MouseDown(std::int16_t button) {
    if (button & Right) {
        opened_ = false;
        chord_ = (held_ & ~Right) != 0;
    } else if (held_ & Right) {
        chord_ = true;
    }
    held_ |= button;
}

bool TextBoxMenuRule::MouseUp(std::int16_t button) {
    held_ &= std::int16_t(~button);
    if (!(button & Right)) return false;
    const bool open = !opened_ && !chord_;
    opened_ = false;
    chord_ = false;
    return open;
}

} // namespace qm
