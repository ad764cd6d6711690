// Every part of the window reached from the keyboard: the script's context menu at the caret, the file
// panel, the Output panel, and Escape back to the script or out of the configuration dialog.
#include "mainwindow/qt/KeyboardReach.h"

#include "../../documents/DocumentFakes.h"
#include "../../platform/TempDir.h"
#include "../../qt/WidgetTestSupport.h"
#include "documents/qt/FileBrowserWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/FormMain.h"
#include "settings/qt/Config.h"
#include "settings/qt/SettingsSession.h"
#include "tools/qt/ShellControlWidget.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace qm {
namespace {

using test::TypeToFocus;
using test::WaitFor;

// Drives a shown FormMain by keystrokes and checks where the keyboard focus, the context menu and
// the panels end up. The fixture opens a three-line script from a temporary folder and leaves the
// focus in the script box, the state in which each test begins. A test then types a key, reads
// back QApplication::focusWidget(), visibility or the script's text, and goes on from there, so
// the steps within a test depend on one another. The window is exposed and activated before focus
// is asked for, since Qt gives focus only inside the active window.
class KeyboardReach : public ::testing::Test {
protected:
    KeyboardReach() : form(DocumentUi{&dialogs, nullptr, nullptr, dir / "Quillmark.ini"}) {
        test::WriteBytes(dir / "a.src", "program a()\r\n    print(1);\r\nendprogram\r\n");
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        form.Documents().OpenPath(dir / "a.src", "");
        Box().setFocus();
        EXPECT_TRUE(WaitFor([&] { return Box().hasFocus(); }));
    }
    QWidget& Box() { return form.EditorWidget()->RTB(); }

    // The order of declaration matters: form's initializer uses dir and dialogs, so both must be
    // built first. Destruction runs backwards, so the window goes before the dialogs it points to.
    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    FormMain form;
};

TEST_F(KeyboardReach, ShiftF10AndTheMenuKeyOpenTheScriptsMenuAtTheCaret) {
    std::vector<QPoint> opened;
    // Takes the place of the real popup, so each key leaves only a recorded point and the second
    // key still finds the focus in the script.
    form.Build().PopupTextBoxMenu = [&](const QPoint& at) { opened.push_back(at); };
    form.EditorWidget()->syntax().SetPosition(17); // inside "print"
    TypeToFocus(Qt::Key_F10, QString(), Qt::ShiftModifier);
    TypeToFocus(Qt::Key_Menu);
    ASSERT_EQ(opened.size(), 2u);
    const RichTextBox& box = form.EditorWidget()->RTB();
    // CaretPos is relative to the box, while the recorded points are global, hence the mapping
    // before the two are compared.
    const QPoint caret = Box().mapToGlobal(QPoint(box.CaretPos().x, box.CaretPos().y));
    for (const QPoint& at : opened) {
        EXPECT_EQ(at.x(), caret.x());
        EXPECT_GT(at.y(), caret.y()); // under the caret's line
        EXPECT_LT(at.y(), caret.y() + 40);
    }
    // Typed nothing into the script.
    EXPECT_EQ(form.EditorWidget()->syntax().Text(), "program a()\r\n    print(1);\r\nendprogram\r\n");
}

TEST_F(KeyboardReach, KeysReachTheFilePanelAndTheOutputAndEscapeComesBack) {
    TypeToFocus(Qt::Key_E, QString(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.FilePanel()->ListView());
    TypeToFocus(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), &Box());

    ShellControlWidget* output = form.Build().ShellPanel();
    // The panel must start hidden, or the visibility check after the shortcut would prove nothing.
    ASSERT_FALSE(output->isVisible());
    TypeToFocus(Qt::Key_U, QString(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(output->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), output->OutPut());
    TypeToFocus(Qt::Key_Escape);
    EXPECT_FALSE(output->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &Box());
    // Typing goes on in the script.
    TypeToFocus(Qt::Key_Z, QStringLiteral("z"));
    // The z lands after the last line break because the caret stands at the end of the script; the
    // trip through both panels has added nothing else.
    EXPECT_EQ(form.EditorWidget()->syntax().Text(), "program a()\r\n    print(1);\r\nendprogram\r\nz");
}

TEST_F(KeyboardReach, EscapeClosesTheConfigurationDialogAsItsCloseBoxDoes) {
    Config* dialog = form.Settings().ShowDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QApplication::setActiveWindow(dialog);
    // ShowDialog returns while the dialog is still open, so the focus has to be awaited: Escape
    // must reach a widget inside the dialog, not the main window.
    ASSERT_TRUE(WaitFor([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }));
    // Closing may delete the dialog. The QPointer then turns null, and the check below stops there
    // instead of calling isVisible on a dead object.
    QPointer<Config> watched(dialog);
    TypeToFocus(Qt::Key_Escape);
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
}

} // namespace
} // namespace qm
