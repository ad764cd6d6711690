// The menu skin: the order of its calls at start-up and shut-down, the pictures our engine puts on the menus,
// and the menus working without it.
#include "mainwindow/qt/MenuSkin.h"

#include "../../documents/DocumentFakes.h"
#include "documents/FileManagment.h"
#include "documents/qt/FileBrowserWidget.h"
#include "mainwindow/MenuCaptions.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/ButtomPanel.h"
#include "mainwindow/qt/FormMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm {
namespace {

// Checks how FormMain dresses its menus through a replaceable MenuEngine, and that the menus work
// when no engine can be made. Tests set CreateMenuEngine before Load, which calls it; a recording
// engine writes its calls into a log that is compared whole, while a throwing factory stands for a
// missing skin. Other tests leave the factory alone and compare pictures, rendered to 16 by 16
// images because QIcon has no equality of its own. The icon theme is state of the whole process,
// so the code that changes it puts the old one back.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

// Searches the window's children by object name and gives null when no action bears it.
QAction* Item(FormMain& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

// Writes every call into a shared log, naming the engine by its number and the
// event source by the order in which sources were handed in.
class RecordingEngine : public MenuEngine {
public:
    RecordingEngine(std::vector<std::string>& log, int number, FormMain& form) : log_(log), number_(number) {
        // The captions are in place before any engine exists.
        log_.push_back("create engine " + std::to_string(number) +
                       " (New: " + MenuCaptionOf(Item(form, "mnuFileNew")) + ")");
    }
    // Logged so that the moment an engine dies can be placed among the calls made on its
    // successor.
    ~RecordingEngine() override { log_.push_back("release engine " + std::to_string(number_)); }

    std::int32_t InstallMenus(QWidget& window, const std::string& path, const ImageList& images,
                              std::int32_t mode, MenuEvents& events) override {
        log_.push_back(Name() + " InstallMenus " + window.objectName().toStdString() + " mode " +
                       std::to_string(mode) + " images " + std::to_string(images.Keys().size()) + " events " +
                       Source(events));
        lastPath = path;
        return 0;
    }
    std::int32_t SetMenuOption(QWidget&, const QVariant& option) override {
        // Reads the option as a 16-bit integer, so the log shows the number, such as 3, that the
        // QVariant yields.
        log_.push_back(Name() + " SetMenuOption " + std::to_string(option.value<qint16>()));
        return 0;
    }
    std::int32_t RemoveMenus(QWidget&, const ImageList&, MenuEvents& events) override {
        log_.push_back(Name() + " RemoveMenus events " + Source(events));
        return 0;
    }
    std::string lastPath;

private:
    std::string Name() const { return "engine " + std::to_string(number_); }
    // Numbers event sources by address. The first call with a source logs "1(new)" and a later
    // call with the same one logs "1"; a different object would log "2(new)". A plain "1" on
    // removal thus proves that the source given at installation came back.
    std::string Source(MenuEvents& events) {
        for (std::size_t i = 0; i < sources_.size(); ++i)
            if (sources_[i] == &events) return std::to_string(i + 1);
        sources_.push_back(&events);
        return std::to_string(sources_.size()) + "(new)";
    }
    // Held by reference and written to even in the destructor, so the log must outlive the engine.
    std::vector<std::string>& log_;
    int number_;
    // Belongs to one engine: engine 2 logs "1(new)" for its first source whether or not engine 1
    // has met it before.
    std::vector<MenuEvents*> sources_;
};

TEST(MenuSkin, StartUpAndShutDownCallTheEngineInOrder) {
    // The log outlives the window, whose engine writes into it to the end.
    std::vector<std::string> log;
    FormMain form;
    int made = 0;
    // Must be set before Load, which asks for engines. The counter goes up before each
    // construction, so the engines are numbered 1 and 2.
    form.CreateMenuEngine = [&]() -> std::unique_ptr<MenuEngine> {
        return std::make_unique<RecordingEngine>(log, ++made, form);
    };
    form.Load();
    EXPECT_TRUE(form.MenuXPEnabled);
    // Load installs twice: engine 1 in mode 2, then engine 2 in mode 0 followed by option 3.
    // "create engine 2" comes before "release engine 1" because the new engine is built before the
    // old one is let go.
    const std::vector<std::string> startUp{
        "create engine 1 (New: New|#s_Key1)",
        "engine 1 InstallMenus FormMain mode 2 images 19 events 1(new)",
        "create engine 2 (New: New|#s_Key1)",
        "release engine 1",
        "engine 2 InstallMenus FormMain mode 0 images 19 events 1(new)",
        "engine 2 SetMenuOption 3",
    };
    EXPECT_EQ(log, startUp);

    log.clear();
    form.close();
    // The form is still alive here, so the engine is released by the close itself, and only after
    // its menus are removed.
    EXPECT_EQ(log, (std::vector<std::string>{"engine 2 RemoveMenus events 1", "release engine 2"}));
}

TEST(MenuSkin, TheCaptionsAreSetInTheirOrderAndShowTheirText) {
    FormMain form;
    // A factory that throws shows two things: Load survives the exception, and the captions do not
    // depend on an engine.
    form.CreateMenuEngine = []() -> std::unique_ptr<MenuEngine> { throw std::runtime_error("no skin here"); };
    form.Load();
    for (const MenuCaption& c : SkinCaptions) {
        SCOPED_TRACE(std::string(c.item));
        QAction* item = Item(form, std::string(c.item).c_str());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(MenuCaptionOf(item), c.caption);
        // For a "-" caption only the stored caption is compared, not the text the action shows.
        if (c.caption != "-") {
            EXPECT_EQ(item->text().toStdString(), SplitMenuCaption(c.caption).text);
        }
    }
}

TEST(MenuSkin, OurEngineShowsEachItemsPictureAndTakesThemAway) {
    FormMain form;
    form.Load();
    const ImageList& images = form.Images();
    const struct {
        const char* item;
        const char* key;
    } pictured[] = {{"mnuFileNew", "s_Key1"},
                    {"mnuFileSaveAs", "s_Key4"},
                    {"mnuSearchReplace", "s_Key12"},
                    {"mnuProyectCompile", "s_Key10"},
                    {"mnuCompileAll", "s_Key13"},
                    {"mnuHelpInfo", "s_Key17"},
                    {"mnuTextBoxMenuAddFunction", "s_Key15"}};
    for (const auto& p : pictured) {
        SCOPED_TRACE(p.item);
        QAction* item = Item(form, p.item);
        // Needed before the comparison: two null icons would render to equal empty images and
        // pass. Being an ASSERT, it also ends the test before the icon is used further.
        ASSERT_FALSE(item->icon().isNull());
        EXPECT_EQ(Picture(item->icon()), Picture(images.Image(p.key)));
        // An action may carry an icon and still have it hidden in menus, so having the picture is
        // not enough.
        EXPECT_TRUE(item->isIconVisibleInMenu());
    }
    // "exit" names no picture: the text alone.
    EXPECT_TRUE(Item(form, "mnuFileExit")->icon().isNull());
    EXPECT_EQ(Item(form, "mnuFileExit")->text(), QStringLiteral("Exit"));
    EXPECT_TRUE(Item(form, "mnuEditSelectAll")->icon().isNull());

    // Closing hides the window without destroying it, so its actions can still be examined for
    // leftover pictures.
    form.close();
    for (const auto& p : pictured)
        EXPECT_TRUE(Item(form, p.item)->icon().isNull()) << p.item;
}

TEST(MenuSkin, WithoutAnEngineEveryCommandStillWorks) {
    test::ScriptedDialogs dialogs;
    FormMain form(DocumentUi{&dialogs, nullptr});
    form.CreateMenuEngine = []() -> std::unique_ptr<MenuEngine> { throw std::runtime_error("no skin here"); };
    form.Load();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(Item(form, "mnuFileNew")->icon().isNull());

    form.mnuFileNew->trigger();
    // An ASSERT because the commands after it need an open document; the count goes from 1 here to
    // 0 after the delete.
    ASSERT_EQ(form.Store().max(), 1);
    form.mnuEditSelectAll->trigger();
    form.mnuFileDelete->trigger();
    EXPECT_EQ(form.Store().max(), 0);
    form.mnuFileExit->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST(MenuSkin, NothingIsRemovedWhileTheSkinIsOff) {
    // The engine the skin kept goes with the window, after the test's checks.
    std::vector<std::string> log;
    FormMain form;
    int made = 0;
    form.CreateMenuEngine = [&]() -> std::unique_ptr<MenuEngine> {
        return std::make_unique<RecordingEngine>(log, ++made, form);
    };
    form.Load();
    // Cleared after Load, so the skin is installed as usual and only the close sees it switched
    // off.
    form.MenuXPEnabled = false;
    log.clear();
    form.close();
    // With the skin on, the same close logs a RemoveMenus and a release; here neither may appear.
    EXPECT_EQ(log, std::vector<std::string>{});
}

// An icon theme of one colour: document-new and folder, 16 pixels, no cache.
class RedTheme {
public:
    // The current theme name and search paths are read in the initializer list, before the body
    // replaces them, so that the destructor can restore them.
    RedTheme() : theme_(QIcon::themeName()), paths_(QIcon::themeSearchPaths()) {
        // The theme's folder bears the theme's name, and its parent is what goes into the search
        // paths.
        const QString root = dir_.path() + QStringLiteral("/qmred");
        for (const char* sub : {"/16x16/actions", "/16x16/places"})
            QDir().mkpath(root + QString::fromLatin1(sub));
        QFile index(root + QStringLiteral("/index.theme"));
        index.open(QIODevice::WriteOnly);
        index.write("[Icon Theme]\nName=qmred\nDirectories=16x16/actions,16x16/places\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n[16x16/places]\nSize=16\nType=Fixed\n");
        // Closing flushes the index to disk before Qt is pointed at the theme.
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        red.save(root + QStringLiteral("/16x16/actions/document-new.png"));
        red.save(root + QStringLiteral("/16x16/places/folder.png"));
        // Done last, once the index and both pictures exist, so that no lookup meets a half-built
        // theme.
        QIcon::setThemeSearchPaths({dir_.path()});
        QIcon::setThemeName(QStringLiteral("qmred"));
    }
    ~RedTheme() {
        QIcon::setThemeName(theme_);
        QIcon::setThemeSearchPaths(paths_);
    }
    // Samples one pixel in the middle of the 16 by 16 picture. A null icon yields an invalid
    // colour and so counts as not red.
    static bool IsRed(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8) == Qt::red; }

private:
    // Removes the folder when destroyed, which happens after the destructor's body has taken it
    // out of the search paths.
    QTemporaryDir dir_;
    QString theme_;
    QStringList paths_;
};

// Start-up shows our own pictures on the menus, the toolbar and the file
// panel and asks the icon theme nothing; once the window has painted, the
// theme's pictures take their place where it has them.
TEST(MenuSkin, OwnPicturesFirstAndTheIconThemeAfterTheFirstPaint) {
    // Declared before the window, so the theme is in force while Load runs and stays until the
    // window is gone.
    const RedTheme theme;
    // Proves that Qt finds the red picture at all; otherwise the own pictures seen after Load
    // could simply mean a broken theme.
    ASSERT_TRUE(RedTheme::IsRed(QIcon::fromTheme(QStringLiteral("document-new"))));
    FormMain form;
    form.Load();
    QAction* fileNew = Item(form, "mnuFileNew");
    QToolButton* newButton = form.Build().Toolbar()->Buttom(0);
    QTreeWidget* folders = form.FilePanel()->DirSearch();
    ASSERT_GT(folders->topLevelItemCount(), 0);
    EXPECT_EQ(Picture(fileNew->icon()), Picture(ImageList::OwnPicture("s_Key1")));
    EXPECT_EQ(Picture(newButton->icon()), Picture(ImageList::OwnPicture("s_Key1")));
    EXPECT_FALSE(RedTheme::IsRed(folders->topLevelItem(0)->icon(0)));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The exchange comes some time after the first paint, so this polls while events run; the
    // checks below then expect the other pictures to have changed as well.
    QTRY_VERIFY(RedTheme::IsRed(fileNew->icon()));
    EXPECT_TRUE(RedTheme::IsRed(newButton->icon()));
    // The theme has no document-open: our own picture stays.
    EXPECT_EQ(Picture(Item(form, "mnuFileOpen")->icon()), Picture(ImageList::OwnPicture("s_Key2")));
    // The folders take the theme's folder; an open one too, since the theme's
    // lookup falls back from "folder-open" to "folder".
    for (QTreeWidgetItemIterator it(folders); *it; ++it)
        EXPECT_TRUE(RedTheme::IsRed((*it)->icon(0))) << (*it)->text(0).toStdString();
    form.close();
}

TEST(MenuImages, NineteenPicturesWithOrWithoutAnIconTheme) {
    // Saved and put back at the end. The checks in between are EXPECTs, which do not leave the
    // function, so a failed one cannot skip the restoring line.
    const QString theme = QIcon::themeName();
    for (const char* name : {"no-such-theme-anywhere", "hicolor"}) {
        SCOPED_TRACE(name);
        QIcon::setThemeName(QString::fromLatin1(name));
        const ImageList images = ImageList::MenuImages();
        std::vector<std::string> keys(ImageListKeys.begin(), ImageListKeys.end());
        // Compares the sequence, not just the set: the keys must come in the order of
        // ImageListKeys.
        EXPECT_EQ(images.Keys(), keys);
        for (const std::string& key : keys) {
            EXPECT_FALSE(images.Image(key).pixmap(16, 16).isNull()) << key;
            EXPECT_STRNE(ImageList::ThemeName(key), "") << key;
        }
        // The counterpart of the Exit item, which shows its text without a picture.
        EXPECT_FALSE(images.Has("exit"));
    }
    QIcon::setThemeName(theme);
}

} // namespace
} // namespace qm
