// The menu skin: the main window's image list, the engine interface the program installs its menus with, and
// our own engine, which shows each item's picture.
#pragma once

#include "base/Event.h"

#include <QIcon>
#include <QMetaObject>
#include <QVariant>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QWidget;

namespace qm {

// Pictures by key, in the order they were added.
class ImageList {
public:
    // The main window's 19 menu pictures, keys in ImageListKeys order: our own
    // drawings, which cost start-up no look-up in the desktop's icon theme.
    static ImageList MenuImages();
    // The same keys, each the icon theme's picture by its freedesktop name
    // where the theme has one, else the picture held: the theme asked once a key.
    ImageList WithThemePictures() const;
    // The freedesktop icon name a key's picture is looked up by.
    static const char* ThemeName(std::string_view key);
    // Our own drawing of a key's picture, the one shown where the theme has none.
    static QIcon OwnPicture(std::string_view key);

    void Add(std::string key, QIcon icon);
    bool Has(std::string_view key) const;
    // A null icon for a key the list does not hold.
    QIcon Image(std::string_view key) const;
    std::vector<std::string> Keys() const;

private:
    std::vector<std::pair<std::string, QIcon>> images_;
};

// Puts the list's pictures on the window's captioned menu items that show one
// (an item the engine gave no picture keeps none).
void ShowPictures(QWidget& window, const ImageList& images);

// The engine's event source.
class MenuEvents {
public:
    // The pointer rests on an item: MenuText, MenuHelp, Enabled.
    Event<std::string, std::string, bool> MenuHelp;
};

// What the program asks of a skin engine. The return values are ignored.
class MenuEngine {
public:
    virtual ~MenuEngine() = default;
    // `window` is the window whose menus are skinned; `path` the program folder, a
    // separator and the window's name.
    virtual std::int32_t InstallMenus(QWidget& window, const std::string& path, const ImageList& images,
                                      std::int32_t mode, MenuEvents& events) = 0;
    virtual std::int32_t SetMenuOption(QWidget& window, const QVariant& option) = 0;
    virtual std::int32_t RemoveMenus(QWidget& window, const ImageList& images, MenuEvents& events) = 0;
};

// Sets a menu item's caption in the "Text|#key" convention: the item shows the
// text before "|"; the whole caption is kept for a skin to read back.
void SetMenuCaption(QAction* item, std::string_view caption);
// The caption last set, or the item's text when none was.
std::string MenuCaptionOf(const QAction* item);

// Our engine: every item of the window whose caption names a picture of the list
// shows it beside its text (a key the list lacks, as "exit", shows the text alone);
// the pointer resting on an item raises MenuHelp. RemoveMenus takes the pictures
// away again. Modes and options do not change what it draws.
class MenuXPEngine : public MenuEngine {
public:
    ~MenuXPEngine() override;
    std::int32_t InstallMenus(QWidget& window, const std::string& path, const ImageList& images,
                              std::int32_t mode, MenuEvents& events) override;
    std::int32_t SetMenuOption(QWidget& window, const QVariant& option) override;
    std::int32_t RemoveMenus(QWidget& window, const ImageList& images, MenuEvents& events) override;

private:
    void Disconnect();
    std::vector<QMetaObject::Connection> hovers_;
};

} // namespace qm
