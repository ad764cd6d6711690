// The compiler's diagnostics in the scripts: marks in the gutter and under the text with their messages as
// tool tips, moving with edits, kept through document switches, gone with a new compile, and F8 / Shift+F8.
#include "mainwindow/qt/ProblemMarks.h"

#include "../../documents/DocumentFakes.h"
#include "../../tools/qt/FakeCompiler.h"
#include "documents/FileManagment.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "editor/qt/QtScriptView.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/QtDocumentPrompts.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/Processes.h"
#include "tools/qt/ShellControlWidget.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qm {
namespace {

class ProblemMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp with form still null; the test body is then not run.
        if (platform::ShellRunsBatchFiles())
            GTEST_SKIP() << "the shell runs Compile.bat in a console of its own";
        // The columns in the tests' messages depend on this exact text: 2:6 is the F of Foo, 3:10
        // the second print, and 2:10 in the include the B of Bar.
        test::WriteBytes(a, "var a;\r\nb := Foo(1);\r\nprint(b) print(2);\r\n");
        test::WriteBytes(inc, "function X()\r\n  return Bar;\r\nendfunction\r\n");
        form = std::make_unique<FormMain>(DocumentUi{&dialogs, nullptr});
        form->Load();
        form->resize(1000, 700);
        form->show();
        // Painting and keyboard focus need a window that is really on screen, so nothing goes on
        // before it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        panel()->Shell().SetBatchPath([this] { return dir / "Compile.bat"; });
        form->Build().Commands().SetShell(panel()->Shell());
        form->Build().Commands().Paths = [this] { return ToolPaths{compiler, "", ""}; };
    }
    ShellControlWidget* panel() { return form->Build().ShellPanel(); }
    // A compiler that prints `lines` on standard error.
    void Compiles(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines)
            text += l + "\n";
        // The messages hold single quotes of their own, so they go through a file that the script
        // prints rather than into the shell command. The exit status is 1 even for an empty list.
        test::WriteBytes(dir / "messages.txt", text);
        test::WriteFakeCompiler(compiler, dir.path().string(),
                                "cat '" + dir / "messages.txt" + "' >&2\nexit 1\n");
    }
    void CompileAll() {
        form->mnuCompileAll->trigger();
        // The wait ends as soon as the panel is idle, so it counts on trigger() having started the
        // run before it returns.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !panel()->Running(); }, 10000));
        QApplication::processEvents();
    }
    const DiagnosticMarks& Marks() { return form->Build().Problems().Marks(); }
    // Each mark as "text it spans@line".
    std::vector<std::string> Spans() {
        // Marks are start and end positions in the shown script; reading the text back through
        // them shows whether they still cover the right word after an edit.
        QtScriptView& box = form->EditorWidget()->RTB();
        std::vector<std::string> out;
        for (const auto& m : Marks().Marks())
            out.push_back(box.TextRange(m.start, m.end - m.start) + "@" +
                          std::to_string(box.LineIndexOf(m.start)));
        return out;
    }
    std::int32_t Caret() { return form->EditorWidget()->RTB().SelStart(); }
    std::string Shown() { return form->Store().LoadPathFile(form->TabStripWidget()->Model().GetTab()); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Keys go to whichever widget has the focus, so a test calls setFocus() on the editor
        // first.
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QApplication::processEvents();
    }

    // Declared first because the paths below are built from it; form, declared last, is destroyed
    // before the dialogs and the folder it uses.
    test::TempDir dir;
    std::string a = dir / "a.src", inc = dir / "b.inc", compiler = dir / "pol/ecompile";
    test::ScriptedDialogs dialogs;
    std::unique_ptr<FormMain> form;
};

// Whether the image holds a pixel near `colour` inside `area`.
bool HasColour(const QImage& image, const QRect& area, QColor colour) {
    // The area is clipped to the image, so one wholly outside gives false. Near means less than 40
    // off in each channel: for E0 10 10, red from 185 and green and blue up to 55.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

TEST_F(ProblemMarksTest, AfterACompileTheShownScriptIsMarkedWhereTheMessagesSay) {
    form->Documents().OpenPath(a, "");
    // The third message names the include, which is not shown, so only two marks are expected
    // here.
    Compiles({a + ":2:6: error: Unknown identifier 'Foo'.", a + ":3:10: warning: missing ';'",
              inc + ":2:10: error: Unknown identifier 'Bar'."});
    CompileAll();
    EXPECT_EQ(Spans(), (std::vector<std::string>{"Foo@1", "print@2"}));

    QtScriptView& box = form->EditorWidget()->RTB();
    // A wavy line in the error's colour under "Foo", a dot in the gutter at its line.
    const QRect word = box.PositionRect(box.PositionOfLine(1) + 5);
    const QImage text = box.viewport()->grab().toImage();
    EXPECT_TRUE(HasColour(text, QRect(word.left(), word.bottom() - 4, 20, 8), QColor(0xE0, 0x10, 0x10)));
    QtGutterBox* gutter = &form->EditorWidget()->TextLines();
    // The numbers follow the script on the editor's timer.
    ASSERT_TRUE(QTest::qWaitFor([gutter] { return gutter->LineCount() >= 3; }, 2000));
    const QImage numbers = gutter->grab().toImage();
    // Gutter and text viewport have separate coordinates; the word's height is carried over
    // through screen coordinates.
    const int y = gutter->mapFromGlobal(box.viewport()->mapToGlobal(word.center())).y();
    EXPECT_TRUE(HasColour(numbers, QRect(0, y - 4, 12, 8), QColor(0xE0, 0x10, 0x10)));
    // One line higher there must be no dot, which rules out a gutter painted red throughout.
    EXPECT_FALSE(HasColour(numbers, QRect(0, y - 4 - word.height() * 1, 12, 4), QColor(0xE0, 0x10, 0x10)));

    // The message as the tool tip of the word.
    QHelpEvent help(QEvent::ToolTip, word.center(), box.viewport()->mapToGlobal(word.center()));
    QApplication::sendEvent(box.viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "error: Unknown identifier 'Foo'.");
}

TEST_F(ProblemMarksTest, MarksMoveWithEditsStayThroughSwitchesAndGoWithTheNextCompile) {
    form->Documents().OpenPath(a, "");
    Compiles({a + ":2:6: error: Unknown identifier 'Foo'.", a + ":3:10: warning: missing ';'"});
    CompileAll();
    QtScriptView& box = form->EditorWidget()->RTB();
    box.SetSelStart(0);
    box.setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(Spans(), (std::vector<std::string>{"Foo@2", "print@3"}));

    // Another document shown, then this one again: its marks where the edit left them.
    form->Documents().OpenPath(inc, "");
    QApplication::processEvents();
    EXPECT_TRUE(Spans().empty());
    form->Documents().OpenPath(a, "");
    QApplication::processEvents();
    EXPECT_EQ(Spans(), (std::vector<std::string>{"Foo@2", "print@3"}));

    // The line deleted takes its mark with it.
    box.SetSelStart(box.PositionOfLine(2));
    box.SetSelLength(box.PositionOfLine(3) - box.PositionOfLine(2));
    box.SetSelText("");
    EXPECT_EQ(Spans(), (std::vector<std::string>{"print@2"}));

    Compiles({});
    CompileAll();
    EXPECT_TRUE(Spans().empty());
}

TEST_F(ProblemMarksTest, F8AndShiftF8GoThroughTheLastCompileAcrossFiles) {
    form->Documents().OpenPath(a, "");
    Compiles({a + ":2:6: error: Unknown identifier 'Foo'.", inc + ":2:10: error: Unknown identifier 'Bar'.",
              a + ":3:10: warning: missing ';'"});
    CompileAll();
    // Fetched once and read again after each switch: the expectations count on one view showing
    // both scripts.
    QtScriptView& box = form->EditorWidget()->RTB();
    box.setFocus();
    QLabel* status = form->StatusPanels()->Panel(1);

    Key(Qt::Key_F8);
    EXPECT_EQ(Shown(), a);
    EXPECT_EQ(Caret(), box.PositionOfLine(1) + 5);
    EXPECT_EQ(status->text().toStdString(), "error: Unknown identifier 'Foo'.");
    Key(Qt::Key_F8); // in the include, which opens
    EXPECT_EQ(Shown(), inc);
    EXPECT_EQ(Caret(), box.PositionOfLine(1) + 9);
    EXPECT_EQ(Spans(), std::vector<std::string>{"Bar@1"});
    Key(Qt::Key_F8);
    EXPECT_EQ(Shown(), a);
    EXPECT_EQ(Caret(), box.PositionOfLine(2) + 9);
    EXPECT_EQ(status->text().toStdString(), "warning: missing ';'");
    Key(Qt::Key_F8); // round to the first
    EXPECT_EQ(Caret(), box.PositionOfLine(1) + 5);
    // Backwards from the first message wraps to the last, 3:10.
    Key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(Caret(), box.PositionOfLine(2) + 9);
    // Going back to a.src used its open tab; a second one would make this 3.
    EXPECT_EQ(form->Store().max(), 2);
}

} // namespace
} // namespace qm
