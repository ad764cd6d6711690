// The rich text box contract run on the script view, and what only its window shows: painting only what is in
// view, tabs, colours, keys, mouse, wheel, clipboard, input method, drag and drop, undo.
#include "editor/qt/QtScriptView.h"

#include "base/LineBreaks.h"
#include "base/Twips.h"
#include "editor/HeadlessTextBox.h"
#include "platform/Platform.h"

#include "../RichTextBoxContract.h"
#include "BoxDifferential.h"
#include "ViewTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using contract::RichTextBoxContract;

// Each run of the maker builds a fresh view, and the last lambda puts the maker's name into the
// test name, so a failure reads as Qt/RichTextBoxContract.<test>/View. GoogleTest takes letters,
// digits and underscores there, so a name with a blank or a dash would be refused.
INSTANTIATE_TEST_SUITE_P(
    Qt, RichTextBoxContract,
    testing::Values(contract::BoxMaker{"View", [] { return std::make_unique<QtScriptView>(); }}),
    [](const testing::TestParamInfo<contract::BoxMaker>& info) { return std::string(info.param.name); });

// This suite uses plain TEST, so it needs another name than the View fixture below: GoogleTest
// fails a suite that mixes TEST and TEST_F under one name.
TEST(QtScriptView, AgreesWithTheHeadlessBoxOnRandomScriptsAndEdits) {
    ExpectAgreesWithTheHeadlessBox<QtScriptView>();
}

// Full red and full blue lie well inside the limits of Reddish and Bluish below, so a glyph drawn
// in either colour counts for one of them and not for the other.
constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);

using test::Key;
using test::NumberedLines;
using test::Settle;
using test::ShowWithTheKeys;
using test::Type;

// The test for a pixel is a plain function pointer, so a function or a lambda without captures can
// be passed, but no lambda that captures.
int PixelsLike(const QImage& img, bool (*match)(QColor)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += match(img.pixelColor(x, y)) ? 1 : 0;
    return n;
}
// The low limits on green and blue leave out the softened edges of glyphs: red blended half and
// half with white is about (255, 128, 128) and does not count. The totals are therefore of solid
// strokes, smaller than the area the text covers, which is why the tests ask for modest numbers
// such as 10 or 100.
bool Reddish(QColor c) {
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
bool Bluish(QColor c) {
    return c.blue() > 200 && c.red() < 80 && c.green() < 80;
}

// Holds a shown, focused box and counts its Change events. The connections are declared last, so
// they are destroyed first, while the box and the counter that the handlers use still exist. Tests
// add their own handlers to the same vector to keep them connected until the end.
class View : public testing::Test {
protected:
    void SetUp() override {
        // An ASSERT inside the helper returns from the helper alone. The wrapper makes SetUp stop
        // as well, and GoogleTest then leaves out the test body, which could do nothing useful
        // without the keyboard focus.
        ASSERT_NO_FATAL_FAILURE(ShowWithTheKeys(box));
        connections.push_back(box.Change.Connect([this] { ++changes; }));
    }
    // Moves the caret to pos as a side effect and leaves it there, so a test that needs several
    // points takes them all first and then sets the selection it wants. The extra pixel puts the
    // point just right of the caret's centre, on the side of the character at pos. The point is in
    // the viewport's coordinates, as mouse and drop events need it.
    QPoint PointOf(std::int32_t pos) {
        box.SetSelStart(pos);
        return box.CaretRect().center() + QPoint(1, 0);
    }

    QtScriptView box;
    int changes = 0;
    std::vector<qm::Connection> connections;
};

// ---- painting ----

TEST_F(View, OnlyTheLinesInViewAreLaidOutAndALongLineOnlyWhereItIsShown) {
    box.SetText(NumberedLines(100000));
    Settle();
    // The division drops a line cut off at the bottom and the 1 puts it back: a height of 205 with
    // lines of 20 shows 10 whole lines and part of an eleventh.
    const int shown = box.viewport()->height() / box.LinePixels() + 1;
    const int before = box.LinesPainted();
    // repaint() paints before it returns, unlike update(), so the difference in the running count
    // belongs to this one paint and no Settle is needed between.
    box.viewport()->repaint();
    EXPECT_LE(box.LinesPainted() - before, shown);
    EXPECT_GT(box.LinesPainted() - before, 0);
    box.verticalScrollBar()->setValue(50000);
    Settle();
    EXPECT_EQ(box.PositionInView(QPoint(5, 1)), box.PositionOfLine(50000));

    // A line of 300 000 characters: red at the start, blue from the middle on;
    // scrolled to the caret in the middle, the blue part is what is shown.
    box.SetText(std::string(300000, 'w'));
    box.PaintRange(0, 150000, Red);
    box.PaintRange(150000, 150000, Blue);
    // The caret stands 100 characters into the blue half. The check for no red below rests on this
    // distance: it holds while fewer than 100 characters are shown left of the caret, so a much
    // wider box or a narrower font would need a caret further in.
    box.SetSelStart(150100);
    Settle();
    EXPECT_GT(box.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(box.viewport()->rect().contains(box.CaretRect()));
    const QImage img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, Bluish), 100);
    EXPECT_EQ(PixelsLike(img, Reddish), 0);
}

// The caret's line stands whole in view: after moving there, and after the box
// shrinks to a height that is no whole number of lines (as the window settles
// round a script opened with the caret at its end), in both directions.
TEST_F(View, TheCaretsLineIsShownWholeAfterAMoveAndAfterTheBoxShrinks) {
    box.SetText(NumberedLines(756));
    box.SetSelStart(box.TextLength());
    Settle();
    EXPECT_TRUE(box.viewport()->rect().contains(box.CaretRect()));
    // The shrinks add up, since each starts from the height the last one left: with lines of 18
    // pixels the box loses 9 and then 24, 33 in all. Neither step is a whole number of lines, so
    // the bottom line is cut anew and the view has to scroll to show the caret's line whole.
    for (const int shrink : {box.LinePixels() / 2, box.LinePixels() + box.LinePixels() / 3}) {
        box.resize(box.width(), box.height() - shrink);
        Settle();
        EXPECT_TRUE(box.viewport()->rect().contains(box.CaretRect())) << "shrunk by " << shrink;
    }
    // The other direction: with the caret in the first line, a shrink at the bottom hides nothing
    // of that line, so the text must stay unscrolled.
    box.SetSelStart(0);
    Settle();
    box.resize(box.width(), box.height() - box.LinePixels() / 2);
    Settle();
    EXPECT_TRUE(box.viewport()->rect().contains(box.CaretRect()));
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
}

TEST_F(View, AKeyRepaintsItsLineAndALineBreakTheLinesFromItsOwnOn) {
    box.SetText(NumberedLines(100));
    box.SetSelStart(box.PositionOfLine(3) + 2);
    Settle();
    // The result is thrown away on purpose. Taking the region empties it, so that the next call
    // gives what the key painted and not what showing the text did.
    box.TakePainted();
    Type("x");
    Settle();
    const QRect line = box.TakePainted().boundingRect();
    EXPECT_EQ(line.top(), 3 * box.LinePixels());
    EXPECT_LE(line.height(), box.LinePixels());
    Key(Qt::Key_Return);
    Settle();
    const QRect below = box.TakePainted().boundingRect();
    EXPECT_EQ(below.top(), 3 * box.LinePixels());
    EXPECT_EQ(below.bottom(), box.viewport()->rect().bottom());
}

TEST_F(View, ColoursReachTheScreenAndWithPaintingOffNothingIsRedrawn) {
    box.SetText("print(red);\r\nvar other;");
    // Positions count from 0: "print(" takes 0 to 5, so 6 to 8 are the letters of "red".
    box.PaintRange(6, 3, Red);
    Settle();
    QImage img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, Reddish), 10);
    EXPECT_EQ(PixelsLike(img, Bluish), 0);

    box.SetRedraw(false);
    Settle();
    // Settling first lets the paints already asked for happen, so they are not counted against the
    // stretch with painting off.
    const int paints = box.Paints();
    // The text has 23 characters, so this covers all but the last semicolon, the red word
    // included. That is why no red may be left once painting is on again.
    box.PaintRange(0, 22, Blue);
    box.SetSelStart(3);
    box.SetSelText("x");
    Settle();
    EXPECT_EQ(box.Paints(), paints);
    box.SetRedraw(true);
    Settle();
    // The recolouring, the move of the caret and the insertion come to a single paint when
    // painting is switched on, not one each.
    EXPECT_EQ(box.Paints(), paints + 1);
    img = box.viewport()->grab().toImage();
    EXPECT_EQ(PixelsLike(img, Reddish), 0);
    EXPECT_GT(PixelsLike(img, Bluish), 10);
}

TEST_F(View, TabsStopEveryFourColumnsAndTextWidthMeasuresAsPainted) {
    box.SetText("\tx\r\n    x\r\nab\tx\r\nabcd\tx\r\n        x");
    // The x stands in column 4 in the first three lines: after a tab alone, after four blanks, and
    // after "ab" and a tab that fills up the two columns left. In the fourth line "abcd" already
    // ends on a stop, so its tab goes on to column 8, level with the x after eight blanks.
    const int tab = PointOf(1).x();
    EXPECT_EQ(tab, PointOf(box.PositionOfLine(1) + 4).x());
    EXPECT_EQ(PointOf(box.PositionOfLine(2) + 3).x(), tab);
    EXPECT_EQ(PointOf(box.PositionOfLine(3) + 5).x(), PointOf(box.PositionOfLine(4) + 8).x());
    EXPECT_GT(box.TextWidth("abcd"), box.TextWidth("ab"));
    EXPECT_EQ(box.TextWidth("ab\t"), box.TextWidth("    "));
}

TEST_F(View, TheCaretBlinksWhileTheBoxHasTheFocus) {
    box.SetText("abc");
    Settle();
    // Qt gives the time of a whole cycle, caret shown and caret hidden, so one cycle has two
    // changes to paint. With 1000 ms they come about 500 ms apart, and the extra 100 ms below
    // leaves room for a late timer.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash <= 0) GTEST_SKIP() << "the platform does not blink carets";
    const int paints = box.Paints();
    QTest::qWait(flash + 100);
    EXPECT_GE(box.Paints() - paints, 2);
    box.clearFocus();
    // Losing the focus may itself cause a paint to take the caret away. It has to be over before
    // the count is read, or it would pass for a blink.
    Settle();
    const int unfocused = box.Paints();
    QTest::qWait(flash + 100);
    EXPECT_EQ(box.Paints(), unfocused);
}

// ---- keys ----

TEST_F(View, TypingRaisesKeyDownKeyPressChangeAndKeyUpInTurn) {
    std::vector<std::string> events;
    connections.push_back(box.KeyDown.Connect([&](std::int16_t& code, std::int16_t& shift) {
        events.push_back("down " + std::to_string(code) + " " + std::to_string(shift));
    }));
    connections.push_back(
        box.KeyPress.Connect([&](std::int16_t& a) { events.push_back("press " + std::to_string(a)); }));
    connections.push_back(box.Change.Connect([&] { events.push_back("change"); }));
    connections.push_back(box.KeyUp.Connect([&](std::int16_t& code, std::int16_t& shift) {
        events.push_back("up " + std::to_string(code) + " " + std::to_string(shift));
    }));
    box.SetText("");
    // Drops whatever setting the text raised, so that the list holds the events of the one key.
    // KeyDown and KeyUp give the code of the key, 65 for A, whereas KeyPress gives the character
    // typed, 97 for a small a.
    events.clear();
    Key(Qt::Key_A);
    EXPECT_EQ(events, (std::vector<std::string>{"down 65 0", "press 97", "change", "up 65 0"}));
    EXPECT_EQ(box.Text(), "a");
}

TEST_F(View, KeysEditAndMoveByBytesAndStepOverLineBreaksWhole) {
    box.SetText("ab\r\ncd");
    box.SetSelStart(2);
    Key(Qt::Key_Right);
    // The CR is at 2 and the LF at 3, so one step to the right from the end of "ab" lands on 4,
    // the start of the next line, and not between the two.
    EXPECT_EQ(box.SelStart(), 4);
    Key(Qt::Key_Left);
    EXPECT_EQ(box.SelStart(), 2);
    Key(Qt::Key_Delete); // the break goes whole
    EXPECT_EQ(box.Text(), "abcd");
    Key(Qt::Key_Return);
    EXPECT_EQ(box.Text(), "ab\r\ncd");
    EXPECT_EQ(box.SelStart(), 4);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "abcd");
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(box.SelText(), "cd");
    Type("X");
    EXPECT_EQ(box.Text(), "abX");
    Key(Qt::Key_Home);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(box.SelText(), "a");
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box.SelLength(), 3);

    // Up and Down keep the column; lone CR and LF are characters of their line.
    box.SetText("abcdef\r\nx\r\nab\rdef");
    // The lines start at 0, 8 and 11, and the caret is in column 4 of the first. The middle line
    // has only one character, so the caret stops at 9, yet the next Down goes back to column 4: 11
    // + 4 = 15, with the lone CR at 13 counted as a column. The two Ups then return to 4.
    box.SetSelStart(4);
    Key(Qt::Key_Down);
    EXPECT_EQ(box.SelStart(), 9); // the end of the short line
    Key(Qt::Key_Down);
    EXPECT_EQ(box.SelStart(), 15);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(box.SelStart(), 4);

    // Insert types over a character, never over a line break.
    box.SetText("ab\r\nc");
    box.SetSelStart(1);
    Key(Qt::Key_Insert);
    EXPECT_TRUE(box.OverwriteMode());
    // The x replaces the b. The caret is then at the line break, so y and z are inserted before it
    // and the second line stays a line of its own.
    Type("xyz");
    EXPECT_EQ(box.Text(), "axyz\r\nc");
    Key(Qt::Key_Insert);
    EXPECT_FALSE(box.OverwriteMode());
}

// Ctrl+Left and Ctrl+Backspace go back over the blanks before the caret and then over the word before them,
// as Ctrl+Right goes over a word and the blanks after it: an indent or a run of spaces is one step, not one
// per space.
TEST_F(View, CtrlLeftAndCtrlBackspaceTakeTheBlanksAndTheWordBeforeThemAsOneStep) {
    // The words start at 2, 9, 16 and 21, and the line break is at 14 and 15. From 9 the step goes
    // over the blanks at 5 to 8 and on over "foo" to 2. From 16, the start of a line, it crosses
    // the break alone and stops at 14, leaving the blank and the tab before the break for the next
    // step.
    const struct {
        std::int32_t from, to;
    } lefts[] = {{9, 2}, {2, 0}, {5, 2}, {12, 9}, {13, 9}, {16, 14}, {21, 16}};
    for (const auto& c : lefts) {
        box.SetText("  foo    bar \t\r\nbaz  x");
        box.SetSelStart(c.from);
        Key(Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(box.SelStart(), c.to) << "from " << c.from;
    }
    box.SetText("  foo    bar");
    box.SetSelStart(9);
    Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box.SelText(), "foo    ");
    box.SetSelStart(9);
    // This removes positions 2 to 8, "foo" and its four blanks, and leaves the caret at 2 behind
    // the indent. The second press finds no word before the blanks and takes the two of them up to
    // the start of the text.
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "  bar");
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "bar");
}

// Ctrl+Delete takes what Ctrl+Right goes over: the word after the caret and the blanks after it.
TEST_F(View, CtrlDeleteTakesTheWordAndTheBlanksAfterIt) {
    box.SetText("foo    bar x");
    box.SetSelStart(0);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "bar x");
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "x");
    box.SetText("a   \r\nb");
    box.SetSelStart(1);
    Key(Qt::Key_Delete, Qt::ControlModifier); // the blanks before a line break, not the break
    EXPECT_EQ(box.Text(), "a\r\nb");
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "ab");
}

TEST_F(View, KeyHandlersCanCancelOrChangeTheKeyAndAltTypesNothing) {
    // Handlers get the key by reference and change what happens next by writing to it: a code of 0
    // in KeyDown stops the key before it types, a 0 in KeyPress drops the character, and another
    // value is typed instead. Of "qxab" the q is stopped in the first way and the x in the second,
    // the a becomes A, and the b goes through.
    connections.push_back(box.KeyDown.Connect([](std::int16_t& code, std::int16_t&) {
        if (code == 'Q') code = 0;
    }));
    connections.push_back(box.KeyPress.Connect([](std::int16_t& ascii) {
        if (ascii == 'x')
            ascii = 0;
        else if (ascii == 'a')
            ascii = 'A';
    }));
    box.SetText("");
    Type("qxab");
    EXPECT_EQ(box.Text(), "Ab");
    Key(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(box.Text(), "Ab");
    for (const Qt::KeyboardModifiers altGr :
         {Qt::KeyboardModifiers(Qt::GroupSwitchModifier), Qt::ControlModifier | Qt::AltModifier}) {
        // The event is built by hand because it has to carry both the modifiers and the text "@"
        // that AltGr produces. Ctrl and Alt together must type, though Alt alone, just above, must
        // not.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_At, altGr, QStringLiteral("@"));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    EXPECT_EQ(box.Text(), "Ab@@");
}

TEST_F(View, TypingIsOneUndoStepAndUndoPutsBackTheColoursOfWhatItRestores) {
    box.SetText("var x;");
    box.PaintRange(0, 3, Blue);
    box.SetSelStart(6);
    Type(" abc");
    EXPECT_EQ(box.Text(), "var x; abc");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "var x;");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "var x; abc");
    Key(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is a second key for redo besides Ctrl+Y, so an undo comes first to give it
    // something to redo.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box.Text(), "var x; abc");

    box.SetSelStart(0);
    box.SetSelLength(4);
    Key(Qt::Key_Delete);
    EXPECT_EQ(box.Text(), "x; abc");
    // The counter has run since SetUp, so only the difference tells that the undo raised Change
    // exactly once.
    const int before = changes;
    box.Undo();
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(box.Text(), "var x; abc");
    // The deleted text was "var ", three blue letters and a blank never painted, which answers 0.
    // The undo has to bring back the colour of each character and leave the caret behind the
    // restored text, at 4.
    EXPECT_EQ(box.ColorRange(0, 4), (std::vector<Colour>{Blue, Blue, Blue, 0}));
    EXPECT_EQ(box.SelStart(), 4);
}

// As in Qt's own text boxes: a line break typed is a step of its own, so one
// Ctrl+Z takes back only the line typed last.
TEST_F(View, EnterIsAnUndoStepOfItsOwnBetweenTypedRuns) {
    box.SetText("");
    Type("abc");
    Key(Qt::Key_Return);
    Type("def");
    ASSERT_EQ(box.Text(), "abc\r\ndef");
    // Three steps are undone in turn: "def", the line break, "abc". The two redos after the loop
    // bring back "abc" and then the break, but not yet "def".
    for (const char* before : {"abc\r\n", "abc", ""}) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.Text(), before);
    }
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "abc\r\n");
}

TEST_F(View, ADisabledBoxTakesNoKeysAndNoFocus) {
    box.SetText("abc");
    box.SetEnabled(false);
    EXPECT_FALSE(box.hasFocus());
    // The keys are sent to the box itself, since disabling it has taken away the focus by which
    // they would otherwise reach it.
    QTest::keyClicks(&box, "xyz");
    EXPECT_EQ(box.Text(), "abc");
    box.SetEnabled(true);
    box.SetFocus();
    EXPECT_TRUE(box.hasFocus());
}

// ---- mouse and wheel ----

TEST_F(View, ClicksPlaceTheCaretAndSelectWordsLinesAndSpans) {
    box.SetText("alpha beta_2 gamma\r\nsecond line");
    Settle();
    QWidget* area = box.viewport();
    // The points are worked out before any click, since PointOf moves the caret and would spoil
    // the selection being checked. Position 8 lies within "beta_2" (6 to 11), 15 within "gamma"
    // (13 to 17), and 26 behind "second" in the next line, which starts at 20.
    const QPoint inBeta = PointOf(8);
    const QPoint inGamma = PointOf(15);
    const QPoint from = PointOf(2);
    const QPoint to = PointOf(26);
    box.SetSelStart(0);
    QTest::mouseClick(area, Qt::LeftButton, {}, inBeta);
    EXPECT_EQ(box.SelStart(), 8);
    EXPECT_EQ(box.SelLength(), 0);
    // Shift keeps the end of the selection set by the click before, at 8, and moves the other to
    // 15, which gives seven characters.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, inGamma);
    EXPECT_EQ(box.SelText(), "ta_2 ga");

    // The underscore and the digit belong to the word. The click that follows counts as the third
    // only because it comes at the same point within the double-click time, so no wait may go
    // between them.
    QTest::mouseDClick(area, Qt::LeftButton, {}, inBeta);
    EXPECT_EQ(box.SelText(), "beta_2");
    QTest::mouseClick(area, Qt::LeftButton, {}, inBeta); // the third click
    EXPECT_EQ(box.SelText(), "alpha beta_2 gamma\r\n");

    // A drag from "alpha" into the second line (a press in the selection would drag the selection away).
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    box.SetSelStart(0);
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    // A mouse move names no button as its cause but lists the left one as held. The held button is
    // what makes this move a drag and not a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), area->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    EXPECT_EQ(box.SelStart(), 2);
    // From 2 to 26, with the line break counted as its two characters.
    EXPECT_EQ(box.SelLength(), 24);
}

TEST_F(View, ASelectionDraggedBelowTheTextScrollsOnWhileTheButtonIsHeld) {
    box.SetText(NumberedLines(500));
    Settle();
    QWidget* area = box.viewport();
    const QPoint from = PointOf(2);
    box.SetSelStart(0);
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    // The point lies 30 pixels below the text area, and the mouse is moved there once. No further
    // event follows, so the scrolling seen during the wait must be the view's own doing.
    const QPoint below(20, area->height() + 30);
    QMouseEvent move(QEvent::MouseMove, QPointF(below), area->mapToGlobal(QPointF(below)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    const int shownBefore = box.verticalScrollBar()->value();
    QTest::qWait(400);
    EXPECT_GT(box.verticalScrollBar()->value(), shownBefore + 2);
    const std::int32_t end = box.SelStart() + box.SelLength();
    EXPECT_EQ(box.SelStart(), 2);
    // The end of the selection must have gone past the last line that was visible at first, so the
    // selection grows along with the scrolling. Its start stays at 2, where the button was
    // pressed.
    EXPECT_GT(box.LineIndexOf(end), box.viewport()->height() / box.LinePixels());
    QTest::mouseRelease(area, Qt::LeftButton, {}, below);
    const int stopped = box.verticalScrollBar()->value();
    QTest::qWait(200);
    EXPECT_EQ(box.verticalScrollBar()->value(), stopped);
}

TEST_F(View, TheWheelScrollsTheText) {
    box.SetText(NumberedLines(500));
    Settle();
    // An angle of -120 is one notch of an ordinary wheel turned towards the user, in Qt's eighths
    // of a degree. The pixel delta is left empty, as with a mouse that reports notches only.
    QWheelEvent wheel(QPointF(20, 20), box.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box.viewport(), &wheel);
    Settle();
    EXPECT_GT(box.verticalScrollBar()->value(), 0);
    EXPECT_GT(box.GetVScrollInfo().nPos, 0);
}

// ---- clipboard, input method, drag and drop ----

TEST_F(View, PasteEntersWhatTheBytesShowAndCopyGivesTheBytesAsText) {
    box.SetText("");
    QApplication::clipboard()->setText(QString::fromUtf16(u"x\r\ny\nz\u20ac\u0142"));
    Key(Qt::Key_V, Qt::ControlModifier);
    // The lone LF becomes a whole line break. The euro sign has the byte 0x80 in Windows-1252, and
    // the Polish letter has none there, so it turns into a question mark.
    EXPECT_EQ(box.Text(), "x\r\ny\r\nz\x80?");
    Key(Qt::Key_Z, Qt::ControlModifier); // a paste is one step
    EXPECT_EQ(box.Text(), "");

    // The break expected on the clipboard depends on the platform. Only the CR LF pair is turned
    // into it: the lone CR in the text below is an ordinary character and is copied as it stands.
    const QString lineBreak =
        platform::ClipboardLineBreak() == LineBreak::LF ? QStringLiteral("\n") : QStringLiteral("\r\n");
    box.SetText("a\rb\r\n\x93q\x94");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf16(u"a\rb") + lineBreak + QString::fromUtf16(u"\u201cq\u201d"));
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "");
}

// An input method reads the caret's line and the selection's other end in it: a selection from a line
// below ends, for it, at the end of the caret's line.
TEST_F(View, AnInputMethodSeesTheSelectionWithinTheCaretsLine) {
    box.SetText("ab\r\ncd\r\nefgh");
    // Position 10 is column 2 of the last line, and Shift+Up takes the caret to column 2 of "cd",
    // its end at 6. The other end stays at 10, outside the caret's line, so the input method is
    // told 2, the length of that line. After Shift+Home the caret is at 0 of the line and the
    // other end is still given as 2.
    box.SetSelStart(10);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(box.SelText(), "\r\nef");
    EXPECT_EQ(box.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("cd"));
    EXPECT_EQ(box.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    EXPECT_EQ(box.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 2);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(box.inputMethodQuery(Qt::ImCursorPosition).toInt(), 0);
    EXPECT_EQ(box.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 2);
}

TEST_F(View, AnInputMethodTypesTheByteOfWhatItCommits) {
    box.SetText("ab");
    box.SetSelStart(1);
    Settle();
    // Counts the dark pixels, which is how the text being composed can be seen at all: it is on
    // the screen but not in Text().
    const auto ink = [&] {
        return PixelsLike(box.viewport()->grab().toImage(), [](QColor c) { return c.lightness() < 100; });
    };
    const int before = ink();
    QInputMethodEvent compose(QStringLiteral("\u00b4WW"), {});
    QCoreApplication::sendEvent(QApplication::focusWidget(), &compose);
    EXPECT_EQ(box.Text(), "ab"); // composing types nothing yet, but shows at the caret
    Settle();
    EXPECT_GT(ink(), before + 20);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"\u00e9\u20ac"));
    QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
    // The literal is split because b is also a hexadecimal digit: written in one piece, the escape
    // would run on and swallow it. Two characters committed at 1 leave the caret at 3.
    EXPECT_EQ(box.Text(), "a\xe9\x80"
                          "b");
    EXPECT_EQ(box.SelStart(), 3);
    EXPECT_TRUE(box.inputMethodQuery(Qt::ImEnabled).toBool());
    // The rectangle is in the box's own coordinates, like CaretPos, so that an input method opens
    // its window beside the caret.
    EXPECT_EQ(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft(),
              QPoint(box.CaretPos().x, box.CaretPos().y));
}

TEST_F(View, DroppedTextGoesWhereItIsDropped) {
    box.SetText("one two");
    Settle();
    const QPoint at = PointOf(4);
    QMimeData data;
    data.setText(QStringLiteral("new\n"));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &drop);
    EXPECT_EQ(box.Text(), "one new\r\ntwo");
    // What was dropped is left selected, including the line break, which has become CR LF on its
    // way in.
    EXPECT_EQ(box.SelText(), "new\r\n");
}

// ---- what the box did before the view, the same on the view: painting, colours, undo, keys, places,
// scrolling, the caret ----

// The number of the line at the top of the text area.
int TopLine(const QtScriptView& box) {
    // The point lies a few pixels inside the text area, which is within the top line as long as a
    // line is higher than 4 pixels.
    return box.LineIndexOf(box.PositionInView(QPoint(4, 4)));
}

TEST_F(View, WithPaintingOffNothingIsRedrawnAndSwitchingItOnAndRefreshRedrawOnce) {
    box.SetText(NumberedLines(50));
    Settle();
    const int before = box.Paints();

    box.SetRedraw(false);
    box.PaintRange(0, 6, Red);
    box.SetSelStart(3);
    box.SetSelText("x");
    // Refresh must not get round the switch either. The red set while painting is off is kept in
    // the box all the same and shows in the first paint afterwards.
    box.Refresh();
    Settle();
    EXPECT_EQ(box.Paints(), before);

    box.SetRedraw(true);
    box.Refresh();
    Settle();
    EXPECT_EQ(box.Paints(), before + 1) << "switching on and Refresh give one paint together";
    EXPECT_GT(PixelsLike(box.viewport()->grab().toImage(), Reddish), 10);
}

TEST_F(View, ColoursOfTwoLinesReachTheScreenInALargeFont) {
    QFont big = box.font();
    // At this size the strokes have a solid core, so six letters in each colour give far more than
    // the 100 full-colour pixels asked for below.
    big.setPixelSize(40);
    box.SetTextFont(big);
    box.SetText("XXXXXX\r\nXXXXXX");
    Settle();
    EXPECT_EQ(PixelsLike(box.viewport()->grab().toImage(), Reddish), 0);

    box.PaintRange(0, 6, Red);
    // The second line starts at 8: six letters and the two characters of the break come before it.
    box.PaintRange(8, 6, Blue);
    box.SetSelStart(0); // a selection would be drawn in the highlight colours
    Settle();
    const QImage img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, Reddish), 100);
    EXPECT_GT(PixelsLike(img, Bluish), 100);
}

TEST_F(View, ColoursPaintedFarBelowShowWhenScrolledThere) {
    box.SetText(NumberedLines(3000));
    box.PaintRange(0, box.PositionOfLine(2500), Red);
    box.PaintRange(box.PositionOfLine(2500), box.TextLength() - box.PositionOfLine(2500), Blue);
    box.SetSelStart(0);
    Settle();
    QImage img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, Reddish), 100);
    EXPECT_EQ(PixelsLike(img, Bluish), 0);

    box.verticalScrollBar()->setValue(2495);
    Settle();
    EXPECT_EQ(TopLine(box), 2495);
    img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, Reddish), 10) << "lines 2496 to 2500";
    EXPECT_GT(PixelsLike(img, Bluish), 100);
}

TEST_F(View, TheEndOfALongLineShowsItsOwnColourWhenTheCaretGoesThere) {
    // One line of 200 000 characters, its first half red, its second blue.
    box.SetText(std::string(200000, 'w'));
    box.PaintRange(0, 100000, Red);
    box.PaintRange(100000, 100000, Blue);
    box.SetSelStart(0);
    Settle();
    QImage img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, Reddish), 100);
    EXPECT_EQ(PixelsLike(img, Bluish), 0);

    Key(Qt::Key_End);
    Settle();
    // Both checks of the picture need the view to have scrolled along with the caret: the place
    // where the colours meet is 100000 characters back, far out of view.
    EXPECT_EQ(box.SelStart(), 200000);
    img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, Bluish), 100);
    EXPECT_EQ(PixelsLike(img, Reddish), 0);
}

TEST_F(View, ALongLineShowsTheModelsColoursAfterEachEdit) {
    // Typed, recoloured, and deleted within a line of 200 000 characters: what
    // is shown and what the box answers follow each edit.
    box.SetText(std::string(200000, 'w'));
    box.PaintRange(0, 50, Red);
    box.PaintRange(50, 199950, Blue);
    box.SetSelStart(10);
    Settle();

    // Typed at 10, inside the red run of 0 to 49, which therefore ends at 51 afterwards, and the
    // blue one starts at 52.
    Type("xy"); // the red run grows by the two letters, the blue one moves on
    Settle();
    EXPECT_EQ(box.ColorRange(0, 52), std::vector<Colour>(52, Red));
    EXPECT_EQ(box.ColorRange(52, 4), std::vector<Colour>(4, Blue));
    box.PaintRange(10, 2, Blue); // as a colouring after the key would
    box.SetSelStart(12);
    Settle();
    // The runs wanted are 0 to 9 red, 10 and 11 blue, 12 to 51 red and 52 to 55 blue. The red run
    // is now in two parts with the typed letters between them.
    std::vector<Colour> want(56, Blue);
    std::fill(want.begin(), want.begin() + 10, Red);
    std::fill(want.begin() + 12, want.begin() + 52, Red);
    EXPECT_EQ(box.ColorRange(0, 56), want);
    QImage img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, Reddish), 10);
    EXPECT_GT(PixelsLike(img, Bluish), 10);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(box.TextLength(), 200000);
    // Deleting the two blue letters joins the red parts to the 50 characters there were at first,
    // and the blue run moves back to 50. Comparing the rest of the line as well shows that nothing
    // has shifted far out of view.
    EXPECT_EQ(box.ColorRange(0, 50), std::vector<Colour>(50, Red));
    EXPECT_EQ(box.ColorRange(50, 199950), std::vector<Colour>(199950, Blue));
}

TEST_F(View, TypingAtTheEndOfALongLineKeepsTheCaretInView) {
    box.SetText(std::string(200000, 'w'));
    box.PaintRange(0, 200000, Blue);
    box.SetSelStart(box.TextLength());
    Settle();
    // The check comes after each burst, not just at the end, so that a view that falls behind for
    // one burst and catches up with the next is noticed.
    for (const char* keys : {"abc", "defgh", "ij"}) {
        Type(keys);
        Settle();
        const QRect caret = box.CaretRect();
        EXPECT_TRUE(box.viewport()->rect().contains(caret))
            << "after " << keys << " the caret is at " << caret.x();
    }
}

TEST_F(View, PaintRangeLeavesTheCaretAndTheViewAlone) {
    box.SetText(NumberedLines(3000));
    // The caret is put in the middle, away from both painted ends. Painting by way of the
    // selection, without putting it back, would show as a moved caret or a scrolled view.
    box.SetSelStart(box.TextLength() / 2);
    Settle();
    const std::int32_t caret = box.SelStart();
    const int top = TopLine(box);
    box.SetRedraw(false);
    box.PaintRange(0, 6, Red);
    box.PaintRange(box.TextLength() - 9, 9, Blue);
    box.SetRedraw(true);
    Settle();
    EXPECT_EQ(box.SelStart(), caret);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_EQ(TopLine(box), top) << "painting far off scrolls nothing";
    EXPECT_EQ(box.ColorRange(0, 6), std::vector<Colour>(6, Red));
    EXPECT_EQ(box.ColorRange(box.TextLength() - 9, 9), std::vector<Colour>(9, Blue));
}

TEST_F(View, TypedTextTakesTheColourBeforeItAndLeavesTheOtherLinesColours) {
    box.SetText("aaaa\r\nbbbb\r\ncccc");
    box.PaintRange(0, 4, Red);
    box.PaintRange(12, 4, Blue);
    Settle();
    box.SetSelStart(16);
    Settle();
    Type("zz");
    EXPECT_EQ(box.Text(), "aaaa\r\nbbbb\r\ncccczz");
    EXPECT_EQ(box.ColorRange(0, 4), std::vector<Colour>(4, Red));
    // The line between the painted ones was never coloured and has to answer 0 for each of its
    // characters still.
    EXPECT_EQ(box.ColorRange(6, 4), std::vector<Colour>(4, 0));
    EXPECT_EQ(box.ColorRange(12, 6), std::vector<Colour>(6, Blue)) << "typed text takes the colour before it";
}

TEST_F(View, ColouringIsNoUndoStepAndNoChange) {
    box.SetText("alpha beta\r\ngamma");
    box.SetSelStart(5);
    box.SetSelText("!");
    // These are read after the edit, so there is an undo step and a save state that colouring
    // could disturb. The counter of changes is set to 0 for the same reason: setting the text and
    // inserting have already raised it.
    const std::size_t steps = box.History().UndoSteps();
    const bool saved = box.AtSavePoint();
    changes = 0;

    box.PaintRange(0, 5, Red);
    box.PaintRange(13, 5, Blue);
    box.Refresh();
    Settle();
    EXPECT_EQ(box.History().UndoSteps(), steps);
    EXPECT_EQ(box.AtSavePoint(), saved);
    EXPECT_EQ(changes, 0);

    box.Undo(); // takes the "!" out again, and only that
    EXPECT_EQ(box.Text(), "alpha beta\r\ngamma");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.ColorRange(0, 5), std::vector<Colour>(5, Red));
    // With the "!" in place "gamma" was painted at 13. The undo removes one character before it,
    // so its colours must be found one position further to the left.
    EXPECT_EQ(box.ColorRange(12, 5), std::vector<Colour>(5, Blue));
    box.Redo();
    EXPECT_EQ(box.Text(), "alpha! beta\r\ngamma");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.ColorRange(0, box.TextLength()).size(), 18u);
}

TEST_F(View, UndoHistorySurvivesASwitchOfDocuments) {
    box.SetText("first");
    box.SetSelStart(5);
    box.SetSelText(" edit");
    // Detaching hands over the text together with its undo history. What the box is given next
    // goes into another document and must leave the detached one as it was, which the undo and
    // redo after attaching show.
    std::shared_ptr<LiveDocument> first = box.DetachDocument();
    box.SetText("second");
    box.SetSelStart(0);
    box.SetSelText(">");
    std::shared_ptr<LiveDocument> second = box.DetachDocument();

    box.AttachDocument(first);
    box.Undo();
    EXPECT_EQ(box.Text(), "first");
    box.Redo();
    EXPECT_EQ(box.Text(), "first edit");
    first = box.DetachDocument();
    box.AttachDocument(second);
    box.Undo();
    EXPECT_EQ(box.Text(), "second");
}

// Each document's undo puts back the colours its own edits removed, however
// the documents were switched in between.
TEST_F(View, UndoAfterASwitchPutsBackTheColoursOfItsOwnDocument) {
    // Leaves "abfgh", with the coloured "cde" to be found only in the undo history. Both documents
    // use the same text and positions, so the colour alone tells whose history an undo has used.
    const auto deleteMiddle = [&](Colour colour) {
        box.SetText("abcdefgh");
        box.PaintRange(2, 3, colour);
        box.SetSelStart(2);
        box.SetSelLength(3);
        box.SetSelText("");
    };
    deleteMiddle(Red);
    std::shared_ptr<LiveDocument> first = box.DetachDocument();
    deleteMiddle(Blue);
    std::shared_ptr<LiveDocument> second = box.DetachDocument();

    box.AttachDocument(first);
    box.Undo();
    EXPECT_EQ(box.Text(), "abcdefgh");
    EXPECT_EQ(box.ColorRange(2, 3), std::vector<Colour>(3, Red));
    first = box.DetachDocument();
    box.AttachDocument(second);
    box.Undo();
    EXPECT_EQ(box.Text(), "abcdefgh");
    EXPECT_EQ(box.ColorRange(2, 3), std::vector<Colour>(3, Blue));
}

TEST_F(View, ShiftReturnAndBackspaceRaiseKeyDownKeyPressChangeAndKeyUpInTurn) {
    std::vector<std::string> events;
    connections.push_back(box.KeyDown.Connect([&](std::int16_t& code, std::int16_t& shift) {
        events.push_back("down " + std::to_string(code) + " " + std::to_string(shift));
    }));
    connections.push_back(box.KeyPress.Connect(
        [&](std::int16_t& ascii) { events.push_back("press " + std::to_string(ascii)); }));
    connections.push_back(box.KeyUp.Connect([&](std::int16_t& code, std::int16_t& shift) {
        events.push_back("up " + std::to_string(code) + " " + std::to_string(shift));
    }));
    // This handler notes the text and the caret during the event, so the test also checks that
    // both are already up to date when Change is raised.
    connections.push_back(box.Change.Connect(
        [&] { events.push_back("change " + box.Text() + " at " + std::to_string(box.SelStart())); }));
    box.SetText("ab");
    events.clear();
    box.SetSelStart(2);
    Settle();

    QTest::keyClick(QApplication::focusWidget(), '(', Qt::ShiftModifier); // Shift+9 on a US keyboard
    Key(Qt::Key_Return);
    Key(Qt::Key_Backspace);
    // The "(" comes with code 57, the key of the 9, and only KeyPress gives the character, 40.
    // Return and Backspace raise KeyPress too, with 13 and 8. The caret goes from 3 to 5 over the
    // new break and back to 3.
    const std::vector<std::string> want = {
        "down 16 1", // Shift itself: held in its own key-down, released in its key-up
        "down 57 1", "press 40",  "change ab( at 3", "up 57 1",
        "up 16 0",   "down 13 0", "press 13",        "change ab(\r\n at 5",
        "up 13 0",   "down 8 0",  "press 8",         "change ab( at 3",
        "up 8 0",
    };
    EXPECT_EQ(events, want);
    EXPECT_EQ(box.ColorRange(0, box.TextLength()).size(), 3u);
}

TEST_F(View, AltWithAKeyTypesNothingAndRaisesNoKeyPressButAltGrTypes) {
    int presses = 0;
    connections.push_back(box.KeyPress.Connect([&](std::int16_t&) { ++presses; }));
    box.SetText("");
    Key(Qt::Key_X, Qt::AltModifier);
    Key(Qt::Key_7, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(presses, 0);
    // AltGr+Q on a German keyboard: X11 reports a shift level, Windows Ctrl+Alt.
    for (const Qt::KeyboardModifiers altGr :
         {Qt::KeyboardModifiers(Qt::GroupSwitchModifier), Qt::ControlModifier | Qt::AltModifier}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_At, altGr, QStringLiteral("@"));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    EXPECT_EQ(box.Text(), "@@");
    // One press for each of the two ways of reporting AltGr, and none from the Alt keys before.
    EXPECT_EQ(presses, 2);
}

TEST_F(View, BackspaceJoiningALoneCrAndALoneLfMakesALineBreak) {
    HeadlessTextBox ref;
    // Both boxes get the same text with the b between the lone CR and the lone LF selected. The
    // headless box then shows what the view should answer once the two characters meet.
    for (RichTextBox* b : {static_cast<RichTextBox*>(&box), static_cast<RichTextBox*>(&ref)}) {
        b->SetText("a\rb\nc");
        b->SetSelStart(2);
        b->SetSelLength(1);
    }
    Key(Qt::Key_Backspace);
    ref.SetSelText("");
    EXPECT_EQ(box.Text(), "a\r\nc");
    EXPECT_EQ(box.LineCount(), ref.LineCount());
    EXPECT_EQ(box.LineCount(), 2);
    EXPECT_EQ(box.SelStart(), ref.SelStart());
    // In "a\r\nc" position 4 is the end of the text, and its line starts at 3, behind the break
    // that has just come into being. Before the deletion the text was a single line, as the undo
    // shows again.
    EXPECT_EQ(box.LineStartOf(4), 3);
    // One undo takes the deletion back, lone characters and all.
    box.Undo();
    EXPECT_EQ(box.Text(), "a\rb\nc");
    EXPECT_EQ(box.LineCount(), 1);
}

TEST_F(View, ADisabledBoxRaisesNoKeyDownAndSetFocusLeavesItUnfocused) {
    int downs = 0;
    connections.push_back(box.KeyDown.Connect([&](std::int16_t&, std::int16_t&) { ++downs; }));
    box.SetText("abc");
    box.SetEnabled(false);
    box.SetFocus();
    EXPECT_FALSE(box.hasFocus());
    // Sent to the box directly, so that the missing focus is not the only thing that keeps the
    // keys out.
    QTest::keyClicks(&box, "xyz");
    EXPECT_EQ(box.Text(), "abc");
    EXPECT_EQ(downs, 0);

    box.SetEnabled(true);
    box.SetFocus();
    EXPECT_TRUE(box.hasFocus());
}

TEST_F(View, MouseMoveCarriesButtonsShiftAndTwips) {
    std::vector<std::vector<float>> moves;
    connections.push_back(
        box.MouseMove.Connect([&](std::int16_t& button, std::int16_t& shift, float& x, float& y) {
            moves.push_back({float(button), float(shift), x, y});
        }));
    const QPoint at(10, 20);
    QMouseEvent move(QEvent::MouseMove, at, box.viewport()->mapToGlobal(at), Qt::NoButton, Qt::RightButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(box.viewport(), &move);
    ASSERT_EQ(moves.size(), 1u);
    // The event is in the viewport's coordinates, but the handler gets a place in the whole box,
    // so the offset of the text area inside the frame has to be added before converting.
    const QPoint inBox = box.viewport()->mapTo(&box, at);
    // An inch has 1440 twips, so a pixel is 15 twips at 96 dots per inch: 11 pixels become 165.
    const float perPixelX = 1440.0f / float(box.logicalDpiX());
    const float perPixelY = 1440.0f / float(box.logicalDpiY());
    // The right button is reported as 2 and Shift as 1.
    EXPECT_EQ(moves[0][0], 2.0f);
    EXPECT_EQ(moves[0][1], 1.0f);
    EXPECT_FLOAT_EQ(moves[0][2], float(inBox.x()) * perPixelX);
    EXPECT_FLOAT_EQ(moves[0][3], float(inBox.y()) * perPixelY);
    if (box.logicalDpiX() == 96) {
        EXPECT_FLOAT_EQ(moves[0][2], float(inBox.x()) * 15.0f);
    }

    const QPoint hover(30, 40); // no button held: still reported
    QMouseEvent hoverMove(QEvent::MouseMove, hover, box.viewport()->mapToGlobal(hover), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &hoverMove);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1][0], 0.0f);
}

TEST(QtScriptView, PlacesAndSizesAreInTwips) {
    QWidget host;
    host.resize(800, 600);
    // The host owns the box and deletes it. The box is made before the host is shown, so it is
    // shown along with it: Qt leaves a child added later hidden until it is shown itself.
    auto* box = new QtScriptView(&host);
    host.show();
    box->SetLeft(630);
    box->SetTop(150);
    box->SetWidth(5775);
    box->SetHeight(1500);
    // At 15 twips to the pixel the four values divide without remainder, 630 into 42 and 5775 into
    // 385, so they can be read back exactly. At other resolutions only the conversion to pixels is
    // compared.
    if (box->logicalDpiX() == 96 && box->logicalDpiY() == 96) {
        EXPECT_EQ(box->geometry(), QRect(42, 10, 385, 100));
        EXPECT_EQ(box->Left(), 630);
        EXPECT_EQ(box->Top(), 150);
        EXPECT_EQ(box->Width(), 5775);
        EXPECT_EQ(box->Height(), 1500);
    } else {
        EXPECT_EQ(box->x(), TwipsToPixels(630, box->logicalDpiX()));
        EXPECT_EQ(box->height(), TwipsToPixels(1500, box->logicalDpiY()));
    }
    box->SetVisible(false);
    EXPECT_FALSE(box->Visible());
    EXPECT_FALSE(box->isVisible());
    box->SetVisible(true);
    EXPECT_TRUE(box->Visible());
    EXPECT_TRUE(box->isVisible());
}

TEST_F(View, PostVScrollWaitsForTheEventLoop) {
    box.SetText(NumberedLines(200));
    Settle();
    const int line = box.LinePixels();
    ASSERT_GT(line, 0);
    box.PostVScroll(50 * line);
    // Still at the top: the request has been posted but not carried out. The position changes once
    // Settle lets the event loop run.
    EXPECT_EQ(box.GetVScrollInfo().nPos, 0);
    EXPECT_EQ(TopLine(box), 0);
    Settle();
    EXPECT_EQ(box.GetVScrollInfo().nPos, 50 * line) << "the unit is pixels";
    EXPECT_EQ(TopLine(box), 50);
    // A position inside a line goes to the nearest line top.
    box.PostVScroll(20 * line + line / 3);
    Settle();
    EXPECT_EQ(TopLine(box), 20);
}

TEST_F(View, ScrollInfoIsTheScrollBarInWin32Terms) {
    box.SetText(NumberedLines(200));
    Settle();
    const ScrollInfo info = box.GetVScrollInfo();
    const QScrollBar* bar = box.verticalScrollBar();
    EXPECT_EQ(info.nMin, 0);
    EXPECT_GT(info.nPage, 0u);
    const int line = box.LinePixels();
    // nMax is the last pixel of the range itself, hence the 1. With lines of 18, a range of 3600
    // and a page of 180, nMax is 3599 and the last top line is (3600 - 180) / 18 = 190. The scroll
    // bar counts in lines, so the pixels have to be divided.
    EXPECT_EQ((info.nMax + 1 - std::int32_t(info.nPage)) / line, bar->maximum()) << "the last top line";
    EXPECT_EQ(std::int32_t(info.nPage), bar->pageStep() * line);

    // Takes effect at once, unlike PostVScroll, so there is no Settle before the checks.
    box.SetVScrollInfo({info.nMin, info.nMax, info.nPage, 30 * line});
    EXPECT_EQ(box.GetVScrollInfo(), (ScrollInfo{info.nMin, info.nMax, info.nPage, 30 * line}));
    EXPECT_EQ(TopLine(box), 30);

    box.HideVScrollBar();
    Settle();
    EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(box.GetVScrollInfo().nPos, 30 * line) << "the position stays readable without the bar";
}

TEST_F(View, ASelectionSetByCodeIsShownAtOnceAndTheUserMovesOnFromIt) {
    box.SetText("abc\r\ndefg");
    box.SetSelStart(5);
    box.SetSelLength(2);
    // Read without a Settle on purpose: the caret must stand at 5 + 2 = 7 before the event loop
    // has run.
    EXPECT_EQ(box.Caret(), 7) << "the caret stands at the selection's end at once";
    EXPECT_EQ(box.CaretRect(), box.PositionRect(7));
    EXPECT_EQ(box.SelText(), "de");

    // End goes on from the caret at 7 to the end of the line at 9 and drops the selection.
    // Shift+Home then selects back to 5, the start of that line.
    Key(Qt::Key_End);
    EXPECT_EQ(box.SelStart(), 9);
    EXPECT_EQ(box.SelLength(), 0);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(box.SelStart(), 5);
    EXPECT_EQ(box.SelLength(), 4);
}

TEST_F(View, ACaretInsideABreakShowsAtTheLineEnd) {
    box.SetText("ab\r\ncd");
    // Position 3 is between the CR and the LF. The box keeps that number for reading but shows the
    // caret at 2, where typing also takes place.
    box.SetSelStart(3);
    Settle();
    EXPECT_EQ(box.CaretRect(), box.PositionRect(2));
    EXPECT_EQ(box.SelStart(), 3) << "read back as set";
    Type("X"); // typing goes where the user sees the caret
    EXPECT_EQ(box.Text(), "abX\r\ncd");
    // The same number as before but another place: the X went in at 2, so 3 is now the position
    // right after it.
    EXPECT_EQ(box.SelStart(), 3);
}

// Backspace, Delete and a paste act where the caret is shown too, and leave no lone CR or LF behind.
TEST_F(View, KeysActAtTheLineEndWhereACaretInsideABreakIsShown) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* after;
        std::int32_t caret;
    } cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, "a\r\ncd", 1},
        {Qt::Key_Delete, Qt::NoModifier, "abcd", 2},
        {Qt::Key_V, Qt::ControlModifier, "abpasted\r\ncd", 8},
    };
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    for (const auto& c : cases) {
        box.SetText("ab\r\ncd");
        box.SetSelStart(3);
        Key(c.key, c.modifiers);
        EXPECT_EQ(box.Text(), c.after) << "key " << c.key;
        EXPECT_EQ(box.SelStart(), c.caret) << "key " << c.key;
    }
}

TEST_F(View, CaretPosIsWhereTheCaretIsDrawnInTheBoxsPixels) {
    box.SetText("abc\r\ndef");
    box.SetSelStart(0);
    const PixelPoint start = box.CaretPos();
    // The text area sits inside the frame; the point is in the box's own coordinates.
    EXPECT_EQ(start.x, box.CaretRect().x() + box.viewport()->x());
    EXPECT_EQ(start.y, box.CaretRect().y() + box.viewport()->y());
    box.SetSelStart(3);
    const PixelPoint endOfLine = box.CaretPos();
    EXPECT_EQ(endOfLine.y, start.y);
    // The view places each character at the sum of the advances before it, drawing the caret at the pixel
    // that sum falls in: within a pixel of where the font puts the end of the text.
    const QFontMetricsF metrics(box.font());
    EXPECT_NEAR(endOfLine.x - start.x, metrics.horizontalAdvance(QStringLiteral("abc")), 1.0);
    // The second line starts at 5, so 7 is two characters in. Its distance from the left edge is
    // measured against the caret's place at position 0, since both lines start at the same x.
    box.SetSelStart(7); // after "de"
    const PixelPoint second = box.CaretPos();
    EXPECT_EQ(second.y - start.y, box.fontMetrics().lineSpacing());
    EXPECT_NEAR(second.x, start.x + metrics.horizontalAdvance(QStringLiteral("de")), 1.0);
}

} // namespace
} // namespace qm
