// What the search dialog adds to its design, as a user meets it: Match case, Whole word, Replace All, what
// status panel 1 says, the last searches, F3 and its kin, and the search text it opens with.
#include "mainwindow/qt/FindReplace.h"

#include "../../documents/DocumentFakes.h"
#include "documents/FileManagment.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace qm {
namespace {

// Drives the search dialog and the search keys of a real main window with simulated clicks and key
// events, then reads the result from the editor's selection, its text and status panel 1. A test
// opens the dialog through its menu action, works its controls, and closes it with Escape before
// sending keys meant for the editor. Start can be called again in a test to stand for the next run
// of the program: the new window uses the same ini file, so what was kept shows up there. Pointers
// taken from the previous window must be fetched again afterwards.
class SearchOptionsUi : public ::testing::Test {
protected:
    SearchOptionsUi() { Start(); }

    void Start() {
        // The old window must be gone before the new one is built. Assigning over it would
        // construct the second while the first still lived, with both on the same ini file.
        form.reset();
        form = std::make_unique<FormMain>(DocumentUi{
            &dialogs, nullptr, nullptr, home.filePath(QStringLiteral("Quillmark.ini")).toStdString()});
        form->Load();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Documents().FileNew();
        // The tests count on these offsets: CInt at 5, cint at 15, CINT at 25 and Cint2 at 35. The
        // four differ in case, and the last is only part of a longer word.
        Editor().SetText("x := CInt(a) + cint(b) + CINT(c) + Cint2(d)");
        Editor().SetPosition(0);
        QApplication::setActiveWindow(form.get());
    }
    POLSyntax& Editor() { return form->EditorWidget()->syntax(); }
    RichTextBox& Box() { return Editor().RTB(); }
    std::pair<int, int> Selection() { return {Box().SelStart(), Box().SelLength()}; }
    // The cast is unchecked, so it relies on the form having installed its own StatusBar class.
    QString Panel1() { return static_cast<StatusBar*>(form->statusBar())->Panel(1)->text(); }

    // The dialog is fetched only after the command has run, and the wait makes sure that it is on
    // screen before clicks and keys are sent to it.
    FindReplace* Open(QAction* command) {
        command->trigger();
        FindReplace* dialog = form->FindReplaceDialog().Get();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }
    // The text goes in as single key presses, not through setText, so that the box reacts as it
    // does to a user, completion included. The old content is cleared first.
    static void Type(QLineEdit* box, const char* text) {
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
    // On a check box this toggles, so pressing Match case in a fresh dialog turns it off.
    static void Press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A key as the user types it: its press and its release each go to
    // whichever widget has the focus at that moment.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::sendKeyEvent(QTest::Press, focused, key, QString(), modifiers);
        // The focus is asked for again because the press may have moved it: Escape closes the
        // dialog, and the release then belongs to another widget, or to none.
        if (QWidget* now = QApplication::focusWidget())
            QTest::sendKeyEvent(QTest::Release, now, key, QString(), modifiers);
    }
    // Escape is sent from the search box, then the main window is activated. Waiting until the
    // editor has the focus matters, since Key sends to the focused widget and a following F3 or
    // Ctrl+Z would otherwise go astray.
    void Close(FindReplace* d) {
        d->TextToFind->setFocus();
        Key(Qt::Key_Escape);
        QApplication::setActiveWindow(form.get());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&form->EditorWidget()->RTB()));
    }

    // Members are destroyed in reverse order: the form goes first, while the scripted dialogs it
    // points to and the folder of its ini file still exist.
    QTemporaryDir home;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<FormMain> form;
};

TEST_F(SearchOptionsUi, MatchCaseAndWholeWordChooseTheMatchesAndAreKeptBetweenRuns) {
    FindReplace* d = Open(form->mnuSearchFind);
    // The designed search is the default: case matters, any part of a word.
    EXPECT_TRUE(d->MatchCase->isChecked());
    EXPECT_FALSE(d->WholeWord->isChecked());
    Type(d->TextToFind, "cint");
    Press(d->Find);
    // With case respected, CInt at 5 is passed over and the first match is cint at 15.
    EXPECT_EQ(Selection(), std::make_pair(15, 4));

    Press(d->MatchCase);
    Editor().SetPosition(0);
    Press(d->Find);
    EXPECT_EQ(Selection(), std::make_pair(5, 4));
    Press(d->WholeWord);
    Editor().SetPosition(22);
    Press(d->Find);
    // CINT, then on past Cint2, which is no whole word, and round.
    EXPECT_EQ(Selection(), std::make_pair(25, 4));
    Press(d->Find);
    // Wrapping from the dialog selects nothing: it puts the caret at the top, and the next Find
    // would search from there.
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    EXPECT_EQ(Panel1(), QStringLiteral("Search wrapped to the top"));
    Close(d);

    Start();
    d = Open(form->mnuSearchFind);
    EXPECT_FALSE(d->MatchCase->isChecked());
    EXPECT_TRUE(d->WholeWord->isChecked());
}

TEST_F(SearchOptionsUi, ReplaceAllReplacesEveryMatchAndOneUndoTakesItBack) {
    const std::string before = Editor().Text();
    FindReplace* d = Open(form->mnuSearchReplace);
    EXPECT_TRUE(d->ReplaceAll->isVisible());
    EXPECT_EQ(d->ReplaceAll->text(), QStringLiteral("Replace All"));
    Press(d->MatchCase);
    Type(d->TextToFind, "cint");
    Type(d->TextToReplace, "CInt");
    Editor().SetPosition(30); // from the top, wherever the caret is
    Press(d->ReplaceAll);
    // Cint2 changes as well because Whole word is off, which makes the count below 4.
    EXPECT_EQ(Editor().Text(), "x := CInt(a) + CInt(b) + CInt(c) + CInt2(d)");
    EXPECT_EQ(Panel1(), QStringLiteral("Replaced 4 matches"));
    Type(d->TextToFind, "nothing");
    Press(d->ReplaceAll);
    EXPECT_EQ(Panel1(), QStringLiteral("Not found"));
    Close(d);
    // The failed Replace All in between left no undo step of its own, so a single Ctrl+Z restores
    // the four replacements together.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Editor().Text(), before);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Editor().Text(), "x := CInt(a) + CInt(b) + CInt(c) + CInt2(d)");
}

TEST_F(SearchOptionsUi, StatusPanelSaysNotFoundAndWrapped) {
    FindReplace* d = Open(form->mnuSearchFind);
    Type(d->TextToFind, "nowhere");
    Press(d->Find);
    EXPECT_EQ(Panel1(), QStringLiteral("Not found"));
    Type(d->TextToFind, "CINT");
    Press(d->Find);
    EXPECT_EQ(Selection(), std::make_pair(25, 4));
    // A hit clears the earlier "Not found". The panel is empty because the new document has no
    // path to show.
    EXPECT_EQ(Panel1(), QString());
    QTest::mouseClick(d->Option1, Qt::LeftButton); // up
    Press(d->Find);
    // Case still matters, so there is no other CINT above offset 25 and the upward search has to
    // go round.
    EXPECT_EQ(Panel1(), QStringLiteral("Search wrapped to the bottom"));
}

TEST_F(SearchOptionsUi, TheSearchTextListsTheLastSearchesAcrossRuns) {
    FindReplace* d = Open(form->mnuSearchFind);
    for (const char* text : {"CInt", "cint", "CInt"}) {
        Type(d->TextToFind, text);
        QTest::keyClick(d->TextToFind, Qt::Key_Return);
    }
    // Three searches leave two entries: the repeated CInt moves to the front instead of being
    // added again, and cint stays separate because entries differ by case.
    ASSERT_EQ(d->TextToFindList->count(), 2);
    EXPECT_EQ(d->TextToFindList->itemText(0), QStringLiteral("CInt"));
    EXPECT_EQ(d->TextToFindList->itemText(1), QStringLiteral("cint"));
    // The list does not complete what is typed from its entries.
    Type(d->TextToFind, "ci");
    EXPECT_EQ(d->TextToFind->text(), QStringLiteral("ci"));
    Close(d);

    Start();
    d = Open(form->mnuSearchFind);
    // The "ci" typed above was never searched for, so it is not in the list.
    ASSERT_EQ(d->TextToFindList->count(), 2);
    EXPECT_EQ(d->TextToFindList->itemText(1), QStringLiteral("cint"));
    d->TextToFindList->setCurrentIndex(1);
    EXPECT_EQ(d->TextToFind->text(), QStringLiteral("cint"));
}

TEST_F(SearchOptionsUi, F3AndShiftF3RepeatTheLastSearchWithoutTheDialog) {
    FindReplace* d = Open(form->mnuSearchFind);
    Press(d->MatchCase);
    Type(d->TextToFind, "cint");
    Press(d->Find);
    EXPECT_EQ(Selection(), std::make_pair(5, 4));
    Close(d);
    Key(Qt::Key_F3);
    // F3 keeps the dialog's options as well as its text. With case respected, cint at 15 would be
    // the only match and the next F3 could not reach 25.
    EXPECT_EQ(Selection(), std::make_pair(15, 4));
    Key(Qt::Key_F3);
    EXPECT_EQ(Selection(), std::make_pair(25, 4));
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), std::make_pair(15, 4));
    // Exists is asked first, so Get is called only when there is a dialog to look at.
    EXPECT_FALSE(form->FindReplaceDialog().Exists() && form->FindReplaceDialog().Get()->isVisible());
}

TEST_F(SearchOptionsUi, CtrlF3SearchesTheWordAtTheCaret) {
    Editor().SetText("CInt(a); CInt(b); x");
    Editor().SetPosition(2);
    Key(Qt::Key_F3, Qt::ControlModifier);
    // The caret is inside the first CInt, yet the search moves on to the next one, at 9.
    EXPECT_EQ(Selection(), std::make_pair(9, 4));
    Key(Qt::Key_F3);
    // Unlike Find in the dialog, F3 wraps and selects the match in the same step: from 9 it goes
    // round to 0.
    EXPECT_EQ(Selection(), std::make_pair(0, 4));
    EXPECT_EQ(Panel1(), QStringLiteral("Search wrapped to the top"));
    // It is the last search now, in the dialog's list too.
    FindReplace* d = Open(form->mnuSearchFind);
    EXPECT_EQ(d->TextToFindList->itemText(0), QStringLiteral("CInt"));
}

TEST_F(SearchOptionsUi, TheDialogOpensWithTheSelectionOrTheWordAtTheCaret) {
    Editor().SetPosition(16); // in cint
    FindReplace* d = Open(form->mnuSearchFind);
    EXPECT_EQ(d->TextToFind->text(), QStringLiteral("cint"));
    // Ready to be typed over.
    EXPECT_EQ(d->TextToFind->selectedText(), QStringLiteral("cint"));
    Close(d);
    Box().SetSelStart(5);
    Box().SetSelLength(7);
    d = Open(form->mnuSearchReplace);
    // A selection is taken as it stands, punctuation included: 7 characters from offset 5 are
    // CInt(a), not just the word CInt.
    EXPECT_EQ(d->TextToFind->text(), QStringLiteral("CInt(a)"));
}

} // namespace
} // namespace qm

namespace qm {
namespace {

// A hit after a miss puts the document's path back where "Not found" stood.
TEST_F(SearchOptionsUi, AHitAfterAMissShowsThePathAgain) {
    const QString path = home.filePath(QStringLiteral("found.src"));
    {
        // The inner scope closes the file, which flushes its buffered text to disk before the
        // document is opened.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("CInt(a);\r\n");
    }
    form->Documents().OpenPath(path.toStdString(), "");
    const QString shownPath = Panel1();
    // An empty panel here would make the last comparison pass without showing that a path came
    // back.
    ASSERT_FALSE(shownPath.isEmpty());
    FindReplace* d = Open(form->mnuSearchFind);
    Type(d->TextToFind, "nowhere");
    Press(d->Find);
    EXPECT_EQ(Panel1(), QStringLiteral("Not found"));
    Type(d->TextToFind, "CInt");
    Press(d->Find);
    EXPECT_EQ(Panel1(), shownPath);
}

} // namespace
} // namespace qm

namespace qm {
namespace {

// The main window is disabled while the dialog is open; what the dialog
// changes in the script is coloured all the same.
TEST_F(SearchOptionsUi, WhatTheDialogReplacesIsColoured) {
    Editor().SetText("x a;\r\nx b;\r\ny c;");
    FindReplace* d = Open(form->mnuSearchReplace);
    // The test means something only while the main window is disabled, so that state is checked
    // first.
    ASSERT_FALSE(form->isEnabled());
    Type(d->TextToFind, "x");
    Type(d->TextToReplace, "if");
    Press(d->ReplaceAll);
    ASSERT_EQ(Editor().Text(), "if a;\r\nif b;\r\ny c;");
    const Colour reserved = Editor().vocab().RGB_RESERVED;
    EXPECT_EQ(Box().ColorRange(0, 2), (std::vector<Colour>{reserved, reserved}));
    // The second "if" is at 7: five characters of "if a;" and two for the line break. By the same
    // count "while" starts at 14.
    EXPECT_EQ(Box().ColorRange(7, 2), (std::vector<Colour>{reserved, reserved}));
    // And one at a time, with Replace.
    Type(d->TextToFind, "y");
    Type(d->TextToReplace, "while");
    Editor().SetPosition(0);
    // Find selects the y first, and Replace then acts on that match.
    Press(d->Find);
    Press(d->Replace);
    ASSERT_EQ(Editor().Text(), "if a;\r\nif b;\r\nwhile c;");
    EXPECT_EQ(Box().ColorRange(14, 1), std::vector<Colour>{reserved});
}

} // namespace
} // namespace qm
