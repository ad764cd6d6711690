// Pictures from the icon theme with our own drawings behind them, and the engine that puts them on the menus.
#include "mainwindow/qt/MenuSkin.h"

#include "mainwindow/MenuCaptions.h"

#include <QAction>
#include <QWidget>

#include <algorithm>

// Outside any namespace, as Qt's resource registration requires; once is enough.
static void InitMenuResources() {
    // A function's static is initialised once, so later calls cost only a check and the
    // registration is not repeated.
    static const bool registered = [] {
        Q_INIT_RESOURCE(mainwindow);
        return true;
    }();
    (void)registered;
}

namespace qm {

namespace {

// The property holds the whole caption and also marks an item as captioned: the engine and
// ShowPictures pass over actions without it.
constexpr const char* CaptionProperty = "qmMenuCaption";

// Ties a key, as it stands in a menu caption, to the name the desktop's icon theme is asked for.
struct Picture {
    std::string_view key;
    const char* themeName;
};

// What each picture shows, by the freedesktop icon naming specification.
constexpr Picture Pictures[] = {
    {"s_Key1", "document-new"},
    {"s_Key2", "document-open"},
    {"s_Key3", "document-save"},
    {"s_Key4", "document-save-as"},
    {"s_Key5", "edit-delete"},
    {"s_Key6", "edit-copy"},
    {"s_Key7", "edit-cut"},
    {"s_Key8", "edit-paste"},
    {"s_Key9", "edit-clear"},
    {"s_Key11", "edit-find"},
    {"s_Key12", "edit-find-replace"},
    {"s_Key10", "run-build"},
    {"s_Key13", "media-playback-start"},
    {"s_Key14", "applications-games"},
    {"s_Key15", "preferences-system"},
    {"s_Key16", "list-add"},
    {"s_Key17", "help-about"},
    {"s_Key18", "help-contents"},
    {"s_Key19", "process-stop"},
};

} // namespace

// Follows the order of ImageListKeys, which Keys() then gives back.
ImageList ImageList::MenuImages() {
    ImageList list;
    for (std::string_view key : ImageListKeys)
        list.Add(std::string(key), OwnPicture(key));
    return list;
}

// The held picture goes to fromTheme as its fallback, so a key the theme cannot serve keeps its
// drawing. The list itself is unchanged; the result is a new one.
ImageList ImageList::WithThemePictures() const {
    ImageList list;
    for (const auto& [key, icon] : images_)
        list.Add(key, QIcon::fromTheme(QString::fromLatin1(ThemeName(key)), icon));
    return list;
}

// Swaps pictures on items that already have one, so it has an effect only after an engine has set
// them. Items with no icon are skipped, which leaves a menu without pictures as it is.
void ShowPictures(QWidget& window, const ImageList& images) {
    for (QAction* item : window.findChildren<QAction*>()) {
        if (!item->property(CaptionProperty).isValid() || item->icon().isNull()) continue;
        const std::string key = SplitMenuCaption(MenuCaptionOf(item)).key;
        if (images.Has(key)) item->setIcon(images.Image(key));
    }
}

// The resources must be registered before a ":/" path is used, or the icon would find no file. Key
// "s_Key1" gives ":/mainwindow/s_Key1.svg".
QIcon ImageList::OwnPicture(std::string_view key) {
    InitMenuResources();
    return QIcon(QStringLiteral(":/mainwindow/%1.svg").arg(QString::fromLatin1(key.data(), key.size())));
}

// A key outside the table gives an empty name, not a null pointer, so the caller can pass the
// result straight to QString.
const char* ImageList::ThemeName(std::string_view key) {
    for (const Picture& p : Pictures)
        if (p.key == key) return p.themeName;
    return "";
}

// Duplicates are not checked for: a key added twice is held twice, and Image returns the first.
void ImageList::Add(std::string key, QIcon icon) {
    images_.emplace_back(std::move(key), std::move(icon));
}

bool ImageList::Has(std::string_view key) const {
    return std::any_of(images_.begin(), images_.end(), [&](const auto& image) { return image.first == key; });
}

QIcon ImageList::Image(std::string_view key) const {
    for (const auto& [k, icon] : images_)
        if (k == key) return icon;
    return {};
}

std::vector<std::string> ImageList::Keys() const {
    std::vector<std::string> keys;
    for (const auto& image : images_)
        keys.push_back(image.first);
    return keys;
}

// The property is set before the separator check, so a separator counts as captioned too, though
// its text is left untouched.
void SetMenuCaption(QAction* item, std::string_view caption) {
    item->setProperty(CaptionProperty,
                      QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
    if (caption == "-") return; // a separator stays one
    item->setText(QString::fromStdString(SplitMenuCaption(caption).text));
}

// Tests whether the property exists, not whether it is empty: a caption set to nothing is returned
// as such and does not fall back to the item's text.
std::string MenuCaptionOf(const QAction* item) {
    const QVariant caption = item->property(CaptionProperty);
    return caption.isValid() ? caption.toString().toStdString() : item->text().toStdString();
}

// The hover handlers hold a reference to the caller's MenuEvents, so they must not outlive the
// engine that made them.
MenuXPEngine::~MenuXPEngine() {
    Disconnect();
}

void MenuXPEngine::Disconnect() {
    for (const QMetaObject::Connection& c : hovers_)
        QObject::disconnect(c);
    hovers_.clear();
}

// Gives captioned items their pictures and connects their hover signal to `events`, which must
// live until the connections are cut by RemoveMenus, a new install or the engine's destruction.
std::int32_t MenuXPEngine::InstallMenus(QWidget& window, const std::string& /*path*/, const ImageList& images,
                                        std::int32_t /*mode*/, MenuEvents& events) {
    // Without this a second install would leave the old handlers connected, and one hover would
    // raise MenuHelp twice.
    Disconnect();
    for (QAction* item : window.findChildren<QAction*>()) {
        if (!item->property(CaptionProperty).isValid()) continue;
        const std::string key = SplitMenuCaption(MenuCaptionOf(item)).key;
        if (images.Has(key)) item->setIcon(images.Image(key));
        // Connected for each captioned item, with or without a picture. The item is also the
        // context object, so its connection ends when it is destroyed.
        hovers_.push_back(QObject::connect(item, &QAction::hovered, item, [item, &events] {
            // Read at the moment of the hover, so later changes to the text, the status tip or the
            // enabled state are reported as they then stand.
            std::string text = item->text().toStdString();
            std::string help = item->statusTip().toStdString();
            bool enabled = item->isEnabled();
            events.MenuHelp.Raise(text, help, enabled);
        }));
    }
    return 1;
}

std::int32_t MenuXPEngine::SetMenuOption(QWidget& window, const QVariant& /*option*/) {
    // Pictures beside the text even where the platform hides them by default.
    for (QAction* item : window.findChildren<QAction*>())
        if (item->property(CaptionProperty).isValid()) item->setIconVisibleInMenu(true);
    return 1;
}

// Clears icons only where the list holds the item's key, so a picture from elsewhere stays. The
// caption properties remain, and a later InstallMenus can put the pictures back.
std::int32_t MenuXPEngine::RemoveMenus(QWidget& window, const ImageList& images, MenuEvents& /*events*/) {
    Disconnect();
    for (QAction* item : window.findChildren<QAction*>()) {
        if (!item->property(CaptionProperty).isValid()) continue;
        if (images.Has(SplitMenuCaption(MenuCaptionOf(item)).key)) item->setIcon(QIcon());
    }
    return 1;
}

} // namespace qm
