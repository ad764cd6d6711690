// The rich text box contract run on the script view, and what only its window shows: painting only what is in
// view, tabs, colours, keys, mouse, wheel, clipboard, input method, drag and drop, undo.
#include "editor/qt/QtScriptView.h"

#include "base/LineBreaks.h"
#include "editor/HeadlessTextBox.h"
#include "platform/Platform.h"

#include "BoxDifferential.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// The contract suite runs on the view beside the Qt box: see QtScriptView_test.cpp, which includes it once.

TEST(QtScriptView, AgreesWithTheHeadlessBoxOnRandomScriptsAndEdits) {
    ExpectAgreesWithTheHeadlessBox<QtScriptView>();
}

constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);

std::string NumberedLines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) s += "\r\n";
        s += "line " + std::to_string(i);
    }
    return s;
}

void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

int PixelsLike(const QImage& img, bool (*match)(QColor)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += match(img.pixelColor(x, y)) ? 1 : 0;
    return n;
}
bool Reddish(QColor c) {
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
bool Bluish(QColor c) {
    return c.blue() > 200 && c.red() < 80 && c.green() < 80;
}

// A key as a user types it: press and release go to the widget with the focus.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
void Type(const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

class View : public testing::Test {
protected:
    void SetUp() override {
        box.resize(400, 300);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.SetFocus();
        connections.push_back(box.Change.Connect([this] { ++changes; }));
    }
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
    const int shown = box.viewport()->height() / box.LinePixels() + 1;
    const int before = box.LinesPainted();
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
    for (const int shrink : {box.LinePixels() / 2, box.LinePixels() + box.LinePixels() / 3}) {
        box.resize(box.width(), box.height() - shrink);
        Settle();
        EXPECT_TRUE(box.viewport()->rect().contains(box.CaretRect())) << "shrunk by " << shrink;
    }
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
    box.PaintRange(6, 3, Red);
    Settle();
    QImage img = box.viewport()->grab().toImage();
    EXPECT_GT(PixelsLike(img, Reddish), 10);
    EXPECT_EQ(PixelsLike(img, Bluish), 0);

    box.SetRedraw(false);
    Settle();
    const int paints = box.Paints();
    box.PaintRange(0, 22, Blue);
    box.SetSelStart(3);
    box.SetSelText("x");
    Settle();
    EXPECT_EQ(box.Paints(), paints);
    box.SetRedraw(true);
    Settle();
    EXPECT_EQ(box.Paints(), paints + 1);
    img = box.viewport()->grab().toImage();
    EXPECT_EQ(PixelsLike(img, Reddish), 0);
    EXPECT_GT(PixelsLike(img, Bluish), 10);
}

TEST_F(View, TabsStopEveryFourColumnsAndTextWidthMeasuresAsPainted) {
    box.SetText("\tx\r\n    x\r\nab\tx\r\nabcd\tx\r\n        x");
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
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash <= 0) GTEST_SKIP() << "the platform does not blink carets";
    const int paints = box.Paints();
    QTest::qWait(flash + 100);
    EXPECT_GE(box.Paints() - paints, 2);
    box.clearFocus();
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
    events.clear();
    Key(Qt::Key_A);
    EXPECT_EQ(events, (std::vector<std::string>{"down 65 0", "press 97", "change", "up 65 0"}));
    EXPECT_EQ(box.Text(), "a");
}

TEST_F(View, KeysEditAndMoveByBytesAndStepOverLineBreaksWhole) {
    box.SetText("ab\r\ncd");
    box.SetSelStart(2);
    Key(Qt::Key_Right);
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
    Type("xyz");
    EXPECT_EQ(box.Text(), "axyz\r\nc");
    Key(Qt::Key_Insert);
    EXPECT_FALSE(box.OverwriteMode());
}

// Ctrl+Left and Ctrl+Backspace go back over the blanks before the caret and then over the word before them,
// as Ctrl+Right goes over a word and the blanks after it: an indent or a run of spaces is one step, not one
// per space.
TEST_F(View, CtrlLeftAndCtrlBackspaceTakeTheBlanksAndTheWordBeforeThemAsOneStep) {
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
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box.Text(), "var x; abc");

    box.SetSelStart(0);
    box.SetSelLength(4);
    Key(Qt::Key_Delete);
    EXPECT_EQ(box.Text(), "x; abc");
    const int before = changes;
    box.Undo();
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(box.Text(), "var x; abc");
    EXPECT_EQ(box.ColorRange(0, 4), (std::vector<Colour>{Blue, Blue, Blue, 0}));
    EXPECT_EQ(box.SelStart(), 4);
}

TEST_F(View, ADisabledBoxTakesNoKeysAndNoFocus) {
    box.SetText("abc");
    box.SetEnabled(false);
    EXPECT_FALSE(box.hasFocus());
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
    const QPoint inBeta = PointOf(8);
    const QPoint inGamma = PointOf(15);
    const QPoint from = PointOf(2);
    const QPoint to = PointOf(26);
    box.SetSelStart(0);
    QTest::mouseClick(area, Qt::LeftButton, {}, inBeta);
    EXPECT_EQ(box.SelStart(), 8);
    EXPECT_EQ(box.SelLength(), 0);
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, inGamma);
    EXPECT_EQ(box.SelText(), "ta_2 ga");

    QTest::mouseDClick(area, Qt::LeftButton, {}, inBeta);
    EXPECT_EQ(box.SelText(), "beta_2");
    QTest::mouseClick(area, Qt::LeftButton, {}, inBeta); // the third click
    EXPECT_EQ(box.SelText(), "alpha beta_2 gamma\r\n");

    // A drag from "alpha" into the second line (a press in the selection would drag the selection away).
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    box.SetSelStart(0);
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), area->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 24);
}

TEST_F(View, ASelectionDraggedBelowTheTextScrollsOnWhileTheButtonIsHeld) {
    box.SetText(NumberedLines(500));
    Settle();
    QWidget* area = box.viewport();
    const QPoint from = PointOf(2);
    box.SetSelStart(0);
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    const QPoint below(20, area->height() + 30);
    QMouseEvent move(QEvent::MouseMove, QPointF(below), area->mapToGlobal(QPointF(below)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    const int shownBefore = box.verticalScrollBar()->value();
    QTest::qWait(400);
    EXPECT_GT(box.verticalScrollBar()->value(), shownBefore + 2);
    const std::int32_t end = box.SelStart() + box.SelLength();
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_GT(box.LineIndexOf(end), box.viewport()->height() / box.LinePixels());
    QTest::mouseRelease(area, Qt::LeftButton, {}, below);
    const int stopped = box.verticalScrollBar()->value();
    QTest::qWait(200);
    EXPECT_EQ(box.verticalScrollBar()->value(), stopped);
}

TEST_F(View, TheWheelScrollsTheText) {
    box.SetText(NumberedLines(500));
    Settle();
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
    EXPECT_EQ(box.Text(), "x\r\ny\r\nz\x80?");
    Key(Qt::Key_Z, Qt::ControlModifier); // a paste is one step
    EXPECT_EQ(box.Text(), "");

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
    EXPECT_EQ(box.Text(), "a\xe9\x80"
                          "b");
    EXPECT_EQ(box.SelStart(), 3);
    EXPECT_TRUE(box.inputMethodQuery(Qt::ImEnabled).toBool());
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
    EXPECT_EQ(box.SelText(), "new\r\n");
}

} // namespace
} // namespace qm
