// Go to Line and Open Include as the user meets them: the menu item and the keys, on the window's real
// editor and a small tree of scripts on disk.
#include "mainwindow/ScriptNavigation.h"

#include "../../documents/DocumentFakes.h"
#include "../../platform/TempDir.h"
#include "../../qt/WidgetTestSupport.h"
#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace qm {
namespace {

using test::TypeToFocus;

class Navigation : public ::testing::Test {
protected:
    // The recent files it opens go to the test's folder, not beside the program.
    Navigation() : form(DocumentUi{&dialogs, nullptr, nullptr, dir / "Quillmark.ini"}) {
        std::filesystem::create_directories(dir.path() / "pol" / "scripts" / "include");
        test::WriteBytes(dir / "pol/scripts/include/client.inc", "const X := 1;\r\n");
        test::WriteBytes(dir / "pol/ecompile.cfg", "IncludeDirectory=" + (dir / "pol/scripts") + "\r\n");
        test::WriteBytes(dir / "start.src",
                         "use uo;\r\ninclude \"include/client\";\r\n\r\nprogram start()\r\n"
                         "endprogram\r\n");
        form.ScriptsWorkspace().CompilerPath = [this] { return dir / "pol/ecompile.exe"; };
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        form.Documents().OpenPath(dir / "start.src", "");
    }
    RichTextBox& Box() { return form.EditorWidget()->syntax().RTB(); }
    QString Status() { return form.StatusPanels()->Panel(1)->text(); }

    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    FormMain form;
};

TEST_F(Navigation, GoToLinePutsTheCaretAtTheLinesStart) {
    std::vector<std::pair<int, int>> asked;
    std::optional<int> answer = 4;
    form.AskLineNumber = [&](int current, int count) {
        asked.emplace_back(current, count);
        return answer;
    };
    Box().SetSelStart(0);
    QTest::keyClick(form.windowHandle(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(1, 6));
    EXPECT_EQ(Box().SelStart(), 38); // "use uo;", the include line and the empty line, each with CR LF
    EXPECT_EQ(Box().SelLength(), 0);

    answer = 999; // past the end: the last line
    form.mnuSearchGoToLine->trigger();
    EXPECT_EQ(asked[1].first, 4);
    EXPECT_EQ(Box().SelStart(), static_cast<int>(form.EditorWidget()->syntax().Text().size()));

    answer = std::nullopt; // cancelled: the caret stays
    Box().SetSelStart(3);
    form.mnuSearchGoToLine->trigger();
    EXPECT_EQ(Box().SelStart(), 3);
}

// The real dialog, answered as a user answers it: the digits typed over the
// proposed line, Enter; then a letter typed where the focus went.
TEST_F(Navigation, GoToLineTakesAnyNumberClampsItAndLeavesTheKeysInTheScript) {
    const struct {
        const char* typed;
        int line; // 0-based, as the box counts
    } cases[] = {{"10", 5}, {"0", 0}, {"-5", 0}, {"4", 3}};
    for (const auto& c : cases) {
        Box().SetSelStart(2);
        std::function<void()> answer = [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // Without a window manager nothing activates the dialog for us.
            if (dialog) QApplication::setActiveWindow(dialog);
            if (!dialog || !dialog->isAncestorOf(QApplication::focusWidget())) {
                QTimer::singleShot(10, answer); // not up yet
                return;
            }
            TypeToFocus(Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);
            for (char digit : std::string(c.typed))
                TypeToFocus(digit == '-' ? Qt::Key_Minus : Qt::Key_0 + (digit - '0'), QString(QChar(digit)));
            // Enter closes the dialog; its release goes where the window manager puts the focus then.
            QTest::sendKeyEvent(QTest::KeyAction::Press, QApplication::focusWidget(), Qt::Key_Return,
                                QStringLiteral("\r"), Qt::NoModifier);
            QApplication::setActiveWindow(&form);
            QTest::sendKeyEvent(QTest::KeyAction::Release, QApplication::focusWidget(), Qt::Key_Return,
                                QStringLiteral("\r"), Qt::NoModifier);
        };
        QTimer::singleShot(0, answer);
        form.mnuSearchGoToLine->trigger();
        EXPECT_EQ(Box().SelStart(), Box().PositionOfLine(c.line)) << c.typed;
        QApplication::setActiveWindow(&form); // as the window manager does once the dialog is gone
        ASSERT_TRUE(QApplication::focusWidget() != nullptr) << c.typed;
        TypeToFocus(Qt::Key_Z, QStringLiteral("z"));
        EXPECT_EQ(Box().TextRange(Box().PositionOfLine(c.line), 1), "z") << c.typed;
        form.EditorWidget()->RTB().Undo();
    }
}

// One line model: a lone LF inside a CR LF text is no line break to the box, nor to Go to Line.
TEST_F(Navigation, GoToLineCountsLinesAsTheBoxDoes) {
    form.EditorWidget()->syntax().SetText("a\r\nb\nc\r\nd");
    std::pair<int, int> asked;
    form.AskLineNumber = [&](int current, int count) -> std::optional<int> {
        asked = {current, count};
        return 3;
    };
    Box().SetSelStart(6); // on "c", after the lone LF
    form.mnuSearchGoToLine->trigger();
    EXPECT_EQ(asked, std::make_pair(2, 3));
    EXPECT_EQ(Box().SelStart(), 8); // "d"
}

// Off the screen, the line Go to Line lands on stands in the middle of the view, with what comes before it.
TEST_F(Navigation, GoToLineShowsALineOffTheScreenInTheMiddle) {
    std::string text;
    for (int i = 1; i <= 1000; ++i)
        text += "x := " + std::to_string(i) + ";\r\n";
    form.EditorWidget()->syntax().SetText(text);
    QCoreApplication::processEvents();
    form.AskLineNumber = [](int, int) -> std::optional<int> { return 600; };
    form.mnuSearchGoToLine->trigger();
    QCoreApplication::processEvents();
    const RichTextBox& box = Box();
    const int shown = box.VisibleLines();
    ASSERT_GT(shown, 4);
    EXPECT_NEAR(box.FirstVisibleLine(), 599 - shown / 2, 1);
    EXPECT_EQ(form.EditorWidget()->TextLines().FirstVisibleLine(), box.FirstVisibleLine());
}

TEST_F(Navigation, OpenIncludeOpensTheFileTheLineNames) {
    Box().SetSelStart(12); // on the include line
    QTest::keyClick(form.windowHandle(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(form.Store().max(), 2);
    EXPECT_EQ(form.Store().Files(2).Path, dir / "pol/scripts/include/client.inc");
    EXPECT_EQ(form.TabStripWidget()->Model().GetTab(), 2);
    EXPECT_EQ(form.EditorWidget()->syntax().Text(), "const X := 1;\r\n");
}

TEST_F(Navigation, ALineThatNamesNothingFoundSaysSo) {
    Box().SetSelStart(2); // use uo; with no ModuleDirectory in this ecompile.cfg
    form.mnuTextBoxMenuOpenInclude->trigger();
    EXPECT_EQ(form.Store().max(), 1);
    EXPECT_TRUE(Status().contains(QStringLiteral("uo"))) << Status().toStdString();

    Box().SetSelStart(Box().TextLength());
    form.mnuTextBoxMenuOpenInclude->trigger();
    EXPECT_EQ(form.Store().max(), 1);
    EXPECT_EQ(Status(), QStringLiteral("No include or use line at the caret"));
}

} // namespace
} // namespace qm
