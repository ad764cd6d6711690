// The script view as a scripter uses it: the word keys over a script's signs, dragging text about.
#include "editor/qt/QtScriptView.h"

#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"

#include "../../qt/WidgetTestSupport.h"
#include "ViewTestSupport.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QFont>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::Key;
using test::ShowWithTheKeys;

class ViewInUse : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShowWithTheKeys(box)); }
    QPoint PointOf(std::int32_t pos) const { return box.PositionRect(pos).center() + QPoint(1, 0); }

    QtScriptView box;
};

// Ctrl+Right and Ctrl+Left take a run of signs as one word, as a run of letters: a "////" rule or ":=" is
// one step, not one per sign; Ctrl+Backspace and Ctrl+Delete take what they go over.
TEST_F(ViewInUse, WordKeysTakeARunOfSignsAsOneWord) {
    const std::string script = "x := foo(); ////\r\n  ();";
    const struct {
        std::int32_t from, right, left;
    } cases[] = {{0, 2, 0}, {2, 5, 0}, {5, 8, 2}, {8, 12, 5}, {12, 16, 8}, {16, 20, 12}, {20, 23, 18}};
    for (const auto& c : cases) {
        box.SetText(script);
        box.SetSelStart(c.from);
        Key(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(box.SelStart(), c.right) << "Ctrl+Right from " << c.from;
        box.SetSelStart(c.from);
        Key(Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(box.SelStart(), c.left) << "Ctrl+Left from " << c.from;
    }
    box.SetText("a := b; //// c");
    box.SetSelStart(12);
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "a := b;  c");
    box.SetSelStart(2);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "a b;  c");
}

// A drag passing over the text marks where it would drop and leaves the selection alone: what is selected
// is what a drag from here moves, and a drag that goes away again has changed nothing.
TEST_F(ViewInUse, ADragOverTheTextLeavesTheSelectionAlone) {
    box.SetText("one two three");
    box.SetSelStart(4);
    box.SetSelLength(3);
    QMimeData data;
    data.setText(QStringLiteral("two"));
    const QPoint at = PointOf(10);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(box.SelText(), "two");
    EXPECT_EQ(box.DropMark(), 10);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(box.viewport(), &leave);
    EXPECT_EQ(box.SelText(), "two");
    EXPECT_EQ(box.DropMark(), -1);
    EXPECT_EQ(box.Text(), "one two three");
}

// A drag held near the bottom of the text scrolls it on, so that text can be dropped further down than the
// screen shows, as Qt's text boxes and Kate do; leaving stops it.
TEST_F(ViewInUse, ADragHeldNearTheBottomScrollsTheTextOn) {
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    box.SetText(lines);
    QMimeData data;
    data.setText(QStringLiteral("x"));
    const QPoint nearBottom(40, box.viewport()->height() - 4);
    QDragEnterEvent enter(nearBottom, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &enter);
    QDragMoveEvent move(nearBottom, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &move);
    QScrollBar* bar = box.verticalScrollBar();
    EXPECT_TRUE(test::WaitFor([&] { return bar->value() >= 3; })) << "the text did not scroll";
    EXPECT_EQ(box.LineIndexOf(box.DropMark()), box.LineIndexOf(box.PositionInView(nearBottom)));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(box.viewport(), &leave);
    const int stopped = bar->value();
    QTest::qWait(200);
    EXPECT_EQ(bar->value(), stopped);
    EXPECT_EQ(box.DropMark(), -1);
}

// Typing over shows the caret as a block over the character it types over, and that character stays
// readable in it, in the page's colour, as Qt's and Kate's block carets show it.
TEST_F(ViewInUse, TheBlockCaretOfTypingOverLeavesItsCharacterReadable) {
    QFont large = box.font();
    large.setPixelSize(32);
    box.SetTextFont(large);
    box.SetText("MMMM");
    box.SetSelStart(1);
    Key(Qt::Key_Insert);
    ASSERT_TRUE(box.OverwriteMode());
    const QRect caret = box.CaretRect();
    ASSERT_GT(caret.width(), 1);
    const QImage shot = box.viewport()->grab().toImage();
    int page = 0, ink = 0;
    for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = caret.left(); x <= caret.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            (c.lightness() > 200 ? page : ink) += 1;
        }
    EXPECT_GT(ink, 0) << "no block caret";
    EXPECT_GT(page, caret.height()) << "the M under the block does not show";
}

// The whole control shown in an active window, its script box with the keys.
void ShowWithTheKeys(POLSyntaxWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.RTB().setFocus();
    ASSERT_TRUE(test::WaitFor([&] { return w.RTB().hasFocus(); }));
}

// The line and column the status bar shows are the caret's, at whichever end of the selection the user moves
// it, as Kate and VS Code show them: selecting down with Shift+Down shows the line reached.
TEST(ScriptViewPlace, TheLineAndColumnShownAreTheCaretsAtEitherEndOfASelection) {
    POLSyntaxWidget w;
    ASSERT_NO_FATAL_FAILURE(ShowWithTheKeys(w));
    w.RTB().SetText("ab\r\ncdef\r\ngh");
    w.RTB().SetSelStart(1);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(w.RTB().SelText(), "b\r\ncd");
    EXPECT_EQ(w.syntax().CaretPositionText(), "Ln 2, Col 3");
    w.RTB().SetSelStart(11);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(w.RTB().SelText(), "cdef\r\ng");
    EXPECT_EQ(w.syntax().CaretPositionText(), "Ln 2, Col 1");
}

// A document left and shown again (another tab, a reload) keeps which end of its selection the caret is at:
// a selection made backwards goes on growing backwards with Shift+Left, as it would have without the switch.
TEST(ScriptViewPlace, ADocumentShownAgainKeepsTheCaretAtTheEndOfTheSelectionItWasAt) {
    POLSyntaxWidget w;
    ASSERT_NO_FATAL_FAILURE(ShowWithTheKeys(w));
    w.RTB().SetText("one two three");
    w.RTB().SetSelStart(7);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(w.RTB().SelText(), "wo");
    const DocumentPlace backwards = w.syntax().Place();
    w.RTB().SetSelStart(0);
    w.syntax().SetPlace(backwards);
    EXPECT_EQ(w.RTB().SelText(), "wo");
    EXPECT_EQ(w.syntax().CaretPositionText(), "Ln 1, Col 6");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(w.RTB().SelText(), "two");

    // One made forwards stays so.
    w.RTB().SetSelStart(4);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    const DocumentPlace forwards = w.syntax().Place();
    w.RTB().SetSelStart(0);
    w.syntax().SetPlace(forwards);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(w.RTB().SelText(), "tw");
}

} // namespace
} // namespace qm
