// The caption table and its "Text|#key" convention.
#include "mainwindow/MenuCaptions.h"

namespace qm {

// Control names with their captions, in the form SplitMenuCaption takes apart. Entries may share a
// key: Cut has s_Key7 in both the Edit and the text box menu. The array size must follow the list,
// since a size too large would leave empty entries at the end.
const std::array<MenuCaption, 37> SkinCaptions{{
    {"mnuFile", "&File"},
    {"mnuFileNew", "New|#s_Key1"},
    {"mnuFileOpen", "Open|#s_Key2"},
    {"mnuFileSep1", "-"},
    {"mnuFileSave", "Save|#s_Key3"},
    {"mnuFileSaveAs", "Save As|#s_Key4"},
    {"mnuFileSep2", "-"},
    {"mnuFileDelete", "Delete|#s_Key5"},
    {"mnuFileSep3", "-"},
    {"mnuFileExit", "Exit|#exit"},
    {"mnuEdit", "&Edit"},
    {"mnuEditCopy", "Copy|#s_Key6"},
    {"mnuEditCut", "Cut|#s_Key7"},
    {"mnuEditPaste", "Paste|#s_Key8"},
    {"mnuEditDelete", "Delete|#s_Key9"},
    {"mnuEditSep1", "-"},
    {"mnuEditSelectAll", "Select All"},
    {"mnuSearch", "&Search"},
    {"mnuSearchFind", "Find|#s_Key11"},
    {"mnuSearchReplace", "Replace|#s_Key12"},
    {"mnuProyect", "&Proyect"},
    {"mnuProyectCompile", "Compile|#s_Key10"},
    {"mnuCompileThis", "This|#s_Key13"},
    {"mnuCompileAll", "All|#s_Key13"},
    {"mnuProyectSep1", "-"},
    {"mnuProyectOpenUOClient", "Open UO Client|#s_Key14"},
    {"mnuProyectOpenServer", "Open Server|#s_Key14"},
    {"mnuOptions", "&Options"},
    {"mnuOptionsConfiguration", "Configuration|#s_Key15"},
    {"mnuHelp", "&Help"},
    {"mnuHelpInfo", "Info|#s_Key17"},
    {"mnuTextBoxMenu", "TextBoxMenu"},
    {"mnuTextBoxMenuAddFunction", "Add Function|#s_Key15"},
    {"mnuTextBoxMenuSep1", "-"},
    {"mnuTextBoxMenuCut", "Cut|#s_Key7"},
    {"mnuTextBoxMenuCopy", "Copy|#s_Key6"},
    {"mnuTextBoxMenuPaste", "Paste|#s_Key8"},
}};

// The position of a key is not its number: s_Key10 stands after s_Key12, at index 11, so s_Key11
// is at index 9.
const std::array<std::string_view, 19> ImageListKeys{
    "s_Key1",  "s_Key2",  "s_Key3",  "s_Key4",  "s_Key5",  "s_Key6",  "s_Key7",
    "s_Key8",  "s_Key9",  "s_Key11", "s_Key12", "s_Key10", "s_Key13", "s_Key14",
    "s_Key15", "s_Key16", "s_Key17", "s_Key18", "s_Key19",
};

// Splits at the first bar: "New|#s_Key1" gives "New" and "s_Key1". A caption without a bar, such
// as "-", comes back whole with an empty key, and an ampersand stays in the text.
SplitCaption SplitMenuCaption(std::string_view caption) {
    const std::size_t bar = caption.find('|');
    if (bar == std::string_view::npos) return {std::string(caption), ""};
    std::string_view rest = caption.substr(bar + 1);
    // Text after the bar that lacks the "#" is dropped and leaves the key empty. The emptiness
    // test must come first, as front() on an empty view is undefined.
    std::string key = !rest.empty() && rest.front() == '#' ? std::string(rest.substr(1)) : std::string();
    return {std::string(caption.substr(0, bar)), std::move(key)};
}

} // namespace qm
