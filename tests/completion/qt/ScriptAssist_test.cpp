// The scripter's own names in the real window, typed as a user types: keys go to whichever widget has the
// focus, on a small tree with an ecompile.cfg, an include and a module.
#include "completion/qt/ScriptAssistSession.h"

#include "../../documents/DocumentFakes.h"
#include "../../platform/TempDir.h"
#include "completion/qt/EditorPopups.h"
#include "documents/FileManagment.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/ScriptNavigation.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/StatusBar.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace qm {
namespace {

const char* const Script = "use uo;\r\n"
                           "include \"include/gumps\";\r\n"
                           "\r\n"
                           "program start(who)\r\n"
                           "  var gump := GFCreateGump();\r\n"
                           "  \r\n"
                           "endprogram\r\n";

std::string CommentLines(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i)
        lines += "// more\r\n";
    return lines;
}

class ScriptNames : public ::testing::Test {
protected:
    ScriptNames() : form(DocumentUi{&dialogs, nullptr, nullptr, dir / "Quillmark.ini"}) {
        std::filesystem::create_directories(dir.path() / "pol/scripts/include");
        std::filesystem::create_directories(dir.path() / "pol/scripts/modules");
        test::WriteBytes(dir / "pol/ecompile", "");
        test::WriteBytes(
            dir / "pol/ecompile.cfg",
            "ModuleDirectory scripts/modules\nIncludeDirectory scripts\nPolScriptRoot scripts\n");
        test::WriteBytes(dir / "pol/scripts/include/gumps.inc",
                         "// Gump helpers\r\n"
                         "function GFCreateGump(x := 0, y := 0)\r\nendfunction\r\n"
                         "function GFTextLine(byref gump, x, y, color, text)\r\nendfunction\r\n"
                         "function AP_GetVital(who, vital_name)\r\nendfunction\r\n"
                         "const GF_STDCOLOR := 1890;\r\n" +
                             CommentLines(400) + "function FarAway()\r\nendfunction\r\n");
        test::WriteBytes(dir / "pol/scripts/modules/uo.em", "SendSysMessage(character, text, font := 3);\n");
        test::WriteBytes(dir / "pol/scripts/start.src", Script);
        form.ScriptsWorkspace().CompilerPath = [this] { return dir / "pol/ecompile"; };
        Vocabulary& v = form.EditorWidget()->syntax().vocab();
        v.SetSTR_Funciones("GetVital,Max");
        v.SetSTR_FunctionsSyntax("GetVital(mobile, vital);Max(a, b)");
        v.SetEnabledAutoComplete(1);
        v.SetEnabledShowFunc(1);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        form.Documents().OpenPath(dir / "pol/scripts/start.src", "");
        Box().setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Box().hasFocus(); }, 2000));
        // The world is read a moment after the script came in, off the UI thread.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !Session().Updater().Stale() && Session().Updater().Latest() != nullptr; }, 5000));
    }
    QtScriptView& Box() { return form.EditorWidget()->RTB(); }
    ScriptAssistSession& Session() { return form.ScriptNames(); }
    std::string Text() { return form.EditorWidget()->syntax().Text(); }
    void CaretAfter(const std::string& marker) {
        const std::size_t at = Text().find(marker);
        ASSERT_NE(at, std::string::npos) << marker;
        Box().SetSelStart(static_cast<std::int32_t>(at + marker.size()));
    }
    // A key pressed and released where the focus is at each moment.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyPress(QApplication::focusWidget(), key, mods);
        QTest::keyRelease(QApplication::focusWidget(), key, mods);
    }
    void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text)); }
    QStringList Rows() {
        QStringList rows;
        const ScriptListModel& model = Session().List().Model();
        for (int i = 0; i < model.rowCount(); ++i)
            rows << QString::fromStdString(model.At(i).name);
        return rows;
    }
    QString Status() { return form.StatusPanels()->Panel(1)->text(); }

    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    FormMain form;
};

TEST_F(ScriptNames, CtrlSpaceListsTheNamesTypingFiltersAndEnterPutsOneIn) {
    CaretAfter("  var gump := GFCreateGump();\r\n  ");
    Type("g");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Session().List().isVisible());
    // Locals first, then the include's names, then the catalogue's and the modules'.
    const QStringList rows = Rows();
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows[0], "gump");
    EXPECT_TRUE(rows.contains("GFTextLine"));
    EXPECT_TRUE(rows.contains("GetVital"));
    EXPECT_LT(rows.indexOf("GFTextLine"), rows.indexOf("GetVital"));
    EXPECT_FALSE(form.Popups().AutoComplete().isVisible());

    Type("ft"); // "gft": filtered without regard to case
    EXPECT_EQ(Rows(), QStringList{"GFTextLine"});
    EXPECT_TRUE(Box().hasFocus());
    Key(Qt::Key_Return);
    EXPECT_FALSE(Session().List().isVisible());
    EXPECT_NE(Text().find("\r\n  GFTextLine\r\nendprogram"), std::string::npos) << Text();
    EXPECT_FALSE(form.Popups().AutoComplete().isVisible());

    // Tab puts the chosen name in as Enter does.
    Type(" GFC");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(Rows(), QStringList{"GFCreateGump"});
    Key(Qt::Key_Tab);
    EXPECT_FALSE(Session().List().isVisible());
    EXPECT_NE(Text().find("GFTextLine GFCreateGump\r\n"), std::string::npos) << Text();

    // Escape closes the list and changes nothing.
    Type(" GF");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Session().List().isVisible());
    const std::string before = Text();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Session().List().isVisible());
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(Box().hasFocus());

    // A click on the script closes it too.
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Session().List().isVisible());
    QTest::mouseClick(Box().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(Session().List().isVisible());
}

TEST_F(ScriptNames, TheWorldIsReadAgainAMomentAfterAnEditNotOnTheKey) {
    CaretAfter("  var gump := GFCreateGump();\r\n  ");
    Type("var fresh;");
    // The key itself read nothing: the world is still the one from before it.
    EXPECT_TRUE(Session().Updater().Stale());
    const std::int32_t caret = Box().SelStart(); // a local of the program, declared before the caret
    EXPECT_EQ(Session().Updater().Latest()->Find("fresh", caret).declaration, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Session().Updater().Stale(); }, 5000));
    EXPECT_NE(Session().Updater().Latest()->Find("fresh", caret).declaration, nullptr);
}

TEST_F(ScriptNames, AScriptOpenedIsNeverOfferedTheNamesOfTheOneShownBefore) {
    // Larger than a script read at once: its own names wait for the worker.
    const std::string other =
        "program other(who)\r\n  var mine;\r\n  \r\n" + CommentLines(70000) + "endprogram\r\n";
    test::WriteBytes(dir / "pol/scripts/other.src", other);
    const std::weak_ptr<const ScriptWorld> before = Session().Updater().Latest();
    ASSERT_FALSE(before.expired());
    form.Documents().OpenPath(dir / "pol/scripts/other.src", "");
    // The last script's world goes as the other comes in, not once the other's is read.
    EXPECT_TRUE(before.expired());
    Box().setFocus();
    CaretAfter("  var mine;\r\n  ");
    Type("GF");
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(Rows().contains("GFTextLine")) << "start.src's include is not other.src's";
    Key(Qt::Key_Escape);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !Session().Updater().Stale() && Session().Updater().Latest(); }, 5000));
    EXPECT_EQ(Session().Updater().Latest()->Path(), dir / "pol/scripts/other.src");
}

TEST_F(ScriptNames, CtrlSpaceReplacesTheAutomaticList) {
    CaretAfter("  var gump := GFCreateGump();\r\n  ");
    Type("Get");
    ASSERT_TRUE(form.Popups().AutoComplete().isVisible()); // the catalogue's own list
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(Session().List().isVisible());
    EXPECT_FALSE(form.Popups().AutoComplete().isVisible());
    EXPECT_EQ(Rows(), QStringList{"GetVital"});
}

TEST_F(ScriptNames, AnIncludesFunctionGetsItsOwnTipNotTheBuiltInsOfPartOfItsName) {
    CaretAfter("  var gump := GFCreateGump();\r\n  ");
    Type("AP_GetVital(");
    EXPECT_TRUE(Session().Tip().isVisible());
    EXPECT_EQ(Session().Tip().Label().text(), "<nobr>AP_GetVital(who, vital_name)</nobr>");
    EXPECT_FALSE(form.Popups().CompleteFunction().isVisible()); // not GetVital's

    // The catalogue's own names keep the catalogue's tip.
    Key(Qt::Key_Return);
    Type("GetVital(");
    EXPECT_TRUE(form.Popups().CompleteFunction().isVisible());
    EXPECT_FALSE(Session().Tip().isVisible());
}

TEST_F(ScriptNames, CtrlShiftSpaceBoldsTheArgumentTheCaretIsIn) {
    CaretAfter("  var gump := GFCreateGump();\r\n  ");
    Type("GFTextLine(gump, Max(1, 2)");
    Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Session().Tip().isVisible());
    // The nested call's comma is not counted: the caret is in the second argument.
    EXPECT_EQ(Session().Tip().Label().text(),
              "<nobr>GFTextLine(byref gump, <b>x</b>, y, color, text)</nobr>");
    Type(", 5, ");
    EXPECT_EQ(Session().Tip().Label().text(),
              "<nobr>GFTextLine(byref gump, x, y, <b>color</b>, text)</nobr>");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Session().Tip().isVisible());
}

TEST_F(ScriptNames, F2OpensTheIncludeAtTheDeclarationAndAltLeftComesBack) {
    CaretAfter("GFCreate");
    const std::int32_t caret = Box().SelStart();
    Key(Qt::Key_F2);
    ASSERT_EQ(form.Store().max(), 2);
    EXPECT_EQ(form.TabStripWidget()->Model().GetTab(), 2);
    EXPECT_EQ(std::filesystem::path(form.Store().Files(2).Path),
              std::filesystem::path(dir / "pol/scripts/include/gumps.inc"));
    // Line 2, column 10: the name after "function ".
    EXPECT_EQ(Box().SelStart(), Box().PositionOfLine(1) + 9);
    EXPECT_TRUE(Status().contains("GFCreateGump")) << Status().toStdString();

    Box().setFocus();
    Key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(form.TabStripWidget()->Model().GetTab(), 1);
    EXPECT_EQ(Box().SelStart(), caret);

    // A declaration far down the file is shown in the middle of the view.
    Key(Qt::Key_Left, Qt::AltModifier);
    CaretAfter("  var gump := GFCreateGump();\r\n  ");
    Type("FarAway");
    Key(Qt::Key_F2);
    ASSERT_EQ(form.TabStripWidget()->Model().GetTab(), 2);
    const std::int32_t line = Box().LineIndexOf(Box().SelStart());
    EXPECT_EQ(line, 408);
    const RichTextBox& view = Box();
    EXPECT_GE(line, view.FirstVisibleLine());
    EXPECT_LT(line, view.FirstVisibleLine() + view.VisibleLines());
    Key(Qt::Key_Left, Qt::AltModifier);

    // A name declared nowhere says so.
    CaretAfter("progr");
    Key(Qt::Key_F2);
    EXPECT_EQ(form.TabStripWidget()->Model().GetTab(), 1);
    EXPECT_TRUE(Status().contains("No declaration of program")) << Status().toStdString();
}

} // namespace
} // namespace qm
