// Edit > Format Document: the compiler's formatter over a private copy of the shown text, run in the
// compiler's folder; its answer as one undo step with the caret on its line, its errors marked and the text
// kept. With POL's own compiler where it is there (QM_ECOMPILE).
#include "mainwindow/qt/FormatDocument.h"

#include "../../documents/DocumentFakes.h"
#include "../../tools/qt/FakeCompiler.h"
#include "documents/FileManagment.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "editor/qt/QtScriptView.h"
#include "mainwindow/BuildCommands.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/ProblemMarks.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/ChildProcess.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace qm {
namespace {

namespace fs = std::filesystem;

class FormatDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "scripts");
        form = std::make_unique<FormMain>(DocumentUi{&dialogs, nullptr});
        form->Load();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Build().Commands().Paths = [this] { return ToolPaths{compiler, "", ""}; };
    }
    FormatDocument& Formatter() { return form->Build().Formatter(); }
    std::string Text() { return form->EditorWidget()->syntax().Text(); }
    QtScriptView& Box() { return form->EditorWidget()->RTB(); }
    QWidget* Focused() {
        Box().setFocus();
        QApplication::setActiveWindow(form.get());
        return QApplication::focusWidget() ? QApplication::focusWidget() : &Box();
    }
    bool Format() {
        QTest::keyClick(Focused(), Qt::Key_F, Qt::ShiftModifier | Qt::AltModifier);
        QApplication::processEvents();
        return QTest::qWaitFor([this] { return !Formatter().Running(); }, 30000);
    }

    test::TempDir dir;
    std::string compiler;
    std::string script = dir / "scripts/a.src";
    test::ScriptedDialogs dialogs;
    std::unique_ptr<FormMain> form;
};

TEST_F(FormatDocumentTest, TheAnswerReplacesTheTextAsOneStepWithTheCaretOnItsLine) {
    compiler = dir / "pol/ecompile";
    // Takes the blanks off each line's start, prints LF lines as the real one does.
    test::WriteFakeCompiler(compiler, dir.path().string(), "tr -d '\\r' < \"$3\" | sed 's/^ *//'\n");
    test::WriteBytes(script, "x;\n");
    form->Documents().OpenPath(script, "");
    EXPECT_TRUE(form->mnuEditFormatDocument->isEnabled());
    Box().SetSelStart(0);
    Box().SetSelLength(Box().TextLength());
    Box().SetSelText("program a()\r\n      print(1);\r\n   return;\r\nendprogram\r\n");
    Box().SetSelStart(Box().PositionOfLine(2) + 4);
    const std::string before = Text();
    ASSERT_TRUE(Format());
    EXPECT_EQ(Text(), "program a()\r\nprint(1);\r\nreturn;\r\nendprogram\r\n");
    EXPECT_EQ(Box().LineIndexOf(Box().SelStart()), 2);
    // A private copy of the same name, the compiler in its own folder; the file itself untouched.
    const std::string args = test::ReadBytes(dir / "args.txt");
    EXPECT_EQ(args.substr(0, 6), "-q\n-F\n");
    EXPECT_NE(args.find("/a.src\n"), std::string::npos);
    EXPECT_EQ(args.find(script), std::string::npos);
    EXPECT_EQ(test::ReadBytes(dir / "cwd.txt"), dir / "pol" + "\n");
    EXPECT_EQ(test::ReadBytes(script), "x;\n");
    // One undo step takes it all back.
    QTest::keyClick(Focused(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), before);
}

TEST_F(FormatDocumentTest, ErrorsChangeNothingAndAreMarkedAndNoCompilerGreysItOut) {
    test::WriteBytes(script, "program a()\r\n  print(1)\r\nendprogram\r\n");
    form->Documents().OpenPath(script, "");
    form->mnuEdit->popup(QPoint(0, 0));
    form->mnuEdit->hide();
    EXPECT_FALSE(form->mnuEditFormatDocument->isEnabled()) << "no compiler is set";

    compiler = dir / "pol/ecompile";
    test::WriteFakeCompiler(
        compiler, dir.path().string(),
        "echo \"$3:2:3: error: missing ';'\" >&2\necho 'Execution aborted' >&2\nexit 1\n");
    // Closing the configuration window gives the main window its activation back.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
    EXPECT_TRUE(form->mnuEditFormatDocument->isEnabled());
    const std::string before = Text();
    ASSERT_TRUE(Format());
    EXPECT_EQ(Text(), before);
    const auto& marks = form->Build().Problems().Marks().Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(Box().LineIndexOf(marks[0].start), 1);
    EXPECT_EQ(marks[0].text, "missing ';'");
}

TEST_F(FormatDocumentTest, PolsOwnFormatterWithItsCfg) {
    if (!fs::exists(QM_ECOMPILE)) GTEST_SKIP() << "no compiler at " << QM_ECOMPILE;
    if (!fs::exists(fs::path(QM_ECOMPILE_DEMO) / "ecompile.cfg"))
        GTEST_SKIP() << "no tree at " << QM_ECOMPILE_DEMO;
    fs::copy(QM_ECOMPILE_DEMO, dir / "pol", fs::copy_options::recursive);
    compiler = dir / "pol/ecompile";
    fs::copy_file(QM_ECOMPILE, compiler);
    script = dir / "pol/scripts/messy.src";
    test::WriteBytes(
        script, "use uo;\r\nprogram  messy( )\r\nif(1)\r\nprint( \"a\" );\r\n   endif\r\nendprogram\r\n");
    form->Documents().OpenPath(script, "");
    // What the compiler itself prints for the file, run in its folder.
    std::string error, expected;
    auto direct = platform::StartChildProcess({compiler, "-q", "-F", script}, dir / "pol/", error);
    ASSERT_TRUE(direct) << error;
    std::optional<int> status;
    for (int i = 0; i < 3000 && !status; ++i) {
        if (!direct->Read(expected)) status = direct->Exited();
        if (!status) QTest::qWait(5);
    }
    ASSERT_EQ(status, 0) << expected;
    std::string crlf;
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_NE(crlf, Text());
    ASSERT_TRUE(Format());
    EXPECT_EQ(Text(), crlf);

    // A syntax error: the text stays, the error is marked.
    Box().SetSelStart(0);
    Box().SetSelLength(0);
    Box().SetSelText("var x := ;\r\n");
    const std::string broken = Text();
    ASSERT_TRUE(Format());
    EXPECT_EQ(Text(), broken);
    EXPECT_FALSE(form->Build().Problems().Marks().Marks().empty());
}

} // namespace
} // namespace qm
