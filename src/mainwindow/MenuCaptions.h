// The menu skin's captions: each item's text and the key of its picture, in the order they are set.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qm {

struct MenuCaption {
    std::string_view item;    // the menu item's name, as "mnuFileNew"
    std::string_view caption; // "Text|#key", a plain text, or "-" for a separator
};

// The captions the skin is installed with, in the order they are set: every menu
// and item of the designed menus, the context menu last.
extern const std::array<MenuCaption, 37> SkinCaptions;

// The keys of the main window's image list, in its order: s_Key1 to s_Key9, s_Key11,
// s_Key12, s_Key10, then s_Key13 to s_Key19.
extern const std::array<std::string_view, 19> ImageListKeys;

struct SplitCaption {
    std::string text; // what the item shows: everything before the first "|"
    std::string key;  // the picture's key after "|#"; empty for a plain caption
};

// "New|#s_Key1" is the text "New" and the key "s_Key1"; "Select All" has no key;
// a "|" without "#" ends the text and names no key.
SplitCaption SplitMenuCaption(std::string_view caption);

} // namespace qm
