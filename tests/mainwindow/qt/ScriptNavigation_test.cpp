// Go to Line and Open Include as the user meets them: the menu item and the keys, on the window's real
// editor and a small tree of scripts on disk.
#include "mainwindow/ScriptNavigation.h"

#include "../../documents/DocumentFakes.h"
#include "../../platform/TempDir.h"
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
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>

namespace qm {
namespace {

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
