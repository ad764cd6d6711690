// The editor control as a Qt widget: typing colours, the gutter keeps level, undo leaves colours out.
#include "base/Twips.h"
#include "editor/qt/POLSyntaxWidget.h"

#include "../../qt/WidgetTestSupport.h"
#include "editor/qt/ByteCodec.h"
#include "editor/qt/KeyCodes.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

using qm::Colour;
using qm::POLSyntaxWidget;
using qm::test::TypeTextToFocus;
using qm::test::TypeToFocus;
using qm::test::WaitFor;

namespace {

std::string Lines(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += (i > 1 ? "\r\n" : "") + std::string("line ") + std::to_string(i);
    return out;
}

// Every test starts with a new editor that is shown, active and has the focus in its script box.
// Keys sent to the focused widget and checks of focus depend on this.
class POLSyntaxWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Without a window manager nothing activates the window for us.
        w.activateWindow();
        // Activation and focus arrive through the event loop, so each is waited for before the
        // next step.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.RTB().setFocus();
        ASSERT_TRUE(WaitFor([&] { return w.RTB().hasFocus(); }));
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&w.RTB(), Qt::Key(key), mods);
    }
    qm::UndoHistory& History() { return w.RTB().History(); }
    const qm::Vocabulary& V() { return w.syntax().vocab(); }

    POLSyntaxWidget w;
};

} // namespace

TEST_F(POLSyntaxWidgetTest, TypingColoursAKeyword) {
    QTest::keyClicks(&w.RTB(), "if x");
    Key(Qt::Key_Return);
    QTest::keyClicks(&w.RTB(), "while y // z");
    // Return puts in CR and LF, two positions: "while" therefore starts at 6 and the comment at
    // 14.
    ASSERT_EQ(w.RTB().Text(), "if x\r\nwhile y // z");
    EXPECT_EQ(w.RTB().ColorRange(0, 2), std::vector<Colour>(2, V().RGB_RESERVED));
    EXPECT_EQ(w.RTB().ColorRange(3, 1), std::vector<Colour>{V().RGB_NORMAL});
    EXPECT_EQ(w.RTB().ColorRange(6, 5), std::vector<Colour>(5, V().RGB_RESERVED));
    EXPECT_EQ(w.RTB().ColorRange(14, 4), std::vector<Colour>(4, V().RGB_COMMENT));
    // Colouring must leave drawing switched on, or later changes would not show.
    EXPECT_TRUE(w.RTB().RedrawOn());
}

TEST_F(POLSyntaxWidgetTest, TheCaretAtTheEndOfALongLineStaysOutFromUnderTheScrollBar) {
    // The editor's scroll bar stands over the script box's right edge: text
    // scrolled into view there would be hidden behind it.
    w.RTB().SetText(std::string(3000, 'w'));
    // The caret goes to the end of one line of 3000 characters, far wider than the box, so the
    // text has to scroll sideways to show it.
    w.syntax().SetPosition(w.RTB().TextLength());
    QTest::keyClicks(&w.RTB(), "abc");
    QCoreApplication::processEvents();
    const QRect bar = w.VScroll().geometry();
    ASSERT_TRUE(bar.intersects(w.RTB().geometry())) << "the design puts the bar over the box";
    // CaretRect is in the viewport's coordinates and the bar's geometry in the widget's, so the
    // caret is mapped before the two are compared.
    const QRect caret(w.RTB().viewport()->mapTo(&w, w.RTB().CaretRect().topLeft()),
                      w.RTB().CaretRect().size());
    EXPECT_LT(caret.right(), bar.left()) << "the caret is behind the scroll bar";
    EXPECT_TRUE(w.RTB().viewport()->geometry().contains(w.RTB().CaretRect().center() +
                                                        w.RTB().viewport()->geometry().topLeft()));
}

TEST_F(POLSyntaxWidgetTest, AKeyRepaintsItsLineAndAnIdleEditorNothing) {
    w.syntax().SetText(Lines(200));
    w.syntax().SetPosition(w.RTB().LineStartOf(40 * 10));
    // The gutter ends each number with a line break, so 200 numbers make 201 lines, the last one
    // empty.
    ASSERT_TRUE(WaitFor([&] { return w.TextLines().LineCount() == 201; }));
    QTest::qWait(200);
    // Discards what was painted while loading and scrolling, so the next call reports the effect
    // of the key alone.
    w.RTB().TakePainted();

    QTest::keyClicks(&w.RTB(), "x");
    QTest::qWait(20);
    const QRegion painted = w.RTB().TakePainted();
    EXPECT_FALSE(painted.isEmpty());
    // Two line heights leave room for a little more than the line itself, but not for a page.
    EXPECT_LE(painted.boundingRect().height(), 2 * w.RTB().LinePixels())
        << "a key repaints its line, not the page";

    const int gutterPaints = w.TextLines().Paints();
    QTest::qWait(8 * qm::POLSyntax::ScrollInterval); // ticks that find nothing changed
    // With nothing painted the rectangle is empty and has width 0, so the check holds whether or
    // not the caret blinks in this time.
    EXPECT_LE(w.RTB().TakePainted().boundingRect().width(), 16) << "at most the caret blinks";
    EXPECT_EQ(w.TextLines().Paints(), gutterPaints) << "the gutter repaints only what changed";
}

TEST_F(POLSyntaxWidgetTest, GutterNumbersTheLinesAndStaysLevelWithThem) {
    w.syntax().SetText(Lines(200));
    // The 60 ms tick builds the gutter.
    ASSERT_TRUE(WaitFor([&] { return w.TextLines().LineCount() == 201; }));
    const std::string gutter = w.TextLines().Text();
    EXPECT_EQ(gutter.substr(0, 9), "1\r\n2\r\n3\r\n");
    // The last ten characters are exactly two numbers of three digits with their line breaks.
    EXPECT_EQ(gutter.substr(gutter.size() - 10), "199\r\n200\r\n");

    const auto level = [&] {
        // The same line number stands at the same height in both boxes.
        const int top = w.RTB().LineIndexOf(w.RTB().PositionInView(QPoint(2, 2)));
        for (int k = top; k < top + 5; ++k) {
            const QRect inBox = w.RTB().PositionRect(w.RTB().PositionOfLine(k));
            // The box reports heights within its viewport, so the viewport's own offset is added
            // to compare with the gutter.
            if (w.RTB().viewport()->y() + inBox.top() != w.TextLines().LineTop(k)) return false;
        }
        return true;
    };
    // This bar counts lines, while the gutter and the editor's own bar count pixels: value 50 here
    // means 50 times the line height there.
    QScrollBar& box = *w.RTB().verticalScrollBar();
    ASSERT_GT(box.maximum(), 100);
    for (int pos : {50, 120, 7, 0}) {
        box.setValue(pos);
        // At once, not a tick later.
        EXPECT_EQ(w.TextLines().GetVScrollInfo().nPos, pos * w.RTB().LinePixels());
        EXPECT_TRUE(level()) << pos;
    }

    // Dragging the editor's own bar (in pixels, as the box reports its state)
    // scrolls box and gutter together to the line at that height.
    const int line = w.RTB().LinePixels();
    w.VScroll().setSliderDown(true);
    w.VScroll().setValue(30 * line);
    w.VScroll().setSliderDown(false);
    ASSERT_TRUE(WaitFor([&] { return box.value() == 30; }));
    EXPECT_EQ(w.TextLines().GetVScrollInfo().nPos, 30 * line);
    EXPECT_TRUE(level());
    // And the tick leaves the bar where the box is.
    ASSERT_TRUE(
        WaitFor([&] { return w.VScroll().value() == 30 * line && w.VScroll().maximum() >= 30 * line; }));
    // The thumb reaches the last page: its range covers the whole text.
    EXPECT_GE(w.VScroll().maximum(), box.maximum() * line - 564);
}

TEST_F(POLSyntaxWidgetTest, GutterPaintsTheNumbersOfTheLinesInView) {
    w.syntax().SetText(Lines(3));
    ASSERT_TRUE(WaitFor([&] { return w.TextLines().LineCount() == 4; }));
    QCoreApplication::processEvents();
    const QImage shot = w.TextLines().grab().toImage();
    const QColor face = w.TextLines().palette().color(QPalette::Base);
    const int line = w.RTB().LinePixels();
    // Ink in the rows of the three numbered lines, none below the fourth.
    const auto inkIn = [&](int top, int bottom) {
        int ink = 0;
        for (int y = std::max(0, top); y < std::min(bottom, shot.height()); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) != face) ++ink;
        return ink;
    };
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(inkIn(w.TextLines().LineTop(k), w.TextLines().LineTop(k) + line), 0) << "line " << k;
    EXPECT_EQ(inkIn(w.TextLines().LineTop(4) + line, shot.height()), 0);
}

TEST_F(POLSyntaxWidgetTest, UndoRedoRestoreTextAndColouringIsNoUndoStep) {
    QTest::keyClicks(&w.RTB(), "if x");
    ASSERT_EQ(w.RTB().Text(), "if x");
    // Counted after typing, so that a step added by the colouring calls below would show.
    const std::size_t steps = History().UndoSteps();
    ASSERT_GT(steps, 0u);
    w.syntax().Refresh();
    w.syntax().ClearAll();
    w.syntax().Refresh();
    EXPECT_EQ(History().UndoSteps(), steps);

    // The first undo takes back typing, not a colouring.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(w.RTB().Text(), "if x");
    // How many steps the typing makes is left open; the loop goes on until none is left and the
    // text must then be empty.
    while (History().CanUndo())
        Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.RTB().Text(), "");
    while (History().CanRedo())
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.RTB().Text(), "if x");
    // Redone text is coloured again through the change it raises.
    EXPECT_EQ(w.RTB().ColorRange(0, 2), std::vector<Colour>(2, V().RGB_RESERVED));
}

TEST_F(POLSyntaxWidgetTest, UndoAndRedoPutTheCaretOnTheChangeAndColourIt) {
    // "if k" on every line: a line that is coloured shows "if" reserved.
    std::string text;
    // Each number is followed by a line break, the last one too, so the search for "if 16" with
    // its break further down cannot stop at "if 160".
    for (int k = 1; k <= 200; ++k)
        text += "if " + std::to_string(k) + "\r\n";
    w.syntax().SetText(text);
    w.syntax().SetPosition(w.RTB().TextLength());
    w.syntax().Refresh();
    // The same keys in a bare QPlainTextEdit tell where Qt puts the caret.
    QPlainTextEdit bare;
    // Document text has one character for a line break where the script has two bytes, so the
    // script is converted first.
    bare.setPlainText(qm::DocumentText(w.RTB().Text()));
    // Sends the same key to both boxes, keeping their carets and undo steps in parallel.
    const auto both = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(&w.RTB(), Qt::Key(key), mods);
            QTest::keyClick(&bare, Qt::Key(key), mods);
        }
    };
    both(Qt::Key_Home, Qt::ControlModifier);
    both(Qt::Key_Down, Qt::NoModifier, 15);
    both(Qt::Key_Down, Qt::ShiftModifier, 3);
    both(Qt::Key_Delete);
    both(Qt::Key_Down, Qt::NoModifier, 80);
    both(Qt::Key_Space);
    const auto boxCaret = [&] {
        const QTextCursor c = bare.textCursor();
        return std::int32_t(c.position() + c.block().blockNumber());
    };
    // The first pass undoes both edits and the second redoes them; the caret is compared after
    // each pass.
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        both(Qt::Key_Z, mods, 2);
        QCoreApplication::processEvents();
        ASSERT_EQ(w.RTB().Text(), bare.toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString());
        EXPECT_EQ(w.RTB().SelStart(), boxCaret());
        EXPECT_EQ(w.RTB().SelStart() - w.RTB().LineIndexOf(w.RTB().SelStart()), bare.textCursor().position());
        // Colouring ran with that caret: its line and what it recoloured show reserved words.
        EXPECT_EQ(w.syntax().LastCaret, w.RTB().SelStart());
        // Finds the reserved word on the caret's line, wherever in the line the caret stands.
        const auto word = std::int32_t(w.RTB().Text().find("if", w.RTB().LineStartOf(w.RTB().SelStart())));
        EXPECT_EQ(w.RTB().ColorRange(word, 2), std::vector<Colour>(2, V().RGB_RESERVED));
    }
    // After both undos the three lines are back, each coloured.
    both(Qt::Key_Z, Qt::ControlModifier, 2);
    for (int k = 16; k <= 18; ++k) {
        const std::string at = "if " + std::to_string(k) + "\r\n";
        const auto pos = std::int32_t(w.RTB().Text().find(at));
        ASSERT_GE(pos, 0);
        EXPECT_EQ(w.RTB().ColorRange(pos, 2), std::vector<Colour>(2, V().RGB_RESERVED)) << k;
    }
}

TEST_F(POLSyntaxWidgetTest, SixDigitLineNumbersShowWhole) {
    w.syntax().SetText(Lines(150000));
    ASSERT_TRUE(WaitFor([&] { return w.TextLines().LineCount() == 150001; }));
    const QFontMetrics metrics(w.TextLines().font());
    const int margin = qm::QtScriptView::Margin;
    // The gutter has to hold the widest number in its own font together with the margin.
    EXPECT_GE(w.TextLines().width(), margin + metrics.horizontalAdvance(QStringLiteral("150000")));
    // The script box starts right of the gutter and still ends where it did.
    EXPECT_GE(w.RTB().geometry().left(), w.TextLines().geometry().right());
    // The box keeps its right edge 20 twips from the widget's, whatever room the gutter takes; one
    // pixel is allowed for rounding.
    EXPECT_NEAR(w.RTB().geometry().right(), w.width() - qm::TwipsToPixels(20, w.logicalDpiX()), 1);
}

TEST_F(POLSyntaxWidgetTest, LoadingATextClearsTheUndoHistory) {
    const std::function<void()> loads[] = {
        [&] { w.syntax().SetRTFtext("{\\rtf1 loaded}"); },
        [&] { w.syntax().SetText("loaded"); },
    };
    // Both ways of loading must do the same. Typing first makes sure there is a history to clear.
    for (const auto& load : loads) {
        QTest::keyClicks(&w.RTB(), "abc");
        ASSERT_TRUE(History().CanUndo());
        load();
        EXPECT_FALSE(History().CanUndo());
        // With the history cleared, Ctrl+Z has nothing to take back and the loaded text must stay.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.RTB().Text(), "loaded");
        // Puts the caret after the six characters of "loaded" before the next round types.
        w.RTB().SetSelStart(6);
    }
}

TEST_F(POLSyntaxWidgetTest, ChildrenStandAtTheirPlacesInTwips) {
    w.resize(700, 500);
    QCoreApplication::processEvents();
    // Across and down may have different resolutions, so each direction is converted with its own.
    const int dx = w.logicalDpiX(), dy = w.logicalDpiY();
    const auto px = [](std::int32_t twips, int dpi) { return qm::TwipsToPixels(twips, dpi); };
    // The widget's size is turned into twips, and the children's places are worked out from that
    // before going back to pixels. Subtracting in pixels could round differently.
    const auto W = std::int32_t(std::lround(qm::PixelsToTwips(700, dx)));
    const auto H = std::int32_t(std::lround(qm::PixelsToTwips(500, dy)));

    EXPECT_EQ(w.RTB().geometry(), QRect(px(630, dx), 0, px(W - 650, dx), px(H, dy)));
    EXPECT_EQ(w.TextLines().geometry(), QRect(0, 0, px(615, dx), px(H - 255, dy)));
    // In twips the bar ends 55 before the widget's right edge and the box 20 before it, so the bar
    // lies over the box. That is why the order of the two is checked next.
    EXPECT_EQ(w.VScroll().geometry(), QRect(px(W - 310, dx), 0, px(255, dx), px(H - 280, dy)));
    // The bar stands in front of the box, the gutter's numbers in the box's font.
    EXPECT_EQ(w.childAt(w.VScroll().geometry().center()), &w.VScroll());
    EXPECT_EQ(w.TextLines().font(), w.RTB().font());
    EXPECT_TRUE(w.RTB().font().bold());
    EXPECT_DOUBLE_EQ(w.RTB().font().pointSizeF(), 9.75);
    // The designed page and 3-D face, not the desktop's (which may be dark).
    EXPECT_EQ(w.TextLines().palette().color(QPalette::Base), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(w.RTB().palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(w.syntax().TimerScroll().Interval(), 60);
    EXPECT_TRUE(w.syntax().TimerScroll().Enabled());
}

TEST_F(POLSyntaxWidgetTest, DisabledControlIdles) {
    w.syntax().SetText(Lines(5));
    ASSERT_TRUE(WaitFor([&] { return w.TextLines().LineCount() == 6; }));
    // Disabling has to stop the timer and empty the gutter; otherwise the next tick would number
    // the lines again.
    w.syntax().SetEnabled(false);
    EXPECT_FALSE(w.RTB().isEnabled());
    EXPECT_FALSE(w.VScroll().isEnabled());
    EXPECT_FALSE(w.syntax().TimerScroll().Enabled());
    EXPECT_EQ(w.TextLines().Text(), "");
    // With its timer stopped nothing is left to renumber the gutter: not what is
    // still queued on the event loop either.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.syntax().TimerScroll().Enabled());
    EXPECT_EQ(w.TextLines().Text(), "");
    // The text is not set again: enabling must be enough for the gutter to get its numbers back.
    w.syntax().SetEnabled(true);
    EXPECT_TRUE(WaitFor([&] { return w.TextLines().LineCount() == 6; }));
}

TEST(POLSyntaxWidgetStartUp, LeavesTheSystemClipboardAlone) {
    // The clipboard is filled before the widget exists, because it is the constructor that must
    // not touch it. For this reason the test does without the fixture.
    QGuiApplication::clipboard()->setText(QStringLiteral("copied in another program"));
    POLSyntaxWidget w;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied in another program"));
}

TEST_F(POLSyntaxWidgetTest, TheWheelOverTheBarScrollsTheScript) {
    w.syntax().SetText(Lines(300));
    ASSERT_TRUE(WaitFor([&] { return w.VScroll().isVisible() && w.TextLines().LineCount() == 301; }));
    ASSERT_EQ(w.RTB().verticalScrollBar()->value(), 0);
    const QPointF at = QRectF(w.VScroll().rect()).center();
    // An angle of -120 is one notch of an ordinary wheel, turned towards the user, which scrolls
    // down.
    QWheelEvent wheel(at, w.VScroll().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w.VScroll(), &wheel);
    EXPECT_GT(w.RTB().verticalScrollBar()->value(), 0);
    // The next ticks keep the bar where the script now stands.
    const int top = w.RTB().verticalScrollBar()->value();
    // Long enough for two ticks, which must not pull the script back to an earlier value of the
    // bar.
    QTest::qWait(150);
    EXPECT_EQ(w.RTB().verticalScrollBar()->value(), top);
}

namespace {

// Where a part of the bar (an arrow, the track above or below the thumb) stands now.
QPoint PartOfBar(const QScrollBar& bar, QStyle::SubControl part) {
    // The option is filled by hand because QScrollBar keeps its own method for it protected. The
    // thumb moves with the value, so the place must be worked out anew before each click.
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar.orientation();
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar).center();
}

} // namespace

TEST_F(POLSyntaxWidgetTest, TheBarsArrowsScrollALineItsTrackAPageAndTheKeysStayInTheScript) {
    w.syntax().SetText(Lines(300));
    w.syntax().SetPosition(0);
    QScrollBar& bar = w.VScroll();
    ASSERT_TRUE(
        WaitFor([&] { return bar.isVisible() && bar.maximum() > 1 && w.TextLines().LineCount() == 301; }));
    ASSERT_EQ(w.RTB().FirstVisibleLine(), 0);
    const int line = w.RTB().LinePixels();
    const int page = static_cast<const qm::RichTextBox&>(w.RTB()).VisibleLines();
    // The steps below tell a page from a line by where the text stops, so a page must be clearly
    // more than one line.
    ASSERT_GT(page, 2);
    EXPECT_EQ(bar.singleStep(), line);
    EXPECT_EQ(bar.pageStep(), page * line);

    // Box, gutter and bar must agree: the first two name the line at the top and the bar holds it
    // in pixels.
    const auto at = [&](int top) {
        return w.RTB().FirstVisibleLine() == top && w.TextLines().FirstVisibleLine() == top &&
               bar.value() == top * line;
    };
    const auto click = [&](QStyle::SubControl part) {
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, PartOfBar(bar, part));
    };
    struct Case {
        QStyle::SubControl part;
        int top;
    };
    const Case cases[] = {
        {QStyle::SC_ScrollBarAddLine, 1}, {QStyle::SC_ScrollBarAddLine, 2},
        {QStyle::SC_ScrollBarSubLine, 1}, {QStyle::SC_ScrollBarAddPage, 1 + page},
        {QStyle::SC_ScrollBarSubPage, 1}, {QStyle::SC_ScrollBarSubLine, 0},
        {QStyle::SC_ScrollBarSubLine, 0},
    };
    for (const Case& c : cases) {
        click(c.part);
        EXPECT_TRUE(at(c.top)) << "part " << int(c.part) << ": box at " << w.RTB().FirstVisibleLine()
                               << ", gutter at " << w.TextLines().FirstVisibleLine() << ", bar at "
                               << bar.value() << ", wanted line " << c.top;
        EXPECT_EQ(QApplication::focusWidget(), &w.RTB()) << "the click took the keys from the script";
    }
    // The ticks that follow leave the text where the clicks put it.
    click(QStyle::SC_ScrollBarAddPage);
    QTest::qWait(4 * qm::POLSyntax::ScrollInterval);
    EXPECT_TRUE(at(page));

    // An arrow held down goes on scrolling a line at a time, as the bar repeats it.
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, PartOfBar(bar, QStyle::SC_ScrollBarAddLine));
    // One step would reach page + 1; three lines further shows that the held arrow repeats.
    EXPECT_TRUE(WaitFor([&] { return w.RTB().FirstVisibleLine() >= page + 3; }));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, PartOfBar(bar, QStyle::SC_ScrollBarAddLine));
    // The line reached depends on timing, so it is read after the release and then must not
    // change.
    const int held = w.RTB().FirstVisibleLine();
    QTest::qWait(3 * qm::POLSyntax::ScrollInterval);
    EXPECT_TRUE(at(held));
    EXPECT_EQ(QApplication::focusWidget(), &w.RTB());
    // Typing goes on in the script, at the caret.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    EXPECT_EQ(w.RTB().TextRange(0, 7), "xline 1");
}

TEST_F(POLSyntaxWidgetTest, TheTrackHeldDownPagesAndTheTextFollowsTheThumbToThePointer) {
    w.syntax().SetText(Lines(400));
    w.syntax().SetPosition(0);
    QScrollBar& bar = w.VScroll();
    ASSERT_TRUE(WaitFor([&] { return bar.maximum() > 1 && w.TextLines().LineCount() == 401; }));
    // Near the pointer the bar stops paging and puts the thumb under it itself.
    int placed = -1;
    QObject::connect(&bar, &QAbstractSlider::actionTriggered, &bar, [&](int action) {
        // A move while the slider is not held down is the bar's own doing and not a drag. The
        // signal comes before the value is changed, so the new place is read from sliderPosition.
        if (action == QAbstractSlider::SliderMove && !bar.isSliderDown()) placed = bar.sliderPosition();
    });
    // Low in the track, pages below the thumb.
    const QPoint press(bar.width() / 2, bar.height() * 3 / 4);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, press);
    // The bar first pages down at its repeat rate, which takes a while, hence the longer limit.
    ASSERT_TRUE(WaitFor([&] { return placed >= 0; }, std::chrono::milliseconds(5000)));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, press);
    // The text goes where the thumb was put, and the ticks leave both there.
    QTest::qWait(4 * qm::POLSyntax::ScrollInterval);
    const int line = w.RTB().LinePixels();
    // The text stops at whole lines, so the bar may settle up to a line away from where the thumb
    // was put.
    EXPECT_LT(std::abs(bar.value() - placed), line)
        << "the thumb went back from " << placed << " to " << bar.value();
    EXPECT_EQ(bar.value(), w.RTB().FirstVisibleLine() * line);
    EXPECT_EQ(w.TextLines().FirstVisibleLine(), w.RTB().FirstVisibleLine());
    EXPECT_EQ(QApplication::focusWidget(), &w.RTB());
}

TEST(POLSyntaxWidgetKeys, TabAndShiftTabStayInTheScriptBox) {
    QWidget window;
    // The fields around the editor are where Tab and Shift+Tab would move the focus if the script
    // box let them through.
    auto* before = new QLineEdit(&window);
    auto* editor = new POLSyntaxWidget(&window);
    auto* after = new QLineEdit(&window);
    editor->move(0, 40);
    after->move(0, 500);
    window.resize(700, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor->RTB().setFocus();
    ASSERT_TRUE(WaitFor([&] { return editor->RTB().hasFocus(); }));
    QTest::keyClick(&editor->RTB(), Qt::Key_Tab);
    EXPECT_TRUE(editor->RTB().hasFocus());
    EXPECT_EQ(editor->RTB().Text(), "\t");
    QTest::keyClick(&editor->RTB(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(editor->RTB().hasFocus());
    // An ordinary key after both shows that typing has not moved to either field.
    QTest::keyClick(&editor->RTB(), Qt::Key_A);
    EXPECT_FALSE(before->hasFocus());
    EXPECT_FALSE(after->hasFocus());
    EXPECT_EQ(after->text(), "");
}

TEST_F(POLSyntaxWidgetTest, ShiftTabOnOneLineLeavesTheCaretInItsTextAndNothingSelected) {
    TypeToFocus(Qt::Key_Tab, QStringLiteral("\t"));
    TypeToFocus(Qt::Key_Tab, QStringLiteral("\t"));
    TypeTextToFocus(QStringLiteral("foo"));
    // One of the two tabs goes and the caret stays after "foo", so the "Z" lands behind it.
    TypeToFocus(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(w.RTB().SelLength(), 0);
    TypeTextToFocus(QStringLiteral("Z"));
    EXPECT_EQ(w.RTB().Text(), "\tfooZ");

    // On the indented empty line Enter left: one level goes, the other stays.
    w.syntax().SetText("\t\tx");
    w.syntax().SetPosition(3);
    // Enter copies the two tabs of the line above, and Shift+Tab then takes one of them away.
    TypeToFocus(Qt::Key_Return, QStringLiteral("\r"));
    TypeToFocus(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    TypeTextToFocus(QStringLiteral("y"));
    EXPECT_EQ(w.RTB().Text(), "\t\tx\r\n\ty");

    // Over several lines the same lines stay selected.
    w.syntax().SetText("\ta\r\n\tb\r\nc");
    // Selects from "a" to just before "b", so both lines are touched but neither is wholly
    // selected. Both lose their tab, the selection grows to cover them, and "c" is left alone.
    w.RTB().SetSelStart(1);
    w.RTB().SetSelLength(4);
    TypeToFocus(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(w.RTB().Text(), "a\r\nb\r\nc");
    EXPECT_EQ(w.RTB().SelText(), "a\r\nb");
}

// Where the X after a tab and the X after four blanks are drawn, in the document shown now.
std::pair<int, int> TabAndBlanksEnd(qm::QtScriptView& box) {
    // The first "X" is at 1, after the tab. The second is at 8: one tab, one letter, two bytes of
    // line break and four blanks come before it.
    box.SetText("\tX\r\n    X");
    return {box.PositionRect(1).left(), box.PositionRect(8).left()};
}

TEST_F(POLSyntaxWidgetTest, EveryDocumentShowsATabAsFourColumns) {
    const auto [tab, blanks] = TabAndBlanksEnd(w.RTB());
    EXPECT_EQ(tab, blanks);
    // A second document (File > Open while one is shown) and one after that, at another size.
    const std::shared_ptr<qm::LiveDocument> first = w.syntax().DetachDocument();
    const auto [tab2, blanks2] = TabAndBlanksEnd(w.RTB());
    EXPECT_EQ(tab2, blanks2);
    QFont larger = w.RTB().font();
    // The width of four columns changes with the font, so a tab width worked out once would no
    // longer fit.
    larger.setPointSizeF(larger.pointSizeF() * 2);
    w.RTB().SetTextFont(larger);
    const auto [tab3, blanks3] = TabAndBlanksEnd(w.RTB());
    EXPECT_EQ(tab3, blanks3);
    // Shows that the larger font took effect; without it the equality above would prove little.
    EXPECT_GT(blanks3, blanks2);
    const std::shared_ptr<qm::LiveDocument> second = w.syntax().DetachDocument();
    // The first document comes back after the font was changed while it was away, so its tabs must
    // follow the new size.
    w.syntax().AttachDocument(first);
    const auto [tab4, blanks4] = TabAndBlanksEnd(w.RTB());
    EXPECT_EQ(tab4, blanks4);
}

TEST_F(POLSyntaxWidgetTest, IndentingAndEnterAreOneUndoStepEach) {
    w.syntax().SetText("if a\r\nb\r\nc");
    // Runs from inside "if" to the end of "c", so all three lines are touched, the first in part.
    w.RTB().SetSelStart(1);
    w.RTB().SetSelLength(9);
    Key(Qt::Key_Tab);
    EXPECT_EQ(w.RTB().Text(), "\tif a\r\n\tb\r\n\tc");
    // The tab moved "if" to offset 1, and its colour must stand there now.
    EXPECT_EQ(w.RTB().ColorRange(1, 2), std::vector<Colour>(2, V().RGB_RESERVED));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.RTB().Text(), "if a\r\nb\r\nc");
    // Takes back the outdent, and the next one the indent: one press for all three lines each
    // time.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.RTB().Text(), "\tif a\r\n\tb\r\n\tc");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.RTB().Text(), "if a\r\nb\r\nc");

    w.syntax().SetText("\tif x");
    w.syntax().SetPosition(5);
    Key(Qt::Key_Return);
    QTest::keyClicks(&w.RTB(), "y");
    EXPECT_EQ(w.RTB().Text(), "\tif x\r\n\ty");
    // The first press takes back the "y", the second the line break together with the tab that
    // Enter copied.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.RTB().Text(), "\tif x");
    EXPECT_TRUE(w.RTB().hasFocus());
}

TEST(POLSyntaxWidgetColours, ADarkDesktopPaletteLeavesTheDesignedPageAndGutter) {
    // The palette belongs to the whole application, so the old one is kept and set again at the
    // end for the tests that follow.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    // Each colour group has its own entries, and a widget without the focus or disabled is drawn
    // from another group than an active one.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Base, QColor(30, 30, 30));
        dark.setColor(group, QPalette::Window, QColor(45, 45, 45));
        dark.setColor(group, QPalette::Button, QColor(50, 50, 50));
        dark.setColor(group, QPalette::Text, QColor(220, 220, 220));
        dark.setColor(group, QPalette::WindowText, QColor(220, 220, 220));
    }
    QApplication::setPalette(dark);
    {
        POLSyntaxWidget w;
        w.resize(400, 300);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.syntax().SetText("x");
        // Runs the tick by hand so that the gutter is filled without waiting for the timer.
        w.syntax().OnTimer();
        QCoreApplication::processEvents();
        // What is drawn: a white page beside a light grey gutter, black numbers and text.
        const QImage page = w.RTB().viewport()->grab().toImage();
        // With a single line of text the middle near the bottom is empty page, so this pixel shows
        // the background; the same goes for the gutter below.
        EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() - 5), QColor(Qt::white));
        const QImage gutter = w.TextLines().grab().toImage();
        EXPECT_EQ(gutter.pixelColor(gutter.width() / 2, gutter.height() - 5), QColor(0xF0, 0xF0, 0xF0));
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            EXPECT_EQ(w.RTB().palette().color(group, QPalette::Text), QColor(Qt::black)) << group;
            EXPECT_EQ(w.TextLines().palette().color(group, QPalette::Text), QColor(Qt::black)) << group;
        }
    }
    QApplication::setPalette(before);
}
