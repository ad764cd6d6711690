// Qt keys, modifiers and buttons in the terms the box's events carry: virtual-key codes and masks.
#include "editor/qt/KeyCodes.h"

#include <cmath>

namespace qm {

namespace {

// XKB keycodes of the digit row, 1..9 then 0.
constexpr std::uint32_t kXkbDigit1 = 10;
// The 0 key stands after 9 on the row, so it has the highest keycode and the whole row is the
// range 10 to 19.
constexpr std::uint32_t kXkbDigit0 = 19;

// Virtual keys of the US layout by XKB keycode, for keys whose Qt key names a
// character outside the Latin letters (a Cyrillic or Greek layout, say).
std::int16_t VirtualKeyOfXkbLetter(std::uint32_t code) {
    static constexpr char Row1[] = "QWERTYUIOP"; // 24..33
    static constexpr char Row2[] = "ASDFGHJKL";  // 38..46
    static constexpr char Row3[] = "ZXCVBNM";    // 52..58
    // Letters have their capital's character code as virtual key, so the row string gives the code
    // directly: keycode 26 is Row1[2], 'E', 69.
    if (code >= 24 && code <= 33) return std::int16_t(Row1[code - 24]);
    if (code >= 38 && code <= 46) return std::int16_t(Row2[code - 38]);
    if (code >= 52 && code <= 58) return std::int16_t(Row3[code - 52]);
    return 0;
}

// Codes of the numeric keypad, which differ from those of the same characters on the main keys. A
// result of 0 lets VirtualKeyOf go on to its other sources, as for the keypad's Enter or its
// arrows.
std::int16_t VirtualKeyOfKeypad(int key) {
    // Keypad digits run from 96 to 105; Key_7 gives 96 + 7 = 103.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::int16_t(96 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    // The decimal key types a point or a comma depending on the layout, but it is one key with one
    // code.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

std::int16_t VirtualKeyOfQtKey(int key) {
    // Qt numbers letters and digits by their ASCII codes, which are the virtual-key codes too, so
    // both ranges pass through unchanged.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::int16_t(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::int16_t(key);
    // The function keys are consecutive on both sides: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return std::int16_t(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, though the key pressed is the same one.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    // The shifted digits of the US layout name their digit key.
    case Qt::Key_ParenRight:
        return 48;
    case Qt::Key_Exclam:
        return 49;
    case Qt::Key_At:
        return 50;
    case Qt::Key_NumberSign:
        return 51;
    case Qt::Key_Dollar:
        return 52;
    case Qt::Key_Percent:
        return 53;
    case Qt::Key_AsciiCircum:
        return 54;
    case Qt::Key_Ampersand:
        return 55;
    // This is Shift+8 of the main keys. The keypad's asterisk has already been answered with 106,
    // because VirtualKeyOf asks the keypad table first.
    case Qt::Key_Asterisk:
        return 56;
    case Qt::Key_ParenLeft:
        return 57;
    // Punctuation keys of the US layout, either case.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return 0;
    }
}

// Folds the codes that tell left from right into the general Shift, Ctrl and Alt codes, the same
// ones VirtualKeyOfQtKey gives, so that callers see one code per modifier on every platform.
std::int16_t NormalisedWindowsKey(std::uint32_t vk) {
    switch (vk) {
    case 0xA0: // left and right Shift, Ctrl, Alt
    case 0xA1:
        return 16;
    case 0xA2:
    case 0xA3:
        return 17;
    case 0xA4:
    case 0xA5:
        return 18;
    default:
        return std::int16_t(vk & 0xFF);
    }
}

} // namespace

KeyPlatform KeyPlatformOf(const QString& platformName) {
    if (platformName == QLatin1String("windows")) return KeyPlatform::Windows;
    // Matched by prefix because Qt has several Wayland plugins, such as "wayland-egl".
    if (platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland")))
        return KeyPlatform::Xkb;
    return KeyPlatform::Other;
}

// Tries the sources from the most to the least exact: the native code, the keypad, the physical
// digit row, the Qt key and last the physical letter. The order matters, since the later tables
// would give a different code for some of the same keys.
std::int16_t VirtualKeyOf(const KeyInput& in, KeyPlatform platform) {
    // An event without a native code, such as a synthesised one, falls through to the Qt key.
    if (platform == KeyPlatform::Windows && in.nativeVirtualKey != 0)
        return NormalisedWindowsKey(in.nativeVirtualKey);
    if (in.modifiers & Qt::KeypadModifier) {
        if (const std::int16_t vk = VirtualKeyOfKeypad(in.key)) return vk;
    }
    // Must come before the Qt key, which names the typed character: on a French layout the 1 key
    // types "&", which the US table would call 55. Keycode 10 gives '1', 49, instead, and keycode
    // 12 gives '1' + 2, 51.
    if (platform == KeyPlatform::Xkb && in.nativeScanCode >= kXkbDigit1 && in.nativeScanCode <= kXkbDigit0)
        return std::int16_t(in.nativeScanCode == kXkbDigit0 ? '0' : '1' + (in.nativeScanCode - kXkbDigit1));
    if (const std::int16_t vk = VirtualKeyOfQtKey(in.key)) return vk;
    // Only for keys the table above doesn't know. Where the layout types Latin letters, the letter
    // typed decides and not the place of the key.
    if (platform == KeyPlatform::Xkb) return VirtualKeyOfXkbLetter(in.nativeScanCode);
    return 0;
}

std::int16_t ShiftMaskOf(Qt::KeyboardModifiers modifiers, int key, bool press) {
    std::int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 1;
    if (modifiers & Qt::ControlModifier) mask |= 2;
    if (modifiers & Qt::AltModifier) mask |= 4;
    // The bit of the key the event is about, 0 for an ordinary key, whose mask then stays as the
    // modifiers give it.
    std::int16_t own = 0;
    switch (key) {
    case Qt::Key_Shift:
        own = 1;
        break;
    case Qt::Key_Control:
        own = 2;
        break;
    case Qt::Key_Alt:
        own = 4;
        break;
    default:
        break;
    }
    // Setting or clearing the bit makes the result the same whether or not Qt already counts the
    // key itself. With Ctrl held, pressing Shift gives 2 | 1 = 3 and releasing it gives 3 & ~1 =
    // 2.
    return press ? std::int16_t(mask | own) : std::int16_t(mask & ~own);
}

// The bits add up when several buttons are held, so left and middle together give 5; buttons
// beyond these three leave no trace.
std::int16_t ButtonMaskOf(Qt::MouseButtons buttons) {
    std::int16_t mask = 0;
    if (buttons & Qt::LeftButton) mask |= 1;
    if (buttons & Qt::RightButton) mask |= 2;
    if (buttons & Qt::MiddleButton) mask |= 4;
    return mask;
}

} // namespace qm
