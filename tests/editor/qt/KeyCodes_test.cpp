// Qt key events to Windows virtual-key codes and shift masks, button masks and twips, as a table.
#include "base/Twips.h"
#include "editor/qt/KeyCodes.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Holds the expected results of the key, shift, button and twip conversions, largely as rows that
// a loop passes to the function under test. Each row carries a description, which a failure prints
// in place of the row number. VirtualKeyOf takes the platform as an argument, so the X11 and
// Windows rows run on any system.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Zero in both native fields means that the event brought no native code, and the Qt key has
    // to decide.
    std::uint32_t nativeVirtualKey;
    std::uint32_t nativeScanCode;
    KeyPlatform platform;
    std::int16_t code;
};

constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Keypad = Qt::KeypadModifier;
constexpr auto Other = KeyPlatform::Other;
constexpr auto Xkb = KeyPlatform::Xkb;
constexpr auto Windows = KeyPlatform::Windows;

// Under Xkb the scan code decides, not the typed character. The digit row has codes 10 to 19 for 1
// to 9 and 0, so 18 is the 9 key, code 57, whether it types an opening or a closing bracket, and
// 17 is the 8 key, code 56. Keypad digits are 96 plus the digit: 5 gives 101. On Windows the
// native code is taken as it is, except that left Shift, 0xA0, becomes the general 16; a native
// code of 0 falls back to the Qt key, so Key_B gives 66.
const KeyCase kKeys[] = {
    {"Backspace", Qt::Key_Backspace, None, 0, 0, Other, 8},
    {"Tab", Qt::Key_Tab, None, 0, 0, Other, 9},
    {"Shift+Tab", Qt::Key_Backtab, Shift, 0, 0, Other, 9},
    {"Enter", Qt::Key_Return, None, 0, 0, Other, 13},
    {"keypad Enter", Qt::Key_Enter, Keypad, 0, 0, Other, 13},
    {"Shift", Qt::Key_Shift, None, 0, 0, Other, 16},
    {"Ctrl", Qt::Key_Control, None, 0, 0, Other, 17},
    {"Alt", Qt::Key_Alt, None, 0, 0, Other, 18},
    {"Esc", Qt::Key_Escape, None, 0, 0, Other, 27},
    {"Space", Qt::Key_Space, None, 0, 0, Other, 32},
    {"PgUp", Qt::Key_PageUp, None, 0, 0, Other, 33},
    {"PgDn", Qt::Key_PageDown, None, 0, 0, Other, 34},
    {"End", Qt::Key_End, None, 0, 0, Other, 35},
    {"Home", Qt::Key_Home, None, 0, 0, Other, 36},
    {"Left", Qt::Key_Left, None, 0, 0, Other, 37},
    {"Up", Qt::Key_Up, None, 0, 0, Other, 38},
    {"Right", Qt::Key_Right, None, 0, 0, Other, 39},
    {"Down", Qt::Key_Down, None, 0, 0, Other, 40},
    {"Insert", Qt::Key_Insert, None, 0, 0, Other, 45},
    {"Delete", Qt::Key_Delete, None, 0, 0, Other, 46},
    {"0", Qt::Key_0, None, 0, 0, Other, 48},
    {"9", Qt::Key_9, None, 0, 0, Other, 57},
    {"A", Qt::Key_A, None, 0, 0, Other, 65},
    {"Shift+Z", Qt::Key_Z, Shift, 0, 0, Other, 90},
    {"F1", Qt::Key_F1, None, 0, 0, Other, 112},
    {"F12", Qt::Key_F12, None, 0, 0, Other, 123},
    {"keypad 0", Qt::Key_0, Keypad, 0, 0, Other, 96},
    {"keypad 9", Qt::Key_9, Keypad, 0, 0, Other, 105},
    {"keypad * ", Qt::Key_Asterisk, Keypad, 0, 0, Other, 106},
    {"keypad 7 without NumLock", Qt::Key_Home, Keypad, 0, 0, Other, 36},
    {"; of the US layout", Qt::Key_Semicolon, None, 0, 0, Other, 186},
    // The digit keys by the key, not by what Shift makes of them.
    {"Shift+9 typing ( without native codes (US)", Qt::Key_ParenLeft, Shift, 0, 0, Other, 57},
    {"Shift+1 typing ! without native codes (US)", Qt::Key_Exclam, Shift, 0, 0, Other, 49},
    {"Shift+9 typing ( under X11", Qt::Key_ParenLeft, Shift, 0x28, 18, Xkb, 57},
    {"Shift+9 typing ) on a German layout", Qt::Key_ParenRight, Shift, 0x29, 18, Xkb, 57},
    {"Shift+8 typing ( on a German layout", Qt::Key_ParenLeft, Shift, 0x28, 17, Xkb, 56},
    {"the 1 key typing & on a French layout", Qt::Key_Ampersand, None, 0x26, 10, Xkb, 49},
    {"the 0 key under X11", Qt::Key_0, None, 0x30, 19, Xkb, 48},
    {"a Cyrillic letter on the A key", 0x0444, None, 0x6c6, 38, Xkb, 65},
    {"keypad 5 under X11 stays on the keypad", Qt::Key_5, Keypad, 0xffb5, 84, Xkb, 101},
    {"Windows gives the code itself", Qt::Key_ParenLeft, Shift, 57, 10, Windows, 57},
    {"Windows left Shift", Qt::Key_Shift, None, 0xA0, 42, Windows, 16},
    {"a synthesized event on Windows", Qt::Key_B, None, 0, 0, Windows, 66},
    {"no such key", Qt::Key_unknown, None, 0, 0, Other, 0},
};

TEST(KeyCodes, VirtualKeyCodes) {
    for (const KeyCase& c : kKeys)
        EXPECT_EQ(VirtualKeyOf({c.key, c.modifiers, c.nativeVirtualKey, c.nativeScanCode}, c.platform),
                  c.code)
            << c.what;
}

TEST(KeyCodes, PlatformNames) {
    EXPECT_EQ(KeyPlatformOf("windows"), KeyPlatform::Windows);
    EXPECT_EQ(KeyPlatformOf("xcb"), KeyPlatform::Xkb);
    // A Wayland name with a suffix has to be recognised too, as its scan codes are read the same
    // way as those of X11.
    EXPECT_EQ(KeyPlatformOf("wayland-egl"), KeyPlatform::Xkb);
    EXPECT_EQ(KeyPlatformOf("offscreen"), KeyPlatform::Other);
}

struct MaskCase {
    const char* what;
    Qt::KeyboardModifiers modifiers;
    int key;
    // True for key-down and false for key-up, which decides whether the key's own bit is set or
    // cleared.
    bool press;
    std::int16_t mask;
};

// The mask is Shift 1, Ctrl 2 and Alt 4, added up. A modifier key's own event overrides what the
// modifiers say about it: releasing Ctrl with Shift held starts from 3 and drops 2, leaving 1,
// while pressing Alt with Ctrl held adds 4 to 2 and gives 6.
const MaskCase kMasks[] = {
    {"Shift held", Qt::ShiftModifier, Qt::Key_9, true, 1},
    {"Ctrl held", Qt::ControlModifier, Qt::Key_C, true, 2},
    {"Alt held", Qt::AltModifier, Qt::Key_F, true, 4},
    {"Shift and Ctrl", Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_A, false, 3},
    {"all three", Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::Key_A, true, 7},
    {"the keypad is no shift", Qt::KeypadModifier, Qt::Key_1, true, 0},
    {"Shift's own key-down, before X11 counts it", Qt::NoModifier, Qt::Key_Shift, true, 1},
    {"Shift's own key-up", Qt::ShiftModifier, Qt::Key_Shift, false, 0},
    {"Ctrl released with Shift still held", Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Control, false,
     1},
    {"Alt pressed with Ctrl held", Qt::ControlModifier, Qt::Key_Alt, true, 6},
};

TEST(KeyCodes, ShiftMasks) {
    for (const MaskCase& c : kMasks)
        EXPECT_EQ(ShiftMaskOf(c.modifiers, c.key, c.press), c.mask) << c.what;
}

TEST(KeyCodes, ButtonMasks) {
    EXPECT_EQ(ButtonMaskOf(Qt::NoButton), 0);
    EXPECT_EQ(ButtonMaskOf(Qt::LeftButton), 1);
    EXPECT_EQ(ButtonMaskOf(Qt::RightButton), 2);
    // The middle button is 4 and the right one 2, so the bits do not follow the order of the
    // buttons on the mouse.
    EXPECT_EQ(ButtonMaskOf(Qt::MiddleButton), 4);
    EXPECT_EQ(ButtonMaskOf(Qt::LeftButton | Qt::RightButton), 3);
    // A button outside these three adds no bit.
    EXPECT_EQ(ButtonMaskOf(Qt::BackButton), 0);
}

// An inch has 1440 twips, so a pixel is 1440 / 96 = 15 twips at 96 dpi and 1440 / 120 = 12 at 120
// dpi. Fractions survive on the way to twips, as 10.5 pixels give 157.5, while the way back yields
// whole pixels.
TEST(KeyCodes, TwipsAre15APixelAt96Dpi) {
    EXPECT_FLOAT_EQ(PixelsToTwips(1, 96), 15.0f);
    EXPECT_FLOAT_EQ(PixelsToTwips(42, 96), 630.0f);
    EXPECT_FLOAT_EQ(PixelsToTwips(10.5, 96), 157.5f);
    EXPECT_FLOAT_EQ(PixelsToTwips(1, 120), 12.0f);
    EXPECT_EQ(TwipsToPixels(630, 96), 42);
    EXPECT_EQ(TwipsToPixels(5775, 96), 385);
    EXPECT_EQ(TwipsToPixels(100, 96), 7); // 6.67 rounds to the nearest pixel
    EXPECT_EQ(TwipsToPixels(1440, 144), 144);
}

} // namespace
} // namespace qm
