// The main window as the user meets it: caption, menus with shortcuts, status bar, start-up and the two ways
// out.
#include "completion/qt/ScriptAssistSession.h"
#include "mainwindow/qt/FormMain.h"

#include "../../platform/TempDir.h"
#include "base/Twips.h"
#include "completion/qt/EditorPopups.h"
#include "documents/FileManagment.h"
#include "documents/qt/FileBrowserWidget.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/AppExePath.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qm {
namespace {

// One row of the menu table below. The same rows give the expected properties of each item and,
// through the parent, the expected order of each menu.
struct MenuEntry {
    const char* parent; // "" for the menu bar, "-" for no parent (the context menu)
    const char* name;
    const char* caption; // "-" for a separator
    // An empty string stands for no shortcut and is compared as an empty key sequence.
    const char* shortcut;
};

// The designed menus, in order within each parent.
const MenuEntry Menus[] = {
    {"", "mnuFile", "&File", ""},
    {"mnuFile", "mnuFileNew", "New", "Ctrl+N"},
    {"mnuFile", "mnuFileOpen", "Open", "Ctrl+O"},
    {"mnuFile", "mnuFileSep1", "-", ""},
    {"mnuFile", "mnuFileSave", "Save", "Ctrl+S"},
    {"mnuFile", "mnuFileSaveAs", "Save As", ""},
    {"mnuFile", "mnuFileExportHtml", "Export as HTML...", ""},
    {"mnuFile", "mnuFileExportRtf", "Export as RTF...", ""},
    {"mnuFile", "mnuFileSep2", "-", ""},
    {"mnuFile", "mnuFileDelete", "Delete", "Ctrl+W"},
    {"mnuFile", "mnuFileSep3", "-", ""},
    // An addition to the designed menus.
    {"mnuFile", "mnuFileRecent", "Recent Files", ""},
    {"mnuFile", "mnuFileSep4", "-", ""},
    {"mnuFile", "mnuFileExit", "Exit", "Ctrl+E"},
    {"", "mnuEdit", "&Edit", ""},
    {"mnuEdit", "mnuEditCopy", "Copy", ""},
    {"mnuEdit", "mnuEditCut", "Cut", ""},
    {"mnuEdit", "mnuEditPaste", "Paste", ""},
    {"mnuEdit", "mnuEditDelete", "Delete", ""},
    {"mnuEdit", "mnuEditSep1", "-", ""},
    {"mnuEdit", "mnuEditSelectAll", "Select All", ""},
    {"mnuEdit", "mnuEditSep2", "-", ""},
    {"mnuEdit", "mnuEditUndo", "Undo", "Ctrl+Z"},
    {"mnuEdit", "mnuEditRedo", "Redo", "Ctrl+Y"},
    {"mnuEdit", "mnuEditFormatDocument", "Format Document", "Shift+Alt+F"},
    {"", "mnuSearch", "&Search", ""},
    {"mnuSearch", "mnuSearchFind", "Find", "Ctrl+F"},
    {"mnuSearch", "mnuSearchReplace", "Replace", "Ctrl+R"},
    {"mnuSearch", "mnuSearchGoToLine", "Go to Line...", "Ctrl+G"},
    {"mnuSearch", "mnuSearchFindNext", "Find Next", "F3"},
    {"mnuSearch", "mnuSearchFindPrevious", "Find Previous", "Shift+F3"},
    {"mnuSearch", "mnuSearchFindWord", "Find Word at Caret", "Ctrl+F3"},
    {"mnuSearch", "mnuSearchFindInFiles", "Find in Files...", "Ctrl+Shift+F"},
    {"", "mnuProyect", "&Proyect", ""},
    {"mnuProyect", "mnuProyectCompile", "Compile", ""},
    {"mnuProyectCompile", "mnuCompileThis", "This", "F5"},
    {"mnuProyectCompile", "mnuCompileAll", "All", "F6"},
    {"mnuProyect", "mnuProyectNextProblem", "Next Problem", "F8"},
    {"mnuProyect", "mnuProyectPreviousProblem", "Previous Problem", "Shift+F8"},
    {"mnuProyect", "mnuProyectSep1", "-", ""},
    {"mnuProyect", "mnuProyectOpenUOClient", "Open UO Client", "F11"},
    {"mnuProyect", "mnuProyectOpenServer", "Open Server", "F12"},
    {"", "mnuOptions", "&Options", ""},
    {"mnuOptions", "mnuOptionsConfiguration", "Configuration", ""},
    {"mnuOptions", "mnuOptionsCompilerColouring", "Colouring as the compiler reads it", ""},
    {"mnuOptions", "mnuOptionsCompileOnSave", "Compile on Save", ""},
    {"", "mnuHelp", "&Help", ""},
    {"mnuHelp", "mnuHelpInfo", "Info", ""},
    {"-", "mnuTextBoxMenu", "TextBoxMenu", ""},
    {"mnuTextBoxMenu", "mnuTextBoxMenuAddFunction", "Add Function", ""},
    {"mnuTextBoxMenu", "mnuTextBoxMenuSep1", "-", ""},
    {"mnuTextBoxMenu", "mnuTextBoxMenuCut", "Cut", ""},
    {"mnuTextBoxMenu", "mnuTextBoxMenuCopy", "Copy", ""},
    {"mnuTextBoxMenu", "mnuTextBoxMenuPaste", "Paste", ""},
    {"mnuTextBoxMenu", "mnuTextBoxMenuOpenInclude", "Open Include", "Ctrl+Shift+O"},
    {"mnuTextBoxMenu", "mnuTextBoxMenuGoToDefinition", "Go to Definition", "F2"},
};

// Gives the object names in the order the actions stand. Separators are included, so a misplaced
// one shows up in the comparison as well.
QStringList ActionNames(const QList<QAction*>& actions) {
    QStringList names;
    for (QAction* action : actions)
        names << action->objectName();
    return names;
}

// Collects the rows with this parent in table order. The names are compared as std::string because
// two equal literals need not share one address.
QStringList ExpectedChildren(const char* parent) {
    QStringList names;
    for (const MenuEntry& entry : Menus)
        if (std::string(entry.parent) == parent) names << QString::fromLatin1(entry.name);
    return names;
}

TEST(FormMain, EveryMenuItemHasItsNameCaptionAndShortcut) {
    FormMain form;
    for (const MenuEntry& entry : Menus) {
        SCOPED_TRACE(entry.name);
        // The search goes through all descendants of the window, so a size of 1 rules out both a
        // missing item and a second one with the same name.
        QList<QAction*> found = form.findChildren<QAction*>(QString::fromLatin1(entry.name));
        ASSERT_EQ(found.size(), 1);
        QAction* item = found.front();
        if (std::string(entry.caption) == "-") {
            EXPECT_TRUE(item->isSeparator());
        } else {
            EXPECT_FALSE(item->isSeparator());
            // The caption is compared with its ampersand, so the access key of "&File" is checked
            // too.
            EXPECT_EQ(item->text().toStdString(), entry.caption);
        }
        EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(entry.shortcut)));
        // Every menu's items stand in the designed order; Recent Files lists the
        // user's own files.
        if (QMenu* menu = item->menu(); menu && menu != form.mnuFileRecent) {
            // Comparing the whole list works both ways: an item absent from the menu fails, and so
            // does one added to the menu without a row in the table. When adding a menu item, add
            // its row at the same place.
            EXPECT_EQ(ActionNames(menu->actions()), ExpectedChildren(entry.name));
        }
    }
}

TEST(FormMain, MenuBarHoldsTheSixMenusButNotTheContextMenu) {
    FormMain form;
    EXPECT_EQ(ActionNames(form.menuBar()->actions()), ExpectedChildren(""));
    ASSERT_NE(form.mnuTextBoxMenu, nullptr);
    // The menu and the action that opens it carry the same object name; the type given to the
    // search decides which one is found.
    EXPECT_EQ(form.findChild<QMenu*>("mnuTextBoxMenu"), form.mnuTextBoxMenu);
    EXPECT_FALSE(form.menuBar()->actions().contains(form.mnuTextBoxMenu->menuAction()));
}

// Qt passes a window's font down to its children, so the bold form font would reach the menu bar
// unless the bar had a font of its own.
TEST(FormMain, CaptionAndFormFont) {
    FormMain form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillmark v1.0.0 Beta 2"));
    EXPECT_EQ(form.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(form.font().pointSize(), 12);
    EXPECT_TRUE(form.font().bold());
    // The menu bar keeps the desktop's font.
    EXPECT_FALSE(form.menuBar()->font().bold());
}

TEST(FormMain, StatusBarHasItsFourPanelsAtTheirDesignWidths) {
    FormMain form;
    // Wide enough for all the panels at full width: their design widths add up to 17060 twips,
    // about 1137 pixels at 96 dpi.
    form.resize(1500, 900);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    StatusBar* bar = form.StatusPanels();
    ASSERT_EQ(form.statusBar(), bar);
    // The fifth, the caret's line and column, is an addition at the right of the designed four.
    const char* texts[] = {"", "INS", "NUM", "CAPS", ""};
    // Widths in twips, 1440 to the inch. At 96 dpi a twip is 1/15 pixel, so 1440 becomes 96 pixels
    // and 2160 becomes 144.
    const int widths[] = {10580, 1440, 1440, 1440, 2160};
    // Panels are numbered from 1 and the arrays from 0, hence the i - 1. Both arrays need an entry
    // for each panel up to PanelCount.
    for (int i = 1; i <= StatusBar::PanelCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(bar->Panel(i), nullptr);
        EXPECT_EQ(bar->Panel(i)->text().toStdString(), texts[i - 1]);
        EXPECT_EQ(bar->Panel(i)->width(), TwipsToPixels(widths[i - 1], bar->logicalDpiX()));
    }
    // A number on either side of the valid range gives null rather than the nearest panel.
    EXPECT_EQ(bar->Panel(0), nullptr);
    EXPECT_EQ(bar->Panel(6), nullptr);
    EXPECT_EQ(bar->height(), TwipsToPixels(375, bar->logicalDpiY()));
}

TEST(FormMain, LampPanelsFollowTheKeyboardAndInsertToggles) {
    FormMain form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    StatusBar* bar = form.StatusPanels();

    // Offscreen there is no keyboard to ask: an unknown lamp shows as off.
    EXPECT_TRUE(bar->Panel(2)->isEnabled());
    EXPECT_FALSE(bar->Panel(3)->isEnabled());
    EXPECT_FALSE(bar->Panel(4)->isEnabled());

    // The first lamp belongs to CAPS in panel 4 and the second to NUM in panel 3, the reverse of
    // the panels' order.
    platform::LockKeyLamps lamps{platform::KeyLamp::On, platform::KeyLamp::Off};
    // The source reads the local variable by reference, so assigning to it later is like pressing
    // a lock key. Setting a source also updates the panels at once: the next two checks do not
    // wait for a poll.
    bar->SetLampSource([&] { return lamps; });
    EXPECT_FALSE(bar->Panel(3)->isEnabled());
    EXPECT_TRUE(bar->Panel(4)->isEnabled());
    lamps = {platform::KeyLamp::Off, platform::KeyLamp::On};
    // The lamps are polled as well: the next poll shows the change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->Panel(3)->isEnabled(); }, 2000));
    EXPECT_FALSE(bar->Panel(4)->isEnabled());

    // Insert switches the script box between inserting and typing over, and INS shows the box's mode.
    QtScriptView& box = form.EditorWidget()->RTB();
    // Qt gives no focus to a disabled widget, and the editor starts disabled, so it has to be
    // enabled before setFocus.
    form.EditorWidget()->syntax().SetEnabled(true);
    box.SetText("abc");
    QApplication::setActiveWindow(&form);
    box.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
    // The key is sent to the window, not to the box, so it takes the route of a real key press:
    // shortcuts first, then the widget with the focus.
    QTest::keyClick(form.windowHandle(), Qt::Key_Insert);
    EXPECT_TRUE(box.OverwriteMode());
    EXPECT_FALSE(bar->InsertMode());
    EXPECT_FALSE(bar->Panel(2)->isEnabled());
    QTest::keyClick(form.windowHandle(), Qt::Key_X);
    // The caret starts at 0, so typing over turns "abc" into "xbc" and leaves the caret at 1. Back
    // in insert mode, the y goes in there and gives "xybc".
    EXPECT_EQ(box.Text(), "xbc");
    QTest::keyClick(form.windowHandle(), Qt::Key_Insert);
    EXPECT_FALSE(box.OverwriteMode());
    EXPECT_TRUE(bar->InsertMode());
    EXPECT_TRUE(bar->Panel(2)->isEnabled());
    QTest::keyClick(form.windowHandle(), Qt::Key_Y);
    EXPECT_EQ(box.Text(), "xybc");
}

TEST(FormMain, StartUpWithoutArgumentLeavesAnEmptyDisabledEditor) {
    FormMain form;
    int opens = 0;
    // Replaces the opening of the command-line file with a counter, so the test sees whether Load
    // asked for one at all.
    form.OpenCommandLineFile = [&](const std::string&, const std::string&) { ++opens; };
    form.Load();
    EXPECT_FALSE(form.EditorWidget()->syntax().Enabled());
    EXPECT_TRUE(form.StatusPanels()->Panel(1)->text().isEmpty());
    EXPECT_EQ(opens, 0);
    // Comparing as QFileInfo asks whether both name the same file, so a different spelling of the
    // path does not matter.
    EXPECT_EQ(QFileInfo(QString::fromStdString(AppExePath())),
              QFileInfo(QCoreApplication::applicationFilePath()));
}

TEST(FormMain, TheEditorCarriesItsTwoPopupsHiddenAndPluggedIn) {
    FormMain form;
    form.Load();
    POLSyntaxWidget* editor = form.EditorWidget();
    EXPECT_EQ(form.Popups().AutoComplete().parentWidget(), editor);
    EXPECT_EQ(form.Popups().CompleteFunction().parentWidget(), editor);
    EXPECT_FALSE(form.Popups().AutoComplete().isVisible());
    EXPECT_FALSE(form.Popups().CompleteFunction().isVisible());
    // The editor is plugged into the popup object inside the widget, not the widget itself, so the
    // addresses compared are those of that inner object.
    EXPECT_EQ(editor->syntax().AutoComplete(), &form.Popups().AutoComplete().popup());
    // The argument tip plugged in asks the catalogue's first, then the script's world.
    EXPECT_EQ(editor->syntax().CompleteFunction(), &form.ScriptNames().Assist().Tip());
}

// The spaces in the path must not split it: one call arrives with the complete text. The second
// argument stays empty, as start-up passes no separate file name.
TEST(FormMain, StartUpHandsTheWholeTailToTheStoreAsOnePath) {
    FormMain form;
    std::vector<std::pair<std::string, std::string>> opened;
    form.OpenCommandLineFile = [&](const std::string& path, const std::string& name) {
        opened.emplace_back(path, name);
    };
    form.SetCommandLine("/some/folder/my scripts/x.src");
    form.Load();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "/some/folder/my scripts/x.src");
    EXPECT_EQ(opened[0].second, "");
    // Nothing was shown, so the editor is still disabled.
    EXPECT_FALSE(form.EditorWidget()->syntax().Enabled());
}

TEST(FormMain, AFailedOpenDoesNotStopStartUp) {
    FormMain form;
    // Throws as an unreadable file might. Load has to contain the exception, because letting it
    // out would end the program before the window is usable.
    form.OpenCommandLineFile = [](const std::string&, const std::string&) {
        throw std::runtime_error("unreadable");
    };
    form.SetCommandLine("/nowhere/x.src");
    EXPECT_NO_THROW(form.Load());
    EXPECT_FALSE(form.EditorWidget()->syntax().Enabled());
}

TEST(FormMain, EditorAndTabStripGrowWithTheWindowFromTheirDesignPlaces) {
    FormMain form;
    POLSyntaxWidget* editor = form.EditorWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(form.findChild<POLSyntaxWidget*>(), editor);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const double dx = editor->logicalDpiX();
    const double dy = editor->logicalDpiY();
    // Design places are kept in twips and converted with the dpi of their own axis. At 96 dpi the
    // editor's left edge of 2640 becomes 176 pixels and its width of 12375 becomes 825.
    auto px = [](int twips, double dpi) { return TwipsToPixels(twips, dpi); };
    const QRect editorDesign(px(2640, dx), px(1080, dy), px(12375, dx), px(8895, dy));
    const QRect tabDesign(px(2640, dx), px(600, dy), px(12375, dx), px(495, dy));
    // The central area must have exactly its design size here, since the growth checked below is
    // measured from it.
    EXPECT_EQ(form.centralWidget()->size(), QSize(px(15240, dx), px(10005, dy)));
    EXPECT_EQ(editor->geometry(), editorDesign);
    EXPECT_EQ(form.TabStripWidget()->geometry(), tabDesign);

    form.resize(form.size() + QSize(200, 100));
    // The layout may follow the resize only after some events, so the test waits for it. The same
    // comparison is then repeated with EXPECT_EQ, which prints both rectangles when it fails.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return editor->geometry() == editorDesign.adjusted(0, 0, 200, 100); }, 2000));
    EXPECT_EQ(editor->geometry(), editorDesign.adjusted(0, 0, 200, 100));
    // The strip takes the extra 200 pixels of width but none of the 100 in height; those go to the
    // editor alone.
    EXPECT_EQ(form.TabStripWidget()->geometry(), tabDesign.adjusted(0, 0, 200, 0));

    form.Load();
    EXPECT_FALSE(editor->syntax().Enabled());
}

// Counts its shut-downs; a failing step in front must not keep the count from running.
class CountingFormMain : public FormMain {
public:
    // Goes up once for each complete run of the shut-down steps, so 2 would mean that closing
    // again had repeated them.
    int shutDowns = 0;

protected:
    // Keeps the window's own steps in front and adds two. The throwing one stands directly before
    // the counting one, so the count moves only if each step is guarded by itself and not the list
    // as a whole.
    std::vector<GuardedStep> ShutDownSteps() override {
        std::vector<GuardedStep> steps = FormMain::ShutDownSteps();
        steps.push_back({"fail", [] { throw std::runtime_error("component missing"); }});
        steps.push_back({"count", [this] { ++shutDowns; }});
        return steps;
    }
};

TEST(FormMain, ExitAndTheCloseBoxRunTheSameShutDownOnce) {
    CountingFormMain byMenu;
    byMenu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&byMenu));
    byMenu.mnuFileExit->trigger();
    EXPECT_FALSE(byMenu.isVisible());
    EXPECT_EQ(byMenu.shutDowns, 1);
    // The window is already closed, and closing it again must leave the count at 1.
    byMenu.close();
    EXPECT_EQ(byMenu.shutDowns, 1);

    CountingFormMain byCloseBox;
    byCloseBox.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&byCloseBox));
    // Closes through the platform window, the way the title bar's close box does, and not through
    // the widget's own close.
    byCloseBox.windowHandle()->close();
    EXPECT_FALSE(byCloseBox.isVisible());
    EXPECT_EQ(byCloseBox.shutDowns, 1);
}

TEST(FormMain, CtrlEAndCtrlQExit) {
    // Ctrl+E is the shortcut shown in the menu; Ctrl+Q works beside it without appearing in the
    // table. Each key needs a fresh window because the one before has been closed.
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_Q}) {
        CountingFormMain form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Window shortcuts fire only in the active window, so it is activated before the key is
        // sent.
        QApplication::setActiveWindow(&form);
        QTest::keyClick(form.windowHandle(), key, Qt::ControlModifier);
        EXPECT_FALSE(form.isVisible()) << key;
        EXPECT_EQ(form.shutDowns, 1) << key;
    }
}

TEST(FormMain, TheFilePanelStartsInTheLastFolderAndOpensWhatIsDoubleClicked) {
    test::TempDir dir;
    test::WriteBytes(dir / "start.src", "program start()\r\nendprogram\r\n");
    // The recent files it opens go to the test's folder, not beside the program.
    FormMain form(DocumentUi{nullptr, nullptr, nullptr, dir / "Quillmark.ini"});
    // The folder comes back with spaces around it, as a padded settings field may hold it; the
    // panel must open the trimmed path.
    form.ReadLastDir = [&] { return "  " + dir.path().string() + "  "; };
    std::vector<std::string> stored;
    // Collects each folder handed over for saving, so the last check can tell one store from
    // several.
    form.StoreLastDir = [&](const std::string& folder) { stored.push_back(folder); };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Load();

    FileBrowserWidget* panel = form.FilePanel();
    ASSERT_NE(panel, nullptr);
    // The design place in twips: at 96 dpi the panel stands at 8, 40 and measures 161 by 625
    // pixels.
    EXPECT_EQ(panel->geometry(),
              QRect(TwipsToPixels(120, panel->logicalDpiX()), TwipsToPixels(600, panel->logicalDpiY()),
                    TwipsToPixels(2415, panel->logicalDpiX()), TwipsToPixels(9375, panel->logicalDpiY())));
    EXPECT_EQ(panel->Browser().GetDir(), dir.path().string());
    QListWidget* list = panel->ListView();
    ASSERT_EQ(list->count(), 1);

    // Goes through the same double click twice, to show that opening a file already open adds no
    // second document.
    for (int twice = 0; twice < 2; ++twice) {
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        // A real double click starts with a single click, which selects the row, so both are sent.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // The second double click re-selects the open document.
    ASSERT_EQ(form.Store().max(), 1);
    // Documents are numbered from 1, so with max() at 1 the only one is Files(1).
    EXPECT_EQ(form.Store().Files(1).Path, dir / "start.src");
    EXPECT_EQ(form.Store().Files(1).FileName, "start.src");
    EXPECT_EQ(form.StatusPanels()->Panel(1)->text().toStdString(), dir / "start.src");
    EXPECT_TRUE(form.EditorWidget()->syntax().Enabled());

    form.close();
    // Exactly one entry: closing stores the folder once, without the spaces it was read with.
    EXPECT_EQ(stored, std::vector<std::string>{dir.path().string()});
}

// A press, a move with the button held and a release, as the pointer drags.
void Drag(QWidget* w, int dx) {
    // The handle moves with the pointer: every position is taken before the first event.
    const QPointF from(w->width() / 2.0, w->height() / 2.0), to = from + QPointF(dx, 0);
    // Screen positions stay valid while the handle moves; local ones do not, because they are
    // relative to the handle.
    const QPointF globalFrom = w->mapToGlobal(from), globalTo = w->mapToGlobal(to);
    QMouseEvent press(QEvent::MouseButtonPress, from, globalFrom, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    // A move is caused by no button, so that argument is NoButton, while the held left button is
    // given in the set of pressed buttons.
    QMouseEvent move(QEvent::MouseMove, to, globalTo, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &move);
    // The handle may have moved by now, so the local position is worked out anew from the same
    // screen point. Using the old one would make the release disagree with where the pointer is.
    QMouseEvent release(QEvent::MouseButtonRelease, w->mapFromGlobal(globalTo), globalTo, Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

TEST(FormMain, TheUserDragsTheFilePanelWiderAndTheWidthIsKeptForTheNextStart) {
    test::TempDir dir;
    // Both windows share this settings file, which is how the width gets from the first to the
    // second.
    const DocumentUi ui{nullptr, nullptr, nullptr, dir / "Quillmark.ini"};
    int wider = 0;
    {
        // The inner block destroys the first window before the second is made, like ending the
        // program and starting it again.
        FormMain form(ui);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* handle = form.findChild<QWidget*>(QStringLiteral("FilePanelHandle"));
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->cursor().shape(), Qt::SplitHCursor);
        FileBrowserWidget* panel = form.FilePanel();
        const QRect editorBefore = form.EditorWidget()->geometry();
        const int design = panel->width();
        Drag(handle, 120);
        wider = panel->width();
        // The panel follows the pointer pixel by pixel: at 96 dpi, 161 pixels plus 120 gives 281.
        EXPECT_EQ(wider, design + 120);
        // The margin around the list stays the same while the panel grows. At 96 dpi it is 161 -
        // 145 = 16 pixels, so a panel of 281 holds a list of 265.
        EXPECT_EQ(panel->ListView()->width(), panel->width() - (design - TwipsToPixels(2175, 96.0)));
        // The script gives up what the panel takes, and its right edge stays.
        EXPECT_EQ(form.EditorWidget()->x(), editorBefore.x() + 120);
        EXPECT_EQ(form.EditorWidget()->geometry().right(), editorBefore.right());
        EXPECT_GT(handle->x(), panel->geometry().right());
        // Never narrower than designed.
        Drag(handle, -1000);
        // Dragging 1000 pixels to the left stops at the design width.
        EXPECT_EQ(panel->width(), design);
        // Widened again so that the width left for the next start is not the design width;
        // otherwise a window that ignored the saved value would pass as well.
        Drag(handle, 120);
    }
    FormMain again(ui);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.FilePanel()->width(), wider);
}

TEST(FormMain, AGoneLastFolderLeavesThePanelOnItsFirstDrive) {
    FormMain form;
    // Taken before Load, so it is the folder the panel chose for itself.
    const std::string start = form.FilePanel()->Browser().GetDir();
    form.ReadLastDir = [] { return std::string("/no/such/folder/anywhere"); };
    int opened = 0;
    form.OpenCommandLineFile = [&](const std::string&, const std::string&) { ++opened; };
    // Opening this file serves as the later start-up step: the hook only counts, so the path need
    // not exist.
    form.SetCommandLine("/x.src");
    form.Load();
    EXPECT_EQ(form.FilePanel()->Browser().GetDir(), start);
    // Start-up went on past the failed step.
    EXPECT_EQ(opened, 1);
}

TEST(FormMain, TheColouringChoiceSwitchesTheEditorAndIsKeptForTheNextStart) {
    test::TempDir dir;
    const DocumentUi ui{nullptr, nullptr, nullptr, dir / "Quillmark.ini"};
    {
        // Three windows follow one another on the same settings file: the first switches the
        // choice on, the second finds it on and switches it off, the third finds it off.
        FormMain form(ui);
        QAction* item = form.findChild<QAction*>(QStringLiteral("mnuOptionsCompilerColouring"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("Colouring as the compiler reads it"));
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked()) << "a first start colours as before";
        EXPECT_EQ(form.EditorWidget()->syntax().Colouring(), POLSyntax::ColouringMode::Classic);
        // Checking the item is enough to switch the editor: the mode has changed by the next line,
        // with no event loop in between.
        item->setChecked(true);
        EXPECT_EQ(form.EditorWidget()->syntax().Colouring(), POLSyntax::ColouringMode::Compiler);
    }
    {
        FormMain again(ui);
        QAction* item = again.findChild<QAction*>(QStringLiteral("mnuOptionsCompilerColouring"));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isChecked());
        EXPECT_EQ(again.EditorWidget()->syntax().Colouring(), POLSyntax::ColouringMode::Compiler);
        // Switching off has to be saved as well. If only the checked state were written, the third
        // window would still read the earlier choice and start in Compiler mode.
        item->setChecked(false);
    }
    FormMain last(ui);
    EXPECT_EQ(last.EditorWidget()->syntax().Colouring(), POLSyntax::ColouringMode::Classic);
}

} // namespace
} // namespace qm
