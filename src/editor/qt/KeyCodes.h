// Qt keys, modifiers and buttons in the terms the box's events carry: virtual-key codes and masks.
#pragma once

#include <QString>
#include <Qt>

#include <cstdint>

namespace qm {

// Where a key event's native codes come from. On Windows the native virtual
// key is already the code wanted; under X11 and Wayland the native scan code
// is the XKB keycode (evdev code + 8), which names the physical key whatever
// the layout types with it.
enum class KeyPlatform { Windows, Xkb, Other };

KeyPlatform KeyPlatformOf(const QString& platformName);

struct KeyInput {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    std::uint32_t nativeVirtualKey = 0;
    std::uint32_t nativeScanCode = 0;
};

// The Windows virtual-key code of the key, 0 when it has none. Digits are
// named by their key, not by the character: Shift+9 is 57 even where it types
// "(" (the US fallback, for events without native codes, assumes that layout).
std::int16_t VirtualKeyOf(const KeyInput& in, KeyPlatform platform);

// The shift mask (1 Shift, 2 Ctrl, 4 Alt) as Windows reports it: a modifier
// key counts as held in its own key-down and as released in its key-up.
std::int16_t ShiftMaskOf(Qt::KeyboardModifiers modifiers, int key, bool press);

// Left 1, right 2, middle 4.
std::int16_t ButtonMaskOf(Qt::MouseButtons buttons);

} // namespace qm
