// The document commands wired into the main window: menus, tab labels, status panel, title, the real disk.
#include "mainwindow/DocumentCommands.h"

#include "../../documents/DocumentFakes.h"
#include "../../qt/WidgetTestSupport.h"
#include "../ScriptedPrompts.h"
#include "documents/FileManagment.h"
#include "documents/qt/DisplayName.h"
#include "documents/qt/FileBrowserWidget.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/Rtf.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/ExportCommand.h"
#include "mainwindow/ScriptExport.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

using Answer = DocumentPrompts::Answer;
using test::ScriptedPrompts;
using test::TypeToFocus;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* Product = "Quillmark v1.0.0 Beta 2";

class DocumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        form = MakeForm();
        form->Load();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Scripted questions, the real disk, and the window's settings in the test's folder.
    DocumentUi Ui() { return DocumentUi{&dialogs, &prompts, nullptr, Path("Quillmark.ini")}; }

    std::unique_ptr<FormMain> MakeForm() {
        auto f = std::make_unique<FormMain>(Ui());
        // Export reads the settings from here, not from beside the test program.
        f->Documents().configPath = Path("Config.cfg");
        f->Documents().functionsPath = Path("Functions.lst");
        return f;
    }

    // The name's bytes as they are: a name need not be UTF-8.
    std::string Path(const std::string& name) const {
        return QDir::toNativeSeparators(dir.path()).toStdString() + char(QDir::separator().unicode()) + name;
    }
    std::string Make(const std::string& name, const std::string& bytes) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void Open(const std::string& path) {
        dialogs.paths.push_back(path);
        form->mnuFileOpen->trigger();
    }
    void New() {
        dialogs.prompts.push_back(std::nullopt);
        form->mnuFileNew->trigger();
    }
    // Opens name.src holding `bytes` and leaves the caret at its end.
    std::string OpenNew(const std::string& name, const std::string& bytes) {
        const std::string path = Make(name, bytes);
        Open(path);
        return path;
    }

    QtScriptView& Box() { return form->EditorWidget()->RTB(); }
    POLSyntax& Editor() { return form->EditorWidget()->syntax(); }
    MultiTab& Tabs() { return form->TabStripWidget()->Model(); }
    FileManagment& Store() { return form->Store(); }
    std::string Panel1() { return form->StatusPanels()->Panel(1)->text().toStdString(); }
    std::string Title() { return form->windowTitle().toStdString(); }
    std::vector<std::string> Captions() { return Tabs().Captions(); }
    // What the store holds for a document, as text.
    std::string StoredText(std::int32_t pos) { return ReadRtf(Store().LoadFile(pos)).text; }

    void Type(const char* text) { QTest::keyClicks(&Box(), text); }
    void ClickTab(int label) { QTest::mouseClick(form->TabStripWidget()->Label(label), Qt::LeftButton); }
    // The platform's order: the click first, then the double click.
    void DoubleClickTab(int label) {
        ClickTab(label);
        QTest::mouseDClick(form->TabStripWidget()->Label(label), Qt::LeftButton);
    }

    void ExpectNoDocument() {
        EXPECT_FALSE(Editor().Enabled());
        EXPECT_EQ(Box().Text(), "");
        EXPECT_EQ(Tabs().GetTab(), 0);
        EXPECT_EQ(Store().max(), 0);
        EXPECT_EQ(Panel1(), "");
        EXPECT_EQ(Title(), Product);
        for (int i = 0; i < MultiTab::LabelCount; ++i) {
            EXPECT_FALSE(Tabs().Tabs(i).Enabled) << i;
            EXPECT_EQ(Tabs().Tabs(i).BackColour, MultiTab::ButtonFace) << i;
        }
    }

    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    ScriptedPrompts prompts;
    std::unique_ptr<FormMain> form;
};

TEST_F(DocumentCommandsTest, StartsWithNoDocument) {
    ExpectNoDocument();
    // With no document the document commands do nothing and ask nothing.
    form->mnuFileSave->trigger();
    form->mnuFileSaveAs->trigger();
    form->mnuFileDelete->trigger();
    form->mnuFileExportHtml->trigger();
    form->mnuFileExportRtf->trigger();
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(prompts.exportDialogs.empty());
    EXPECT_TRUE(prompts.errors.empty());
    ExpectNoDocument();
}

TEST_F(DocumentCommandsTest, OpenShowsTheFileColouredWithTheCaretAtTheEnd) {
    const std::string path = OpenNew("a.src", "if x\n  y := 1;\nendif\n");
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "open");

    EXPECT_TRUE(Editor().Enabled());
    EXPECT_EQ(Box().Text(), "if x\r\n  y := 1;\r\nendif\r\n");
    EXPECT_EQ(Box().SelStart(), Box().TextLength());
    const Colour reserved = Editor().vocab().RGB_RESERVED;
    EXPECT_EQ(Box().ColorRange(0, 2), (std::vector<Colour>{reserved, reserved}));
    EXPECT_EQ(Box().ColorRange(17, 5), std::vector<Colour>(5, reserved)); // endif
    EXPECT_EQ(Box().ColorRange(3, 1), std::vector<Colour>{Editor().vocab().RGB_NORMAL});
    // The editor holds the shown document; the store keeps no second copy and
    // writes the coloured form only when asked for it.
    EXPECT_EQ(Store().Files(1).Content, "");
    EXPECT_EQ(Store().LoadFile(1), Editor().GetRTFtext());

    EXPECT_EQ(Store().max(), 1);
    EXPECT_EQ(Tabs().GetTab(), 1);
    EXPECT_EQ(Tabs().Tabs(0).Caption, "a.src");
    EXPECT_EQ(Tabs().Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(form->TabStripWidget()->Label(0)->text(), "a.src");
    EXPECT_EQ(Panel1(), path);
    EXPECT_EQ(Title(), std::string(Product) + " - a.src");

    // Neither the load nor the painting of the colours counts as an edit, nor
    // what follows them on the event loop: queued events and the scroll ticks.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    Editor().OnTimer();
    Editor().OnTimer();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Store().Changed(1));
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src"});
}

TEST_F(DocumentCommandsTest, ClickingATabStoresTheOutgoingEditsAndShowsTheOther) {
    const std::string a = OpenNew("a.src", "alpha\n");
    const std::string b = OpenNew("b.src", "beta\nendif\n");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src"}));
    EXPECT_EQ(Tabs().GetTab(), 2);
    Type("zz");
    ASSERT_EQ(Box().Text(), "beta\r\nendif\r\nzz");

    ClickTab(0);
    EXPECT_EQ(Tabs().GetTab(), 1);
    EXPECT_EQ(Box().Text(), "alpha\r\n");
    EXPECT_EQ(Box().SelStart(), 7); // where a.src was left: at the end, as opening put it
    EXPECT_EQ(Panel1(), a);
    EXPECT_EQ(StoredText(2), "beta\r\nendif\r\nzz");
    EXPECT_EQ(ReadAll(b), "beta\nendif\n"); // switching never writes

    ClickTab(1);
    EXPECT_EQ(Box().Text(), "beta\r\nendif\r\nzz");
    EXPECT_EQ(Panel1(), b);
    // The stored RTF carried the colours back, and typing goes on colouring.
    EXPECT_EQ(Box().ColorRange(6, 5), std::vector<Colour>(5, Editor().vocab().RGB_RESERVED));
    QTest::keyClick(&Box(), Qt::Key_End, Qt::ControlModifier);
    Type(" if");
    EXPECT_EQ(Box().ColorRange(Box().TextLength() - 2, 2),
              std::vector<Colour>(2, Editor().vocab().RGB_RESERVED));
}

std::string ManyLines(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += "x := " + std::to_string(i) + ";\n";
    return out;
}

TEST_F(DocumentCommandsTest, CtrlPageKeysKeepEachDocumentsCaretSelectionAndScroll) {
    OpenNew("a.src", ManyLines(1000));
    OpenNew("b.src", ManyLines(1000));
    ClickTab(0);
    Box().setFocus();
    // Where the user went: a selection on line 501, the view scrolled down to it.
    Box().SetSelStart(Box().PositionOfLine(500) + 1);
    Box().SetSelLength(3);
    Box().verticalScrollBar()->setValue(480);
    QCoreApplication::processEvents();
    TypeToFocus(Qt::Key_PageDown, QString(), Qt::ControlModifier);
    ASSERT_EQ(Tabs().GetTab(), 2);
    TypeToFocus(Qt::Key_PageUp, QString(), Qt::ControlModifier);
    ASSERT_EQ(Tabs().GetTab(), 1);
    EXPECT_EQ(Box().SelStart(), Box().PositionOfLine(500) + 1);
    EXPECT_EQ(Box().SelLength(), 3);
    EXPECT_EQ(Box().verticalScrollBar()->value(), 480);
    // The gutter's numbers stand level with the lines.
    EXPECT_EQ(form->EditorWidget()->TextLines().FirstVisibleLine(), 480);
    // Typing goes on at the caret, replacing the selection.
    TypeToFocus(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(Box().TextRange(Box().PositionOfLine(500), 3), "xz ");
}

TEST_F(DocumentCommandsTest, CtrlZBackToTheSavedTextClearsTheMarkAndCtrlYSetsIt) {
    OpenNew("a.src", "alpha\n");
    Box().setFocus();
    TypeToFocus(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(Captions()[0], "a.src*");
    TypeToFocus(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
    EXPECT_EQ(Box().Text(), "alpha\r\n");
    EXPECT_EQ(Captions()[0], "a.src");
    EXPECT_EQ(Title().back(), 'c');
    TypeToFocus(Qt::Key_Y, QStringLiteral("\x19"), Qt::ControlModifier);
    EXPECT_EQ(Captions()[0], "a.src*");
    EXPECT_EQ(Title().back(), '*');
    // Saved: the save is the new point; undo leaves it, redo comes back.
    form->mnuFileSave->trigger();
    EXPECT_EQ(Captions()[0], "a.src");
    TypeToFocus(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
    EXPECT_EQ(Captions()[0], "a.src*");
    TypeToFocus(Qt::Key_Y, QStringLiteral("\x19"), Qt::ControlModifier);
    EXPECT_EQ(Captions()[0], "a.src");
}

TEST_F(DocumentCommandsTest, TheCommandLineFileOpensAtStartUp) {
    const std::string path = Make("my scripts.src", "while y\nendwhile\n");
    FormMain started(Ui());
    started.SetCommandLine(path);
    started.Load();
    EXPECT_TRUE(started.EditorWidget()->syntax().Enabled());
    EXPECT_EQ(started.EditorWidget()->RTB().Text(), "while y\r\nendwhile\r\n");
    EXPECT_EQ(started.TabStripWidget()->Model().Captions(), std::vector<std::string>{"my scripts.src"});
    EXPECT_EQ(started.StatusPanels()->Panel(1)->text().toStdString(), path);
    EXPECT_EQ(started.EditorWidget()->RTB().ColorRange(0, 5),
              std::vector<Colour>(5, started.EditorWidget()->syntax().vocab().RGB_RESERVED));
    EXPECT_TRUE(dialogs.calls.empty());

    // One that cannot be read says why in status panel 1, with no message box
    // before the window is shown, and leaves the window without a document.
    FormMain failed(Ui());
    const std::string bad = Make("plain.txt", "") + "/x.src";
    failed.SetCommandLine(bad);
    failed.Load();
    EXPECT_TRUE(prompts.errors.empty());
    const std::string panel = failed.StatusPanels()->Panel(1)->text().toStdString();
    EXPECT_EQ(panel.rfind("Cannot ", 0), 0u) << panel;
    EXPECT_NE(panel.find(bad), std::string::npos) << panel;
    EXPECT_FALSE(failed.EditorWidget()->syntax().Enabled());
    EXPECT_EQ(failed.Store().max(), 0);
    // Later failures are messages again.
    failed.Documents().OpenPath(bad, "");
    EXPECT_EQ(prompts.errors.size(), 1u);

    // The files the platform found on the command line open each in order.
    const std::string a = Make("a.src", "alpha\n"), b = Make("b.src", "beta\n");
    FormMain several(Ui());
    several.SetCommandLine(a + " " + b);
    several.SetCommandLineFiles({a, b});
    several.Load();
    EXPECT_EQ(several.TabStripWidget()->Model().Captions(), (std::vector<std::string>{"a.src", "b.src"}));
    EXPECT_EQ(several.StatusPanels()->Panel(1)->text().toStdString(), b);
}

TEST_F(DocumentCommandsTest, ClosingTheWindowAsksForEachChangedDocument) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("A");
    OpenNew("b.src", "beta\n");
    const std::string c = OpenNew("c.src", "gamma\n");
    Type("C");
    ClickTab(1); // c's edits wait in the store, b is shown unchanged

    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"a.src"});
    EXPECT_EQ(Store().max(), 3);

    // Discarding one and cancelling at the next still keeps the window.
    prompts.asked.clear();
    prompts.answers = {Answer::Discard, Answer::Cancel};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{"a.src", "c.src"}));

    // Saving writes documents that are not shown from what the store holds.
    prompts.asked.clear();
    prompts.answers = {Answer::Save, Answer::Save};
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{"a.src", "c.src"}));
    EXPECT_EQ(ReadAll(a), "alpha\nA");
    EXPECT_EQ(ReadAll(c), "gamma\nC");
}

TEST_F(DocumentCommandsTest, ClosingTheWindowWithNothingChangedAsksNothing) {
    OpenNew("a.src", "alpha\n");
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(DocumentCommandsTest, TabsPageBySixAndAClickOnAnyPageShowsItsDocument) {
    std::vector<std::string> paths;
    for (int i = 0; i < 7; ++i)
        paths.push_back(OpenNew("f" + std::to_string(i) + ".src", "text " + std::to_string(i)));
    MultiTabWidget& strip = *form->TabStripWidget();
    EXPECT_EQ(strip.ScrollBar()->maximum(), 1);
    EXPECT_EQ(strip.ScrollBar()->value(), 1);
    EXPECT_EQ(strip.Label(0)->text(), "f6.src");
    EXPECT_EQ(Tabs().Tabs(0).BackColour, MultiTab::Magenta);

    strip.ScrollBar()->setValue(0);
    EXPECT_EQ(strip.Label(2)->text(), "f2.src");
    EXPECT_EQ(Tabs().GetTab(), 7);
    // The first edit marks the document without turning the strip's page.
    Type("!");
    EXPECT_EQ(strip.ScrollBar()->value(), 0);
    EXPECT_EQ(Tabs().Captions()[6], "f6.src*");
    ClickTab(2);
    EXPECT_EQ(Tabs().GetTab(), 3);
    EXPECT_EQ(Box().Text(), "text 2");
    EXPECT_EQ(Panel1(), paths[2]);
    EXPECT_EQ(StoredText(7), "text 6!");
}

TEST_F(DocumentCommandsTest, EditCommandsWorkOnTheEditor) {
    New();
    Type("abc");
    form->mnuEditSelectAll->trigger();
    EXPECT_EQ(Box().SelStart(), 0);
    EXPECT_EQ(Box().SelLength(), 3);
    form->mnuEditCut->trigger();
    EXPECT_EQ(Box().Text(), "");
    form->mnuEditPaste->trigger();
    form->mnuEditPaste->trigger();
    EXPECT_EQ(Box().Text(), "abcabc");
    form->mnuEditSelectAll->trigger();
    form->mnuEditCopy->trigger();
    form->mnuEditDelete->trigger();
    EXPECT_EQ(Box().Text(), "");
    form->mnuEditPaste->trigger();
    EXPECT_EQ(Box().Text(), "abcabc");
    form->mnuEditUndo->trigger();
    EXPECT_EQ(Box().Text(), "");
    form->mnuEditRedo->trigger();
    EXPECT_EQ(Box().Text(), "abcabc");
    // The keys do the same in the box: Ctrl+Z, then Ctrl+Y or Ctrl+Shift+Z.
    for (const Qt::KeyboardModifiers redo :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        QTest::keyClick(&Box(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Box().Text(), "");
        QTest::keyClick(&Box(), redo == Qt::ControlModifier ? Qt::Key_Y : Qt::Key_Z, redo);
        EXPECT_EQ(Box().Text(), "abcabc");
    }
}

TEST_F(DocumentCommandsTest, TheFifthPanelShowsTheCaretsLineAndColumn) {
    QLabel* panel = form->StatusPanels()->Panel(5);
    EXPECT_EQ(panel->text(), "");
    OpenNew("a.src", "if a\n\tb\n");
    EXPECT_EQ(panel->text(), "Ln 3, Col 1"); // the caret at the end
    QTest::keyClick(&Box(), Qt::Key_Up);
    QTest::keyClick(&Box(), Qt::Key_End);
    EXPECT_EQ(panel->text(), "Ln 2, Col 6"); // a tab reaches column 5
    Type("c");
    EXPECT_EQ(panel->text(), "Ln 2, Col 7");
    prompts.answers.push_back(Answer::Discard);
    form->mnuFileDelete->trigger();
    EXPECT_EQ(panel->text(), "");
}

TEST_F(DocumentCommandsTest, WithNoDocumentTheDocumentCommandsAreDisabledAndDoNothing) {
    QAction* const needADocument[] = {
        form->mnuFileSave,
        form->mnuFileSaveAs,
        form->mnuFileExportHtml,
        form->mnuFileExportRtf,
        form->mnuFileDelete,
        form->mnuEditCopy,
        form->mnuEditCut,
        form->mnuEditPaste,
        form->mnuEditDelete,
        form->mnuEditSelectAll,
        form->mnuEditUndo,
        form->mnuEditRedo,
        form->mnuSearchFind,
        form->mnuSearchReplace,
        form->mnuCompileThis,
        form->mnuTextBoxMenuCut,
        form->mnuTextBoxMenuCopy,
        form->mnuTextBoxMenuPaste,
        form->mnuTextBoxMenuAddFunction,
    };
    const auto expectEnabled = [&](bool on) {
        for (QAction* item : needADocument)
            EXPECT_EQ(item->isEnabled(), on) << item->objectName().toStdString();
        // These need no document.
        EXPECT_TRUE(form->mnuFileNew->isEnabled());
        EXPECT_TRUE(form->mnuFileOpen->isEnabled());
        EXPECT_TRUE(form->mnuCompileAll->isEnabled());
    };
    expectEnabled(false);
    // Reached another way (a toolbar button, say), a command still does nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    form->Documents().EditPaste();
    form->Documents().EditSelectAll();
    form->Documents().EditCut();
    ExpectNoDocument();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));

    OpenNew("a.src", "alpha\n");
    expectEnabled(true);
    form->mnuFileDelete->trigger();
    expectEnabled(false);
    New();
    expectEnabled(true);
}

TEST_F(DocumentCommandsTest, CloseKeysAndAMiddleClickCloseTheDocument) {
    EXPECT_EQ(form->mnuFileDelete->statusTip(), QStringLiteral("Close the current document"));
    OpenNew("a.src", "alpha\n");
    OpenNew("b.src", "beta\n");
    OpenNew("c.src", "gamma\n");
    QTest::keyClick(&Box(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src"}));
    Type("x"); // changed: the key takes the closing command's path, question included
    QTest::keyClick(&Box(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"b.src"});
    EXPECT_EQ(Store().max(), 2);
    // A middle click closes the tab it is on, shown or not.
    ClickTab(1);
    QTest::mouseClick(form->TabStripWidget()->Label(0), Qt::MiddleButton);
    EXPECT_EQ(Captions(), std::vector<std::string>{"b.src*"});
}

TEST_F(DocumentCommandsTest, CtrlTabAndCtrlPageKeysSwitchDocuments) {
    for (int i = 0; i < 7; ++i)
        OpenNew("f" + std::to_string(i) + ".src", "text " + std::to_string(i));
    MultiTabWidget& strip = *form->TabStripWidget();
    QTest::keyClick(&Box(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Tabs().GetTab(), 1);
    EXPECT_EQ(strip.ScrollBar()->value(), 0);
    EXPECT_EQ(Box().Text(), "text 0"); // no tab typed
    QTest::keyClick(&Box(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Tabs().GetTab(), 2);
    QTest::keyClick(&Box(), Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(&Box(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Tabs().GetTab(), 7);
    EXPECT_EQ(strip.ScrollBar()->value(), 1);
    EXPECT_EQ(strip.Label(0)->text(), "f6.src");
    EXPECT_EQ(Panel1(), Path("f6.src"));
}

TEST_F(DocumentCommandsTest, TabsShowTheFullPathAndNamesThatAreNoUtf8) {
    const std::string a = OpenNew("caf\xe9.src", "x\n");
    EXPECT_EQ(form->TabStripWidget()->Label(0)->toolTip(), DisplayName(a));
    EXPECT_EQ(form->TabStripWidget()->Label(0)->text(), QString::fromUtf8("caf\xc3\xa9.src"));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Quillmark v1.0.0 Beta 2 - caf\xc3\xa9.src"));
    // The name is kept as the system's bytes: saving writes the same file.
    Type("y");
    form->mnuFileSave->trigger();
    EXPECT_EQ(ReadAll(a), "x\ny");
    int scripts = 0; // Qt's own listing leaves such a name out
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
        scripts += e.path().extension() == ".src";
    EXPECT_EQ(scripts, 1);
}

TEST_F(DocumentCommandsTest, RecentFilesKeepTheLastOpenedBetweenRuns) {
    const std::string a = OpenNew("a.src", "alpha\n");
    const std::string b = OpenNew("b.src", "beta\n");
    const auto listed = [](FormMain& f) {
        emit f.mnuFileRecent->aboutToShow();
        std::vector<std::pair<std::string, bool>> items;
        for (QAction* item : f.mnuFileRecent->actions())
            items.emplace_back(item->text().toStdString(), item->isEnabled());
        return items;
    };
    using Items = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(listed(*form), (Items{{"&1 " + b, true}, {"&2 " + a, true}}));
    // The list reaches the settings file a moment after the opens, not within
    // them (an open goes to its first paint without the disk's flush), and at
    // once when the window closes.
    const auto written = [&](const char* name) {
        return ReadAll(Path("Quillmark.ini")).find(name) != std::string::npos;
    };
    EXPECT_FALSE(written("b.src"));
    QTRY_VERIFY_WITH_TIMEOUT(written("b.src"), 5000);
    const std::string c = OpenNew("c.src", "gamma\n");
    ASSERT_TRUE(form->close());
    EXPECT_TRUE(written("c.src"));

    auto next = MakeForm(); // the next run
    EXPECT_EQ(listed(*next), (Items{{"&1 " + c, true}, {"&2 " + b, true}, {"&3 " + a, true}}));
    std::remove(a.c_str());
    EXPECT_EQ(listed(*next), (Items{{"&1 " + c, true}, {"&2 " + b, true}, {"&3 " + a, false}}));
    next->mnuFileRecent->actions()[1]->trigger();
    EXPECT_EQ(next->Store().max(), 1);
    EXPECT_EQ(next->Store().LoadPathFile(1), b);
    // Gone between listing and choosing (the menu still shows it as there): it leaves the list.
    std::remove(c.c_str());
    for (QAction* item : next->mnuFileRecent->actions())
        if (item->text().toStdString() == "&2 " + c) item->trigger();
    EXPECT_EQ(listed(*next), (Items{{"&1 " + b, true}, {"&2 " + a, false}}));
}

// A disabled menu never announces that it is about to show: started with no
// list at all, the menu must come on as the files are opened.
TEST_F(DocumentCommandsTest, RecentFilesComeOnWithTheFirstFileOpenedWithoutAnEarlierList) {
    EXPECT_FALSE(form->mnuFileRecent->isEnabled());
    const std::string a = OpenNew("a.src", "alpha\n");
    EXPECT_TRUE(form->mnuFileRecent->isEnabled());
    const std::string b = OpenNew("b.src", "beta\n");
    ASSERT_EQ(form->mnuFileRecent->actions().size(), 2);
    EXPECT_EQ(form->mnuFileRecent->actions()[0]->text().toStdString(), "&1 " + b);
}

TEST_F(DocumentCommandsTest, FilesDroppedOnTheWindowOrTheEditorOpenEach) {
    const std::string a = Make("a.src", "alpha\n"), b = Make("b.src", "beta\n"), c = Make("c.src", "gamma\n");
    const auto drop = [](QWidget* target, const std::vector<std::string>& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        data->setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        delete data;
    };
    drop(form.get(), {a, b});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src"}));
    drop(Box().viewport(), {c});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src", "c.src"}));
    EXPECT_EQ(Box().Text(), "gamma\r\n"); // opened, not pasted as text
}

TEST_F(DocumentCommandsTest, DialogsStartInTheShownDocumentsFolderElseThePanelsElseHome) {
    QDir(dir.path()).mkdir("panel");
    form->FilePanel()->Browser().SetDir(Path("panel"));
    EXPECT_EQ(form->DialogFolder(), Path("panel"));
    QDir(dir.path()).mkdir("sub");
    OpenNew("sub/x.src", "x\n");
    EXPECT_EQ(form->DialogFolder(), Path("sub"));
}

} // namespace
} // namespace qm
