// The build, run and context commands in the main window: F5's save then compile, the toolbar at its places,
// the context menu from real mouse events, and a compiler message opening its file at its place.
#include "mainwindow/qt/BuildControls.h"

#include "../../documents/DocumentFakes.h"
#include "../../tools/qt/FakeCompiler.h"
#include "documents/FileManagment.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "editor/qt/QtScriptView.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/ButtomPanel.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/QtDocumentPrompts.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/Platform.h"
#include "platform/Processes.h"
#include "tools/ShellControl.h"
#include "tools/qt/ShellControlWidget.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qm {
namespace {

using test::ReadBytes;

// Drives the main window with keys, menu actions, toolbar clicks, raw mouse events and raised
// compiler messages, and checks what reaches the shell, the document store, the editor and the
// status panel. By default the fixture puts a recorder in the shell's place, so commands show up
// as text and no program starts. The two tests that look at the compiler's run swap in the panel's
// own shell with a fake compiler script and wait for it to end. Answers for the file dialogs are
// queued before the command that asks for them.
class Recording : public ShellCommands {
public:
    void Compile(const std::string& CompilePath, const std::vector<std::string>& Args) override {
        // Arguments are joined with blanks, so an empty argument leaves nothing after the comma
        // and looks the same as no argument at all.
        std::string args;
        for (const std::string& a : Args)
            args += (args.empty() ? "" : " ") + a;
        calls.push_back("Compile(" + CompilePath + ", " + args + ")");
    }
    void ShellBat(const std::string& ExePath, const std::string& ExeDir) override {
        calls.push_back("ShellBat(" + ExePath + ", " + ExeDir + ")");
    }
    std::vector<std::string> calls;
};

// Answers without a person: changes are discarded, reloads refused and exports cancelled, so no
// test stops at a question. Errors are kept to be counted.
class NoPrompts : public DocumentPrompts {
public:
    Answer AskSaveChanges(const std::string&) override { return Answer::Discard; }
    bool AskReloadChanged(const std::string&) override { return false; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    std::string ExportFileName(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    std::vector<std::string> errors;
};

class BuildControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<FormMain>(DocumentUi{&dialogs, &prompts});
        form->Load();
        form->show();
        // Focus, geometry and the number of visible lines depend on a window that is really on the
        // screen. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        Commands().SetShell(shell);
        // Hands out the member as it is at the moment of the call, so a test can change paths
        // after SetUp and the next command sees it.
        Commands().Paths = [this] { return paths; };
        // Counts the openings instead of showing a menu, which would wait for a choice.
        form->Build().PopupTextBoxMenu = [this](const QPoint&) { ++popups; };
    }

    BuildCommands& Commands() { return form->Build().Commands(); }
    std::string Sep() const { return std::string(1, platform::PathSeparator); }
    std::string Path(const std::string& name) const { return dir / name; }
    // The name has to be queued first, because triggering the action asks for it straight away.
    void NewDocument(const char* name) {
        dialogs.prompts.push_back(std::string(name));
        form->mnuFileNew->trigger();
    }
    // Sends one event straight to the viewport, which handles it before the call returns. As in
    // Qt, button is the one that changed and held is what remains down afterwards: a move carries
    // NoButton, and the release of the last button carries no held ones.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* viewport = form->EditorWidget()->RTB().viewport();
        const QPointF at(40, 20);
        QMouseEvent e(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }

    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    NoPrompts prompts;
    Recording shell;
    // The blanks around the compiler's path are deliberate: the expected calls hold the path
    // without them.
    ToolPaths paths{" /pol/ecompile ", "/srv/pol/pol", "/uo/Client.exe"};
    int popups = 0;
    // Declared last so that it is destroyed first, while the dialogs, prompts and recorder it was
    // given still exist.
    std::unique_ptr<FormMain> form;
};

TEST_F(BuildControlsTest, F5SavesANewDocumentThenCompilesTheFileJustWritten) {
    NewDocument("new.src");
    QTest::keyClicks(&form->EditorWidget()->RTB(), "print(1);");
    const std::string path = Path("saved.src");
    // The new document has no file yet, so F5 goes through the save dialog, which takes this path.
    // The recorded compile must name the same path.
    dialogs.paths.push_back(path);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(ReadBytes(path), "print(1);");
    EXPECT_EQ(shell.calls, std::vector<std::string>{"Compile(/pol/ecompile, " + path + ")"});
}

TEST_F(BuildControlsTest, F5WithTheSaveDialogCancelledCompilesWithAnEmptyArgument) {
    NewDocument("new.src");
    form->mnuCompileThis->trigger(); // the save dialog answers as cancelled
    EXPECT_EQ(shell.calls, std::vector<std::string>{"Compile(/pol/ecompile, )"});
}

// A save that fails differs from a cancelled dialog: the error is shown once and no compile
// follows, not even one with an empty argument.
TEST_F(BuildControlsTest, F5WhoseSaveFailsCompilesNothing) {
    std::filesystem::create_directory(dir / "gone");
    const std::string path = Path("gone/a.src");
    test::WriteBytes(path, "x");
    form->Documents().OpenPath(path, "");
    QTest::keyClicks(&form->EditorWidget()->RTB(), "y");
    // With its folder gone, the changed document can no longer be written to its path.
    std::filesystem::remove_all(dir / "gone");
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(prompts.errors.size(), 1u);
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(BuildControlsTest, WithNoDocumentF5DoesNothingAndF6StillCompilesAll) {
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(shell.calls.empty());
    // F5 must not have asked for a file name either, since there is nothing to save.
    EXPECT_TRUE(dialogs.calls.empty());
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_EQ(shell.calls, std::vector<std::string>{"Compile(/pol/ecompile, -A -b)"});
}

TEST_F(BuildControlsTest, ToolbarButtonsRepeatTheMenuCommands) {
    ButtomPanel* bar = form->Build().Toolbar();
    const char* tips[] = {"New",   "Open",    "Save",       "Copy",        "Cut",
                          "Paste", "Compile", "Run Server", "Open Client", "Configuration"};
    for (int i = 0; i < ButtomPanel::ButtomCount; ++i) {
        EXPECT_EQ(bar->Buttom(i)->toolTip().toStdString(), tips[i]) << i;
        // The menu skin's picture of the same key; Run Server has one of its own.
        const QIcon skin = form->Images().Image(ButtomPanel::PictureKey(i));
        if (i == 7) {
            EXPECT_TRUE(skin.isNull());
            continue;
        }
        ASSERT_FALSE(skin.isNull()) << i;
        // Copies of one QIcon share a cache key, so this holds only if the button has the skin's
        // own icon and not merely one that looks alike.
        EXPECT_EQ(bar->Buttom(i)->icon().cacheKey(), skin.cacheKey()) << i;
    }
    // Every button shows a picture, and no two the same.
    std::set<QByteArray> pictures;
    // Compares the pixels themselves. The set drops equal byte strings, so two buttons with the
    // same picture would leave it smaller than the number of buttons.
    for (int i = 0; i < ButtomPanel::ButtomCount; ++i) {
        const QImage image = bar->Buttom(i)->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull()) << i;
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), std::size_t(ButtomPanel::ButtomCount));
    // Ten buttons in four frames at their design places: 495 x 375 twips, frames 735 high.
    EXPECT_EQ(bar->Frame(3)->geometry(), QRect(384, 0, 49, 49));
    // At 15 twips to the pixel, 495 x 375 gives 33 x 25 and 735 gives 49. The position counts from
    // the corner of the button's frame, not from the toolbar's.
    EXPECT_EQ(bar->Buttom(8)->geometry(), QRect(88, 16, 33, 25));
    EXPECT_EQ(bar->Buttom(8)->parentWidget(), bar->Frame(2));

    // Clears the record first and returns a copy, so each result holds the calls of that click
    // alone. The comparisons below therefore work in whichever order their two sides are
    // evaluated.
    const auto press = [&](int i) {
        shell.calls.clear();
        QTest::mouseClick(bar->Buttom(i), Qt::LeftButton);
        return shell.calls;
    };
    const auto menu = [&](QAction* item) {
        shell.calls.clear();
        item->trigger();
        return shell.calls;
    };
    EXPECT_EQ(press(7), menu(form->mnuProyectOpenServer));
    EXPECT_EQ(press(8), menu(form->mnuProyectOpenUOClient));
    // The folder is cut from the configured path and keeps its closing slash. The server's name is
    // expected to be the platform's constant, the client's the last part of its path.
    EXPECT_EQ(press(7), std::vector<std::string>{"ShellBat(" + std::string(platform::ServerProgramName) +
                                                 ", /srv/pol/)"});
    EXPECT_EQ(press(8), std::vector<std::string>{"ShellBat(Client.exe, /uo/)"});
}

TEST_F(BuildControlsTest, OpenIncludeFromTheContextMenuActsOnTheClickedLine) {
    const std::string script = Path("a.src");
    test::WriteBytes(Path("b.inc"), "// b\r\n");
    test::WriteBytes(script, "var x := 1;\r\ninclude \"b\";\r\nvar y;\r\n");
    form->Documents().OpenPath(script, "");
    QtScriptView& box = form->EditorWidget()->RTB();
    // Chooses the menu item the moment the menu would open, so the command runs with the caret and
    // selection the click left.
    form->Build().PopupTextBoxMenu = [this](const QPoint&) { form->mnuTextBoxMenuOpenInclude->trigger(); };
    // A press and release with no move between them, so the menu opens on the release.
    const auto rightClick = [&](std::int32_t pos) {
        const QPoint at = box.PositionRect(pos).center() + QPoint(1, 0);
        QTest::mousePress(box.viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(box.viewport(), Qt::RightButton, {}, at);
    };
    // A selection the click falls in stays for the menu to cut or copy.
    box.SetSelStart(0);
    box.SetSelLength(5);
    rightClick(2);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 5);
    EXPECT_EQ(form->StatusPanels()->Panel(1)->text().toStdString(), "No include or use line at the caret");
    // The caret on line 1, the click on the include line: that line's file opens.
    box.SetSelStart(0);
    // Lines count from 0, so this is the include line, three characters in. The script names only
    // b, and b.inc beside it is what opens.
    rightClick(box.PositionOfLine(1) + 3);
    EXPECT_EQ(form->Store().LoadPathFile(form->TabStripWidget()->Model().GetTab()), Path("b.inc"));
}

TEST_F(BuildControlsTest, TheContextMenuOpensOnARightMoveOrAPlainRightClick) {
    NewDocument("a.src");
    struct Step {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
    };
    using E = QEvent;
    // The held state while both buttons are down, which must keep the menu closed even though the
    // right button is among them.
    const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int popups;
    };
    const std::vector<Case> cases = {
        {"right alone while moving",
         {{E::MouseButtonPress, Qt::RightButton, Qt::RightButton},
          {E::MouseMove, Qt::NoButton, Qt::RightButton},
          {E::MouseButtonRelease, Qt::RightButton, Qt::NoButton}},
         1},
        {"left and right together",
         {{E::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
          {E::MouseButtonPress, Qt::RightButton, both},
          {E::MouseMove, Qt::NoButton, both},
          {E::MouseButtonRelease, Qt::RightButton, Qt::LeftButton},
          {E::MouseButtonRelease, Qt::LeftButton, Qt::NoButton}},
         0},
        {"a plain right click, on release",
         {{E::MouseButtonPress, Qt::RightButton, Qt::RightButton},
          {E::MouseButtonRelease, Qt::RightButton, Qt::NoButton}},
         1},
        {"the press alone", {{E::MouseButtonPress, Qt::RightButton, Qt::RightButton}}, 0},
    };
    for (const Case& c : cases) {
        popups = 0;
        // A move with no button held puts every case at the same start, whatever the one before
        // left behind.
        Mouse(E::MouseMove, Qt::NoButton, Qt::NoButton);
        for (const Step& s : c.steps)
            Mouse(s.type, s.button, s.held);
        EXPECT_EQ(popups, c.popups) << c.name;
        // Ends the press that the last case leaves open. It comes after the check, and the counter
        // is set back for each case, so a menu opened by this release is not counted.
        Mouse(E::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    }
    // Keeps the text box from offering a context menu of its own beside the one opened by the
    // mouse events.
    EXPECT_EQ(form->EditorWidget()->RTB().contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(BuildControlsTest, AddFunctionHandsOnFourOrMoreSelectedCharacters) {
    NewDocument("a.src");
    std::vector<std::string> shown;
    Commands().ShowFunctionPage = [&](const std::string& name) { shown.push_back(name); };
    QtScriptView& box = form->EditorWidget()->RTB();
    QTest::keyClicks(&box, "abc MoveObject");
    box.SetSelStart(0);
    // Three characters are too few, so this first trigger hands on nothing.
    box.SetSelLength(3);
    form->mnuTextBoxMenuAddFunction->trigger();
    box.SetSelStart(3);
    // Eleven characters from position 3 are the blank and the ten of MoveObject. The name arrives
    // with its blank, just as selected.
    box.SetSelLength(11);
    form->mnuTextBoxMenuAddFunction->trigger();
    EXPECT_EQ(shown, std::vector<std::string>{" MoveObject"});
}

TEST_F(BuildControlsTest, AMessageClickOpensItsFileAtItsLineAndColumn) {
    const std::string inc = Path("y.inc");
    test::WriteBytes(inc, "var a;\nvar b := Foo;\n");
    ShellControlWidget* panel = form->Build().ShellPanel();
    std::string path = inc;
    std::int32_t line = 2, column = 10;
    panel->OnMessageClick.Raise(path, line, column);
    EXPECT_EQ(form->Store().LoadPathFile(form->TabStripWidget()->Model().GetTab()), inc);
    EXPECT_EQ(form->EditorWidget()->RTB().SelStart(), 8 + 9);

    // A file that is not there is not made.
    path = Path("gone.inc");
    panel->OnMessageClick.Raise(path, line, column);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The failed click adds no document: the one opened before is still the only one.
    EXPECT_EQ(form->Store().max(), 1);
}

// A message far down a long script shows its line in the middle of the view, with what comes before it.
TEST_F(BuildControlsTest, AMessageClickOffTheScreenShowsItsLineInTheMiddle) {
    const std::string src = Path("long.src");
    std::string text;
    for (int i = 1; i <= 1000; ++i)
        text += "var a" + std::to_string(i) + ";\n";
    test::WriteBytes(src, text);
    ShellControlWidget* panel = form->Build().ShellPanel();
    std::string path = src;
    std::int32_t line = 700, column = 1;
    panel->OnMessageClick.Raise(path, line, column);
    // Lets events still waiting after the click run before the view's position is read.
    QCoreApplication::processEvents();
    const RichTextBox& box = form->EditorWidget()->RTB();
    EXPECT_EQ(box.LineIndexOf(box.SelStart()), 699);
    // In a view of only a few lines, the middle and the edges would be too close for the check
    // below to tell apart.
    ASSERT_GT(box.VisibleLines(), 4);
    // With 30 visible lines, for example, the view should begin at 699 - 15 = 684, give or take
    // one line.
    EXPECT_NEAR(box.FirstVisibleLine(), 699 - box.VisibleLines() / 2, 1);
}

TEST_F(BuildControlsTest, AMessageOfAFileOpenThroughALinkGoesToThatDocument) {
    // The scripts reached through a link; the compiler names the real path.
    std::filesystem::create_directories(dir / "real");
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");
    test::WriteBytes(dir / "real/y.inc", "var a;\nvar b := Foo;\n");
    form->Documents().OpenPath(dir / "link/y.inc", "");
    ASSERT_EQ(form->Store().max(), 1);
    form->EditorWidget()->RTB().SetSelStart(0);
    // An edit that is not saved makes a reload or a second copy visible, because the text would
    // then lack the x.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    const std::string edited = form->EditorWidget()->syntax().Text();

    ShellControlWidget* panel = form->Build().ShellPanel();
    std::string path = dir / "real/y.inc";
    std::int32_t line = 2, column = 10;
    panel->OnMessageClick.Raise(path, line, column);
    EXPECT_EQ(form->Store().max(), 1) << "a second copy of the open file";
    EXPECT_EQ(form->EditorWidget()->syntax().Text(), edited);
    EXPECT_EQ(form->EditorWidget()->RTB().SelStart(), 9 + 9);
}

TEST_F(BuildControlsTest, CompileOnSaveCompilesAScriptQuietlyAndIsKept) {
    if (platform::ShellRunsBatchFiles()) GTEST_SKIP() << "the shell's console shows the compile";
    ShellControlWidget* panel = form->Build().ShellPanel();
    panel->Shell().SetBatchPath([this] { return Path("Compile.bat"); });
    // Replaces the recorder with the panel's own shell, so the fake compiler really runs and the
    // panel reacts to its result.
    Commands().SetShell(panel->Shell());
    const std::string compiler = Path("pol/ecompile");
    paths.compilerPath = compiler;
    const std::string script = Path("a.src"), inc = Path("b.inc");
    test::WriteBytes(script, "print(1);\r\n");
    test::WriteBytes(inc, "// x\r\n");
    // Saves a changed document and returns the arguments the fake compiler wrote down. The old
    // args.txt goes first, so an empty answer means that this save compiled nothing. The typed x
    // gives the save something to write, and the short wait gives a compile time to start before
    // its end is waited for.
    const auto save = [&](const std::string& path) {
        std::filesystem::remove(dir / "args.txt");
        form->Documents().OpenPath(path, "");
        QTest::keyClicks(QApplication::focusWidget(), "x");
        form->mnuFileSave->trigger();
        QTest::qWait(50);
        (void)QTest::qWaitFor([panel] { return !panel->Running(); }, 10000);
        return ReadBytes(dir / "args.txt");
    };
    // Off by default: a save compiles nothing.
    EXPECT_FALSE(form->mnuOptionsCompileOnSave->isChecked());
    test::WriteFakeCompiler(compiler, dir.path().string(), "exit 0\n");
    EXPECT_EQ(save(script), "");
    {
        // Switched on without writing the shared settings file; the file is tried below.
        const QSignalBlocker quiet(form->mnuOptionsCompileOnSave);
        // With the action's signals blocked nothing is told of the change, so the compile that
        // follows shows that a save looks at the check mark itself.
        form->mnuOptionsCompileOnSave->setChecked(true);
    }
    EXPECT_EQ(save(script), script + "\n");
    EXPECT_TRUE(panel->isHidden()) << "a compile without errors keeps the panel closed";
    // The option is still on, but an include file is not compiled by itself.
    EXPECT_EQ(save(inc), "");
    // Now the compiler reports an error in the script and ends with 1, which must bring up the
    // panel that stayed hidden after the run without errors.
    test::WriteFakeCompiler(compiler, dir.path().string(),
                            "echo '" + script + ":1:1: error: missing x' >&2\nexit 1\n");
    EXPECT_EQ(save(script), script + "\n");
    EXPECT_FALSE(panel->isHidden()) << "errors open the panel";
    // Kept in Quillmark.ini for the next start.
    const DocumentUi own{&dialogs, &prompts, nullptr, Path("Quillmark.ini")};
    {
        // The block ends the first window before the second loads, so the setting can only come
        // back through the file they share.
        FormMain first(own);
        first.Load();
        first.mnuOptionsCompileOnSave->trigger();
    }
    FormMain again(own);
    again.Load();
    EXPECT_TRUE(again.mnuOptionsCompileOnSave->isChecked());
    EXPECT_NE(ReadBytes(Path("Quillmark.ini")).find("CompileOnSave=true"), std::string::npos);
}

TEST_F(BuildControlsTest, ACompileWithErrorsSaysHowManyInPanelOne) {
    if (platform::ShellRunsBatchFiles()) GTEST_SKIP() << "the shell's console shows the compile";
    ShellControlWidget* panel = form->Build().ShellPanel();
    panel->Shell().SetBatchPath([this] { return Path("Compile.bat"); });
    Commands().SetShell(panel->Shell());
    const std::string compiler = Path("ecompile");
    test::WriteFakeCompiler(compiler, dir.path().string(), test::RealFormatOutput());
    paths.compilerPath = compiler;
    QTest::keyClick(form.get(), Qt::Key_F6);
    // Looked at before the wait for the compiler: F6 opens the panel for the run itself, where a
    // compile on save opens it only for errors.
    EXPECT_FALSE(panel->isHidden());
    // The arguments and the count of errors are complete only when the run has ended, so a timeout
    // stops the test here.
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->Running(); }, 10000));
    EXPECT_EQ(ReadBytes(dir / "args.txt"), "-A\n-b\n");
    EXPECT_EQ(form->StatusPanels()->Panel(1)->text().toStdString(), "The compiler found 2 errors.");
}

} // namespace
} // namespace qm
