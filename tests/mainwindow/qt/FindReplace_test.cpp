// Find/Replace and the About box as the user meets them: through the menus, the dialog's own buttons and
// keys, on the main window's real editor.
#include "mainwindow/qt/FindReplace.h"

#include "../../documents/DocumentFakes.h"
#include "documents/FileManagment.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "editor/qt/QtScriptView.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/Help.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qm {
namespace {

class FindDialog : public ::testing::Test {
protected:
    FindDialog() : form(DocumentUi{&dialogs, nullptr, nullptr, IniPath()}) {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Search works on a shown document; the name prompt is answered as cancelled.
        form.Documents().FileNew();
        Editor().SetText("a foo b foo c");
        Editor().SetPosition(0);
    }
    POLSyntax& Editor() { return form.EditorWidget()->syntax(); }
    RichTextBox& Box() { return Editor().RTB(); }
    std::pair<int, int> Selection() { return {Box().SelStart(), Box().SelLength()}; }

    // Waits until the dialog is exposed, since the visibility checks and simulated clicks need it
    // on screen. The pointer is good only until the dialog closes; after that, call Open again.
    FindReplace* Open(QAction* command) {
        command->trigger();
        FindReplace* dialog = form.FindReplaceDialog().Get();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }
    // Clearing first lets a test search for a second text in the same dialog; otherwise "foo"
    // typed after "c" would make "cfoo".
    static void Type(QLineEdit* box, const char* text) {
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
    static void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    std::string IniPath() const { return home.filePath(QStringLiteral("Quillmark.ini")).toStdString(); }

    // The searches keep their options and texts in a settings file of the test's own.
    QTemporaryDir home;
    // Declared before the form, which is given its address: members are built in this order and
    // destroyed in reverse, so the dialogs outlive the window.
    test::ScriptedDialogs dialogs;
    FormMain form;
};

TEST_F(FindDialog, CaptionsAndFirstLook) {
    FindReplace* d = Open(form.mnuSearchFind);
    EXPECT_TRUE(d->windowTitle().isEmpty());
    EXPECT_EQ(d->Frame2->title(), QStringLiteral("Direccion:"));
    EXPECT_EQ(d->Option1->text(), QStringLiteral("UP"));
    EXPECT_EQ(d->Option2->text(), QStringLiteral("DOWN"));
    EXPECT_EQ(d->Label3->text(), QStringLiteral("Find What?"));
    EXPECT_EQ(d->Label2->text(), QStringLiteral("Replace With:"));
    EXPECT_EQ(d->Find->text(), QStringLiteral("Find"));
    EXPECT_EQ(d->Replace->text(), QStringLiteral("Replace"));
    EXPECT_TRUE(d->Option2->isChecked());
    EXPECT_FALSE(d->Replace->isVisible());
    EXPECT_FALSE(d->TextToReplace->isVisible());
    EXPECT_FALSE(d->Label2->isVisible());
    // Fixed size, centred on the screen.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    const QPoint centre = d->screen()->availableGeometry().center();
    EXPECT_LE((d->geometry().center() - centre).manhattanLength(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->TextToFindList));
}

TEST_F(FindDialog, FindsDownAndWrapsOverTwoPresses) {
    FindReplace* d = Open(form.mnuSearchFind);
    Type(d->TextToFind, "c");
    Press(d->Find);
    EXPECT_EQ(Selection(), std::make_pair(12, 1));
    Press(d->Find); // no further one: the caret parks at the top
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    // Enter in the search text is a press of Find.
    QTest::keyClick(d->TextToFind, Qt::Key_Return);
    // The search begins again from the parked caret at 0, so the same "c" is found a second time.
    EXPECT_EQ(Selection(), std::make_pair(12, 1));

    // Upwards from there: the "foo" before it, then the one before that.
    QTest::mouseClick(d->Option1, Qt::LeftButton);
    Type(d->TextToFind, "foo");
    Press(d->Find);
    EXPECT_EQ(Selection(), std::make_pair(8, 3));
    Press(d->Find);
    EXPECT_EQ(Selection(), std::make_pair(2, 3));
}

// The keys as the user types them: each press and release goes to the widget holding the focus, which in
// the search text is its drop-down, not the edit line inside it.
TEST_F(FindDialog, EnterTypedInTheSearchTextFindsAndEscapeCloses) {
    FindReplace* d = Open(form.mnuSearchFind);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->TextToFindList));
    // A key whose press closes the dialog lets its release go to the window the focus went back to.
    const auto key = [this](Qt::Key k, const QString& text) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), k, text, Qt::NoModifier);
        QWidget* focused = QApplication::focusWidget();
        QTest::sendKeyEvent(QTest::Release, focused ? focused : static_cast<QWidget*>(&form), k, text,
                            Qt::NoModifier);
    };
    key(Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(d->TextToFind->text(), QStringLiteral("c"));
    key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Selection(), std::make_pair(12, 1));
    EXPECT_TRUE(d->isVisible());
    key(Qt::Key_Escape, QString());
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(FindDialog, ReplaceReplacesTheMatchAndSelectsTheNext) {
    FindReplace* d = Open(form.mnuSearchReplace);
    EXPECT_TRUE(d->Replace->isVisible());
    EXPECT_TRUE(d->TextToReplace->isVisible());
    EXPECT_TRUE(d->Label2->isVisible());
    Type(d->TextToFind, "foo");
    Type(d->TextToReplace, "bar");
    Press(d->Find);
    EXPECT_EQ(Selection(), std::make_pair(2, 3));
    Press(d->Replace);
    // "foo" and "bar" are equally long, so the second match is still at 8 after the first
    // replacement.
    EXPECT_EQ(Editor().Text(), "a bar b foo c");
    EXPECT_EQ(Selection(), std::make_pair(8, 3));
    Press(d->Replace);
    EXPECT_EQ(Editor().Text(), "a bar b bar c");
    // With no match left after the last replacement, the caret parks at the top, as it does for
    // Find.
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
}

TEST_F(FindDialog, AnEmptyReplacementOnlyFinds) {
    FindReplace* d = Open(form.mnuSearchReplace);
    Type(d->TextToFind, "foo");
    Press(d->Find);
    Press(d->Replace);
    EXPECT_EQ(Editor().Text(), "a foo b foo c");
    // The first match stays as it was, yet the press still moves the selection from 2 on to 8.
    EXPECT_EQ(Selection(), std::make_pair(8, 3));
}

TEST_F(FindDialog, TheMainWindowRefusesInputWhileTheDialogIsOpen) {
    FindReplace* d = Open(form.mnuSearchFind);
    EXPECT_FALSE(form.isEnabled());
    // The dialog is a window of its own: disabling the main window leaves it usable.
    EXPECT_TRUE(d->isEnabled());
    EXPECT_TRUE(d->TextToFind->isEnabled());

    QTest::keyClick(form.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QTest::mouseClick(form.EditorWidget(), Qt::LeftButton);
    // The fixture's own document is the one counted; a second would mean that Ctrl+N got through.
    EXPECT_EQ(form.Store().max(), 1);

    QTest::keyClick(d->TextToFind, Qt::Key_Escape);
    EXPECT_TRUE(form.isEnabled());
    // Shortcuts answer only in the active window, and the dialog held that place until Escape
    // closed it.
    QApplication::setActiveWindow(&form);
    QTest::keyClick(form.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    // The same key now adds a document, which shows that the disabled window, not the way the key
    // was sent, stopped it before.
    EXPECT_EQ(form.Store().max(), 2);
}

TEST_F(FindDialog, ClosingDiscardsItSoTheNextStartsEmpty) {
    FindReplace* d = Open(form.mnuSearchReplace);
    Type(d->TextToFind, "foo");
    Type(d->TextToReplace, "bar");
    QTest::mouseClick(d->Option1, Qt::LeftButton);
    d->windowHandle()->close(); // the close box
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(form.FindReplaceDialog().Exists());

    // Nothing selected and no word at the caret: the search text starts empty.
    Editor().SetText("a foo b  c");
    Editor().SetPosition(8);
    d = Open(form.mnuSearchFind);
    EXPECT_TRUE(d->TextToFind->text().isEmpty());
    EXPECT_TRUE(d->TextToReplace->text().isEmpty());
    EXPECT_TRUE(d->Option2->isChecked());
    EXPECT_FALSE(d->Replace->isVisible());
    EXPECT_FALSE(d->TextToReplace->isVisible());
}

// A character no Windows-1252 byte shows cannot be in the script: it finds
// nothing, neither the '?' that stands for it elsewhere nor anything it would replace.
TEST_F(FindDialog, ACharacterWithoutAByteFindsNothing) {
    Editor().SetText("a?c a?c");
    Editor().SetPosition(0);
    FindReplace* d = Open(form.mnuSearchReplace);
    d->TextToFind->setText(QString(QChar(0x142)));
    d->TextToReplace->setText(QStringLiteral("x"));
    Press(d->Find);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    Box().SetSelStart(1);
    Box().SetSelLength(1);
    Press(d->Replace);
    EXPECT_EQ(Editor().Text(), "a?c a?c");
    d->TextToFind->setText(QStringLiteral("a") + QChar(0x142) + QStringLiteral("c"));
    Press(d->Find);
    EXPECT_EQ(Editor().Text(), "a?c a?c");
    EXPECT_NE(Selection(), std::make_pair(4, 3));
}

// Tab goes from a text box to the next text box, then to the options and the
// buttons, so that typing on after a Tab lands in the replacement.
TEST_F(FindDialog, TabGoesFromTheSearchTextToTheReplacement) {
    FindReplace* d = Open(form.mnuSearchReplace);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->TextToFindList));
    const auto typeToFocused = [](Qt::Key key, const QString& text = {}) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::sendKeyEvent(QTest::Press, focused, key, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key, text, Qt::NoModifier);
    };
    typeToFocused(Qt::Key_F, QStringLiteral("f"));
    typeToFocused(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d->TextToReplace));
    typeToFocused(Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(d->TextToFind->text(), QStringLiteral("f"));
    EXPECT_EQ(d->TextToReplace->text(), QStringLiteral("b"));
    // On round the whole window: every control once, the text boxes before the buttons.
    std::vector<QWidget*> order{QApplication::focusWidget()};
    for (int i = 0; i < 12 && order.back() != d->TextToFindList; ++i) {
        typeToFocused(Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    ASSERT_EQ(order.back(), static_cast<QWidget*>(d->TextToFindList));
    const auto at = [&](QWidget* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    // The direction is one stop, as a group of option buttons is.
    const auto direction = std::min(at(d->Option1), at(d->Option2));
    EXPECT_LT(at(d->TextToReplace), direction);
    EXPECT_LT(direction, at(d->Find));
    EXPECT_LT(at(d->Find), at(d->Replace));
    EXPECT_LT(at(d->Replace), std::ptrdiff_t(order.size()) - 1);
}

TEST(SecondaryWindows, StartUpMakesThemHiddenAndShutDownClosesThem) {
    FormMain form;
    // Load() makes both windows ahead of any menu command; the other tests here skip it and get
    // theirs through the command.
    form.Load();
    ASSERT_TRUE(form.FindReplaceDialog().Exists());
    ASSERT_TRUE(form.AboutBox().Exists());
    EXPECT_FALSE(form.FindReplaceDialog().Get()->isVisible());
    EXPECT_FALSE(form.AboutBox().Get()->isVisible());
    form.show();
    form.mnuFileExit->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form.FindReplaceDialog().Exists());
    EXPECT_FALSE(form.AboutBox().Exists());
}

TEST(AboutBox, LooksAsDesigned) {
    FormMain form;
    form.mnuHelpInfo->trigger();
    Help* about = form.AboutBox().Get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About..."));
    // Masked because the flags also carry hint bits; only the window type is compared.
    EXPECT_EQ(about->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(about->Label1->text(), QStringLiteral("Quillmark V1.0.0 Beta2"));
    EXPECT_EQ(about->DveloperLabel->text(), QStringLiteral("Developers List:"));
    EXPECT_TRUE(about->DevelopersList->isReadOnly());
    EXPECT_EQ(about->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(about->DveloperLabel->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(about->DevelopersList->palette().color(QPalette::Base), QColor(255, 128, 0));
    EXPECT_EQ(about->Label1->font().pointSizeF(), 15.0);
    EXPECT_TRUE(about->Label1->font().bold());
    // Read as a fraction: the whole-number point size could not tell 15.75 from its rounded value.
    EXPECT_EQ(about->DveloperLabel->font().pointSizeF(), 15.75);
    EXPECT_EQ(about->DevelopersList->font().pointSizeF(), 9.75);
    EXPECT_EQ(about->Label2->font().pointSizeF(), 9.75);
    // The notice names the project and what it is for, no people.
    EXPECT_TRUE(about->Label2->text().contains(QStringLiteral("Quillmark")));
    EXPECT_TRUE(about->Label2->text().contains(QStringLiteral("POL")));
    EXPECT_EQ(about->Background(), RGB(0, 0, 255));
    EXPECT_EQ(about->Timer->interval(), 100);
    // Not modal: the main window stays usable.
    EXPECT_TRUE(form.isEnabled());
}

TEST(AboutBox, EveryActivationRunsTheColoursUntilItCloses) {
    FormMain form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.mnuHelpInfo->trigger();
    Help* about = form.AboutBox().Get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    // Being exposed does not mean being active, and it is activation that starts the timer, so the
    // focus is awaited first.
    QTRY_VERIFY(QGuiApplication::focusWindow() == about->windowHandle());
    EXPECT_TRUE(about->Timer->isActive());

    // Counted, not timed: each tick sets a new red over green 200 and blue 100.
    std::vector<Colour> seen;
    // The list is captured by reference; closing the box below ends the ticks before the list goes
    // out of scope.
    QObject::connect(about->Timer, &QTimer::timeout, about, [&] { seen.push_back(about->Background()); });
    // At 100 ms a tick, five take about half a second; the 5000 ms limit only leaves room for a
    // slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 5, 5000);
    for (Colour c : seen) {
        EXPECT_EQ(GreenOf(c), 200);
        EXPECT_EQ(BlueOf(c), 100);
    }
    // At least five, not exactly: ticks may have passed before the counting began.
    EXPECT_GE(about->Ticks(), 5);

    // Another window takes the focus: the colours go on.
    QApplication::setActiveWindow(&form);
    const int ticks = about->Ticks();
    QTRY_VERIFY_WITH_TIMEOUT(about->Ticks() > ticks, 5000);

    about->close();
    EXPECT_FALSE(form.AboutBox().Exists());
    form.mnuHelpInfo->trigger();
    Help* again = form.AboutBox().Get();
    // No events are processed between the command and these checks, so the new box has had no tick
    // and still shows its starting blue.
    EXPECT_EQ(again->Ticks(), 0);
    EXPECT_EQ(again->Background(), RGB(0, 0, 255));
}

// A hit on the screen where the dialog stands is not left under it: the dialog steps aside, above the hit
// or below it, as Windows Notepad's does, so the selected text shows.
TEST_F(FindDialog, TheDialogStepsAsideFromAHitItWouldCover) {
    QtScriptView& view = form.EditorWidget()->RTB();
    FindReplace* d = Open(form.mnuSearchFind);
    // The line of the script under the dialog's middle holds the only "needle".
    const QPoint middle = view.viewport()->mapFromGlobal(d->frameGeometry().center());
    const std::int32_t covered = middle.y() / view.LinePixels();
    ASSERT_TRUE(view.viewport()->rect().contains(middle)) << "the dialog stands off the script";
    std::string text;
    for (int line = 0; line < 60; ++line)
        text += (line == covered ? "x needle" : std::string("x")) + "\r\n";
    Editor().SetText(text);
    Editor().SetPosition(0);
    Type(d->TextToFind, "needle");
    Press(d->Find);
    ASSERT_EQ(Box().SelText(), "needle");
    ASSERT_EQ(view.LineIndexOf(view.SelStart()), covered);
    const QRect hit =
        view.PositionRect(view.SelStart()) | view.PositionRect(view.SelStart() + view.SelLength());
    const QRect onScreen(view.viewport()->mapToGlobal(hit.topLeft()), hit.size());
    EXPECT_TRUE(view.viewport()->rect().contains(hit)) << "the hit is not in view";
    EXPECT_FALSE(d->frameGeometry().intersects(onScreen)) << "the dialog covers the hit";
}

} // namespace
} // namespace qm
