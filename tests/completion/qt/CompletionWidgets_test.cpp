// The completion popups in a shown editor, typed into with QTest as a user types.
#include "completion/qt/EditorPopups.h"

#include "../../qt/WidgetTestSupport.h"
#include "editor/qt/ByteCodec.h"
#include "editor/qt/POLSyntaxWidget.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using qm::EditorPopups;
using qm::POLSyntaxWidget;
using qm::test::TypeTextToFocus;
using qm::test::TypeToFocus;
using qm::test::WaitFor;

namespace {

// Reads the rows in the order the list holds them, so comparing the result checks the sorting as
// well as the names.
QStringList Items(const qm::QtCandidateList& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.Text(i);
    return out;
}

// Each test gets its own shown editor with both popups plugged in, the script "x := " and the
// caret behind it at 5. A word typed next therefore starts at 5, and "Cre" ends at 8, which is
// where the positions expected below come from.
class CompletionWidgets : public testing::Test {
public:
    // A failed ASSERT here makes gtest skip the test body, so no test types into a window that
    // never became active or a box that never got the focus.
    void SetUp() override {
        qm::Vocabulary& v = w.syntax().vocab();
        // CreateNpc stands before CreateItem here, so a list that shows CreateItem first has
        // sorted the names and not just copied them.
        v.SetSTR_Funciones("CreateNpc,CreateItem,Print");
        v.SetSTR_FunctionsSyntax("CreateNpc(x, y, template);CreateItem(x, y, objtype);Print(text)");
        v.SetEnabledAutoComplete(1);
        v.SetEnabledShowFunc(1);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The focus may arrive only after events have run, so it is waited for before the first
        // key is sent.
        Box().setFocus();
        ASSERT_TRUE(WaitFor([&] { return Box().hasFocus(); }));
        QTest::keyClicks(&Box(), "x := ");
    }
    qm::QtScriptView& Box() { return w.RTB(); }
    qm::AutoCompleteWidget& Popup() { return popups.AutoComplete(); }
    qm::QtCandidateList& List() { return popups.AutoComplete().List(); }
    qm::CompleteFunctionWidget& Tip() { return popups.CompleteFunction(); }
    // Leaves the script at "x := Cre", the box disabled and the first entry chosen, with the keys
    // going to the list. The ASSERTs return from this helper alone: after a failure the calling
    // test still runs on.
    void IntoTheList() {
        QTest::keyClicks(&Box(), "Cre");
        ASSERT_TRUE(Popup().isVisible());
        QTest::keyClick(&Box(), Qt::Key_Down);
        ASSERT_TRUE(WaitFor([&] { return List().hasFocus(); }));
    }

    // The order of these two members matters: the popups are built on the editor, so it has to
    // exist before them, and they are destroyed first, while it is still there.
    POLSyntaxWidget w;
    EditorPopups popups{w};
};

TEST_F(CompletionWidgets, TypingCreShowsTheSortedNamesUnderTheCaret) {
    EXPECT_FALSE(Popup().isVisible());
    QTest::keyClicks(&Box(), "Cre");
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Items(List()), (QStringList{"CreateItem", "CreateNpc"}));
    // As a child of the editor, the popup has its position in the editor's coordinates. The
    // caret's rectangle is in those of the box's viewport and has to be mapped before the two can
    // be compared.
    EXPECT_EQ(Popup().parentWidget(), &w);
    // Under the caret's line, starting where the caret stands.
    const QRect caret = Box().CaretRect().translated(Box().viewport()->mapTo(&w, QPoint(0, 0)));
    EXPECT_NEAR(Popup().y(), caret.top() + 20, 1);
    EXPECT_NEAR(Popup().x(), caret.left(), 1);
    // 3135 x 1095 twips, the list 3135 x 1020, at the screen's scale.
    EXPECT_EQ(Popup().Width(), 3135);
    EXPECT_EQ(Popup().Height(), 1095);
    EXPECT_EQ(qm::TwipsOf(List(), qm::WidgetEdge::Height), 1020);
    EXPECT_TRUE(List().font().bold());
    EXPECT_EQ(List().palette().color(QPalette::Text), QColor(0, 0, 255));

    // The script now ends in "Crez", which no name starts with, so the list has nothing left to
    // offer.
    QTest::keyClick(&Box(), Qt::Key_Z);
    EXPECT_FALSE(Popup().isVisible());
}

TEST_F(CompletionWidgets, DownAndEnterPutTheNameInPlaceWithTheCaretBehind) {
    IntoTheList();
    EXPECT_FALSE(Box().isEnabled());
    EXPECT_EQ(List().ListIndex(), 0);
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Box().Text(), "x := CreateItem");
    // The name replaces the three typed letters from 5 on, and its ten letters put the caret at 5
    // + 10 = 15.
    EXPECT_EQ(Box().SelStart(), 15);
    EXPECT_TRUE(Box().isEnabled());
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(WaitFor([&] { return Box().hasFocus(); }));
    // Typing goes on behind the name.
    QTest::keyClicks(&Box(), "(1)");
    EXPECT_EQ(Box().Text(), "x := CreateItem(1)");
}

TEST_F(CompletionWidgets, ArrowsInTheListChooseAnotherName) {
    IntoTheList();
    // The Down inside IntoTheList chose row 0. This one goes to the list itself and moves on to
    // row 1, CreateNpc.
    QTest::keyClick(&List(), Qt::Key_Down);
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Box().Text(), "x := CreateNpc");
}

TEST_F(CompletionWidgets, SpaceEscapeAndAClickGoBackWithTheTextAsItWas) {
    const std::vector<std::pair<const char*, std::function<void(CompletionWidgets&)>>> waysOut = {
        {"Space", [](CompletionWidgets& t) { QTest::keyClick(&t.List(), Qt::Key_Space); }},
        {"Escape", [](CompletionWidgets& t) { QTest::keyClick(&t.List(), Qt::Key_Escape); }},
        {"Click", [](CompletionWidgets& t) { QTest::mouseClick(t.Box().viewport(), Qt::LeftButton); }},
    };
    // All rounds share one editor, so each starts by clearing the script and typing the opening
    // again. A way out that left the box disabled would spoil the rounds after it too.
    for (const auto& [name, leave] : waysOut) {
        Box().SetText("");
        Box().SetSelStart(0);
        QTest::keyClicks(&Box(), "x := ");
        IntoTheList();
        leave(*this);
        EXPECT_EQ(Box().Text(), "x := Cre") << name;
        EXPECT_EQ(Box().SelStart(), 8) << name;
        EXPECT_TRUE(Box().isEnabled()) << name;
        EXPECT_FALSE(Popup().isVisible()) << name;
        EXPECT_TRUE(WaitFor([&] { return Box().hasFocus(); })) << name;
    }
}

// The keys go to whichever widget has the focus at that moment. QTest::keyClick would send press
// and release to the one widget it is given, and so could not show a release landing elsewhere
// than its press.
TEST_F(CompletionWidgets, EscapeLeavesTheListHiddenWhereverItsReleaseGoes) {
    // From the list: the press hides it, the release reaches the script box.
    TypeTextToFocus(QStringLiteral("Cre"));
    ASSERT_TRUE(Popup().isVisible());
    TypeToFocus(Qt::Key_Down);
    ASSERT_TRUE(WaitFor([&] { return List().hasFocus(); }));
    TypeToFocus(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(Box().hasFocus());
    // The letter proves two things at once: the box takes keys again, and its caret is still right
    // behind "Cre".
    TypeTextToFocus(QStringLiteral("Z"));
    EXPECT_EQ(Box().Text(), "x := CreZ");

    // From the script box, the list shown: Escape puts it away, as in any editor.
    TypeToFocus(Qt::Key_Space, QStringLiteral(" "));
    // The space ended "CreZ", for which there are no candidates. This is a new word and brings the
    // list up again.
    TypeTextToFocus(QStringLiteral("Cre"));
    ASSERT_TRUE(Popup().isVisible());
    TypeToFocus(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(Popup().isVisible());
    // Escape carries a character of its own, 27, and none of it may end up in the script.
    EXPECT_EQ(Box().Text(), "x := CreZ Cre");
}

TEST_F(CompletionWidgets, AClickInTheListKeepsTheCaretForTheWayBack) {
    const std::vector<std::pair<const char*, Qt::Key>> waysBack = {{"Space", Qt::Key_Space},
                                                                   {"Escape", Qt::Key_Escape}};
    for (const auto& [name, key] : waysBack) {
        Box().SetText("a\r\nx := ");
        Box().SetSelStart(Box().TextLength());
        TypeTextToFocus(QStringLiteral("Cre"));
        ASSERT_TRUE(Popup().isVisible()) << name;
        const QRect second = List().ItemRect(1);
        // A single click chooses the row and takes the focus but puts nothing in. The script still
        // has the bare "Cre" when the way back is taken.
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_TRUE(List().hasFocus()) << name;
        EXPECT_FALSE(Box().isEnabled()) << name;
        TypeToFocus(key, key == Qt::Key_Space ? QStringLiteral(" ") : QString(QChar(27)));
        EXPECT_TRUE(Box().hasFocus()) << name;
        // Where the Z lands shows the caret that was kept. Had it been lost and reset to 0, the
        // text would begin with "Za".
        TypeTextToFocus(QStringLiteral("Z"));
        EXPECT_EQ(Box().Text(), "a\r\nx := CreZ") << name;
    }
}

TEST_F(CompletionWidgets, ADoubleClickOnAnEntryPutsItIn) {
    TypeTextToFocus(QStringLiteral("Cre"));
    ASSERT_TRUE(Popup().isVisible());
    const QRect second = List().ItemRect(1);
    // The first click already moves the focus into the list and disables the box. The double click
    // therefore has to put the name in and also give the box back.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(Box().Text(), "x := CreateNpc");
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(Box().isEnabled());
    EXPECT_TRUE(WaitFor([&] { return Box().hasFocus(); }));
    TypeTextToFocus(QStringLiteral("("));
    EXPECT_EQ(Box().Text(), "x := CreateNpc(");
}

TEST_F(CompletionWidgets, ThePopupsGoWhenTheCaretLeavesTheirWord) {
    // Left goes back by one letter only, from behind "Cre" to behind "Cr", and even that must hide
    // the list. The other moves leave the word altogether.
    const std::vector<std::pair<const char*, std::function<void(CompletionWidgets&)>>> moves = {
        {"click on another line",
         [](CompletionWidgets& t) {
             QTest::mouseClick(t.Box().viewport(), Qt::LeftButton, {}, t.Box().PositionRect(0).center());
         }},
        {"Left", [](CompletionWidgets&) { TypeToFocus(Qt::Key_Left); }},
        {"Up", [](CompletionWidgets&) { TypeToFocus(Qt::Key_Up); }},
        {"Home", [](CompletionWidgets&) { TypeToFocus(Qt::Key_Home); }},
        {"Page Up", [](CompletionWidgets&) { TypeToFocus(Qt::Key_PageUp); }},
    };
    for (const auto& [name, move] : moves) {
        Box().SetText("first\r\nx := ");
        Box().SetSelStart(Box().TextLength());
        TypeTextToFocus(QStringLiteral("Cre"));
        ASSERT_TRUE(Popup().isVisible()) << name;
        move(*this);
        EXPECT_FALSE(Popup().isVisible()) << name;
        // With the list hidden, Down must not enter it and Return must not put a name in. Both
        // keys belong to the script again.
        TypeToFocus(Qt::Key_Down);
        EXPECT_TRUE(Box().hasFocus()) << name;
        TypeToFocus(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(Box().Text().find("CreateItem"), std::string::npos) << name;
    }
    // The tip stays while its arguments are typed and goes with a click elsewhere.
    Box().SetText("first\r\nx := ");
    Box().SetSelStart(Box().TextLength());
    TypeTextToFocus(QStringLiteral("Print(1, 2"));
    EXPECT_TRUE(Tip().isVisible());
    // Position 0 is on the first line, so the caret leaves the line on which the bracket was
    // typed.
    QTest::mouseClick(Box().viewport(), Qt::LeftButton, {}, Box().PositionRect(0).center());
    EXPECT_FALSE(Tip().isVisible());
}

// The list shows what Enter puts in: a name's bytes as the script box shows them (Windows-1252).
TEST_F(CompletionWidgets, TheListShowsTheNamesBytesAsTheBoxShowsThem) {
    // A \x escape takes in every hex digit that follows it. Here the comma ends it, and the
    // bracket does in the signature below; a letter from a to f or a digit in that place would
    // become part of the escape.
    w.syntax().vocab().SetSTR_Funciones("Euro\x80,Print");
    w.syntax().vocab().SetSTR_FunctionsSyntax("Euro\x80(x);Print(text)");
    TypeTextToFocus(QStringLiteral("Eur"));
    ASSERT_TRUE(Popup().isVisible());
    ASSERT_EQ(List().count(), 1);
    TypeToFocus(Qt::Key_Down);
    TypeToFocus(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Box().Text(), "x := Euro\x80");
    // The script starts with the five characters "x := ", so mid(5) leaves the name alone. This
    // line compares list and box with each other; the next one pins the glyph itself, as both
    // could be wrong in the same way.
    EXPECT_EQ(List().Text(0), qm::DocumentText(Box().Text()).mid(5)); // the glyphs the box paints
    EXPECT_EQ(List().Text(0), QStringLiteral("Euro\u20AC"));
}

// At the bottom of the box the list stands above the caret's line, whole; a tip
// wider than the room to its right keeps its start inside the box.
TEST_F(CompletionWidgets, PopupsStayInsideTheBox) {
    // Sixty lines are far more than 300 pixels can show, so the caret's line ends up at the bottom
    // with no room for the list below it.
    w.resize(420, 300);
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line\r\n";
    Box().SetText(text + "x := ");
    Box().SetSelStart(Box().TextLength());
    // Lets pending resize and scroll events run before the popup is placed and the caret's
    // rectangle is read.
    QCoreApplication::processEvents();
    TypeTextToFocus(QStringLiteral("Cre"));
    ASSERT_TRUE(Popup().isVisible());
    const QRect caret = Box().CaretRect().translated(Box().viewport()->mapTo(&w, QPoint(0, 0)));
    EXPECT_LE(Popup().geometry().bottom(), Box().geometry().bottom());
    // QRect::bottom() is the last row inside the rectangle, so the list may at most touch the top
    // row of the caret's line.
    EXPECT_LE(Popup().geometry().bottom(), caret.top());

    w.syntax().vocab().SetSTR_FunctionsSyntax("CreateNpc(x, y, template);CreateItem(x, y, objtype);"
                                              "Print(text as String, colour as Integer, font as Integer, who "
                                              "as Character Reference, more as Array)");
    TypeToFocus(Qt::Key_Return, QStringLiteral("\r"));
    // The leading spaces push the caret to the right, so a tip starting there would run out of the
    // box.
    TypeTextToFocus(QStringLiteral("                    Print("));
    ASSERT_TRUE(Tip().isVisible());
    // A precondition rather than a result: a narrow tip would fit anyway and the checks below
    // would prove nothing.
    ASSERT_GT(Tip().width(), Box().width() / 2);
    EXPECT_GE(Tip().x(), Box().x());
    EXPECT_LE(Tip().geometry().bottom(), Box().geometry().bottom());
}

TEST_F(CompletionWidgets, OtherKeysInTheListKeepTheBoxDisabled) {
    IntoTheList();
    // The letter goes to the list and not into the script, and Up has no row above the first to
    // move to. Neither is a way out.
    QTest::keyClick(&List(), Qt::Key_C);
    QTest::keyClick(&List(), Qt::Key_Up);
    EXPECT_FALSE(Box().isEnabled());
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Box().Text(), "x := Cre");
}

TEST_F(CompletionWidgets, BracketAfterAKnownNameShowsItsSignatureUntilTheClosingBracket) {
    QTest::keyClicks(&Box(), "CreateItem");
    QTest::keyClick(&Box(), '(');
    ASSERT_TRUE(Tip().isVisible());
    EXPECT_EQ(Tip().ViewFunction().text(), "CreateItem(x, y, objtype);");
    // The label fills the tip completely, and its width is what its text asks for, so a longer
    // signature gives a wider tip.
    EXPECT_EQ(Tip().size(), Tip().ViewFunction().size());
    EXPECT_EQ(Tip().ViewFunction().sizeHint().width(), Tip().width());
    const QRect caret = Box().CaretRect().translated(Box().viewport()->mapTo(&w, QPoint(0, 0)));
    EXPECT_NEAR(Tip().y(), caret.top() + 20, 1);
    EXPECT_EQ(Box().Text(), "x := CreateItem(");
    // The label: pale yellow, grey, bold 8.25 pt, one line in a box.
    const QPalette pal = Tip().ViewFunction().palette();
    EXPECT_EQ(pal.color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_EQ(pal.color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_TRUE(Tip().ViewFunction().font().bold());
    EXPECT_DOUBLE_EQ(Tip().ViewFunction().font().pointSizeF(), 8.25);
    EXPECT_EQ(Tip().ViewFunction().frameShape(), QFrame::Box);

    QTest::keyClicks(&Box(), "1, 2");
    EXPECT_TRUE(Tip().isVisible());
    // Shift+9 is the key of "(" on a US keyboard: letting it go keeps the tip.
    QTest::keyRelease(&Box(), Qt::Key_9, Qt::ShiftModifier);
    EXPECT_TRUE(Tip().isVisible());
    QTest::keyClick(&Box(), ')');
    EXPECT_FALSE(Tip().isVisible());
    EXPECT_EQ(Box().Text(), "x := CreateItem(1, 2)");
}

TEST_F(CompletionWidgets, EnterAndArrowsHideTheTip) {
    // The order counts. Return comes first and makes a second line, so that Up and later Down have
    // somewhere to go. Right is pressed with the caret at the very end, where it cannot move, and
    // the tip must hide all the same.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClicks(&Box(), "Print");
        QTest::keyClick(&Box(), '(');
        ASSERT_TRUE(Tip().isVisible()) << key;
        QTest::keyClick(&Box(), key);
        EXPECT_FALSE(Tip().isVisible()) << key;
        // Brings the caret back to the end of its line, so the next "Print" is typed behind the
        // last bracket and not in the middle of a word.
        QTest::keyClick(&Box(), Qt::Key_End);
    }
}

TEST_F(CompletionWidgets, WithTheSwitchesOffNothingShows) {
    w.syntax().vocab().SetEnabledAutoComplete(0);
    w.syntax().vocab().SetEnabledShowFunc(0);
    QTest::keyClicks(&Box(), "Cre");
    EXPECT_FALSE(Popup().isVisible());
    QTest::keyClick(&Box(), Qt::Key_Down);
    EXPECT_TRUE(Box().isEnabled());
    // Completes "CreateItem(", a known name with a signature, so only the switch keeps the tip
    // away.
    QTest::keyClicks(&Box(), "ateItem(");
    EXPECT_FALSE(Tip().isVisible());
}

TEST(EditorPopups, ADarkDesktopPaletteLeavesTheWordListWhiteAndTheTipYellow) {
    // The palette belongs to the whole application and would reach later tests, so it is put back
    // at the end. The checks in between are all EXPECT: an ASSERT would return early and leave the
    // dark one in place.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    // Qt picks the colour group by the widget's state, so all three are darkened and no state
    // falls back to a light colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Base, QColor(30, 30, 30));
        dark.setColor(group, QPalette::Window, QColor(45, 45, 45));
        dark.setColor(group, QPalette::Text, QColor(220, 220, 220));
    }
    QApplication::setPalette(dark);
    {
        POLSyntaxWidget w;
        EditorPopups popups(w);
        qm::QtCandidateList& list = popups.AutoComplete().List();
        list.SetItems({"CreateItem"});
        list.resize(200, 80);
        // grab() paints the widget without its being shown. The pixel read is three rows above the
        // bottom, below the single entry, so it gives the background and not a letter.
        const QImage shown = list.viewport()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 3), QColor(Qt::white));
        EXPECT_EQ(list.palette().color(QPalette::Text), QColor(0, 0, 255));
        EXPECT_EQ(popups.CompleteFunction().ViewFunction().palette().color(QPalette::Window),
                  QColor(255, 255, 192));
    }
    QApplication::setPalette(before);
}

TEST(EditorPopups, UnplugOnEitherSideGoing) {
    {
        POLSyntaxWidget w;
        { EditorPopups popups(w); }
        // The holder went first here: the editor must have forgotten both popups, and the widget
        // itself must be gone from its children.
        EXPECT_EQ(w.syntax().AutoComplete(), nullptr);
        EXPECT_EQ(w.syntax().CompleteFunction(), nullptr);
        EXPECT_EQ(w.findChild<qm::AutoCompleteWidget*>(), nullptr);
    }
    // Held by pointer so that the editor can be destroyed while the holder is still alive, the
    // reverse of the order above. There is nothing to EXPECT: the test passes when the holder's
    // destructor gets through without touching the deleted widgets.
    auto w = std::make_unique<POLSyntaxWidget>();
    EditorPopups popups(*w);
    w.reset(); // the editor takes the popups along; the holder must not touch them after
}

} // namespace
