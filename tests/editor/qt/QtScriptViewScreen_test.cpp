// What the script view shows at its edges and on a screen of any scale: the horizontal bar's reach over the
// longest line, the primary selection of X11, the gutter's numbers level with their lines to the bottom row,
// and the caret, selection and lines at whole device pixels.
#include "editor/HeadlessClipboard.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "editor/qt/QtScriptView.h"

#include "../../qt/WidgetTestSupport.h"
#include "ViewTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

using test::Key;
using test::NumberedLines;
using test::Settle;
using test::ShowWithTheKeys;
using test::Type;

class ViewScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShowWithTheKeys(box)); }
    // How far the line's text reaches, in the text's own pixels (the view scrolled or not).
    int LineWidth(std::int32_t line) {
        const std::int32_t end = box.LineEndOf(box.PositionOfLine(line));
        return box.PositionRect(end).left() + box.horizontalScrollBar()->value() - QtScriptView::Margin;
    }
    // The bar's reach for a widest line this wide: its end, the caret after it and the margins in view.
    int Reach(int widest) { return std::max(0, widest + 2 * QtScriptView::Margin - box.viewport()->width()); }

    QPoint PointOf(std::int32_t pos) {
        box.SetSelStart(pos);
        return box.CaretRect().center() + QPoint(1, 0);
    }

    QtScriptView box;
};

// ---- the horizontal bar ----

// The bar reaches exactly as far as the longest line, shown or not, measured with its tabs: scrolled to the
// end the caret after the line's last character stands at the right edge with no blank page after it. The
// reach follows the longest line as it grows and shrinks, by keys, undo and a line deleted.
TEST_F(ViewScreen, TheHorizontalBarReachesTheEndOfTheLongestLineAndNoFurther) {
    for (const QFont& font : {QApplication::font(), POLSyntaxWidget::ScriptFont()}) {
        SCOPED_TRACE(font.family().toStdString());
        box.SetTextFont(font);
        std::string longLine;
        for (int i = 0; i < 300; ++i)
            longLine += i % 7 == 0 ? "\tWide" : " iii mm";
        box.SetText(NumberedLines(60) + "\r\n" + longLine + "\r\nshort");
        Settle();
        QScrollBar* bar = box.horizontalScrollBar();
        const int width = LineWidth(60);
        ASSERT_GT(width, box.viewport()->width());
        EXPECT_NEAR(bar->maximum(), Reach(width), 1) << "before the line was shown";
        box.verticalScrollBar()->setValue(50);
        Settle();
        EXPECT_NEAR(bar->maximum(), Reach(width), 1) << "painted from its start";

        box.SetSelStart(box.LineEndOf(box.PositionOfLine(60)));
        Settle();
        EXPECT_EQ(bar->value(), bar->maximum());
        const QRect caret = box.CaretRect();
        EXPECT_TRUE(box.viewport()->rect().contains(caret));
        EXPECT_GE(caret.left(), box.viewport()->width() - QtScriptView::Margin - 2)
            << "blank page after the end";

        Type("mm");
        EXPECT_NEAR(bar->maximum(), Reach(LineWidth(60)), 1);
        EXPECT_GT(bar->maximum(), Reach(width));
        Key(Qt::Key_Home, Qt::ShiftModifier);
        Key(Qt::Key_Delete);
        EXPECT_EQ(bar->maximum(), Reach(LineWidth(0))) << "the long line emptied";
        EXPECT_EQ(bar->value(), 0);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NEAR(bar->maximum(), Reach(LineWidth(60)), 1) << "undone";
        box.SetSelStart(box.PositionOfLine(60));
        box.SetSelLength(box.PositionOfLine(61) - box.PositionOfLine(60));
        Key(Qt::Key_Delete);
        EXPECT_EQ(box.LineCount(), 61);
        EXPECT_EQ(bar->maximum(), 0) << "the long line deleted";
    }
}

// A script opened with the caret at the end of a short line, while the window is still narrow, scrolls
// right to show it; the window widening to its size brings the text back to its left edge, the caret still
// in view. Narrowed again, the caret stays in view.
TEST_F(ViewScreen, TheCaretShownBeforeAResizeStaysShownAndAWiderBoxShowsTheTextFromTheLeft) {
    box.resize(60, 300);
    box.SetText("var total := 1;\r\n" + std::string(3000, 'w'));
    box.SetSelStart(box.LineEndOf(0));
    Settle();
    QScrollBar* bar = box.horizontalScrollBar();
    ASSERT_GT(bar->value(), 0);
    box.resize(400, 300);
    Settle();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(box.viewport()->rect().contains(box.CaretRect()));
    box.resize(60, 300);
    Settle();
    EXPECT_TRUE(box.viewport()->rect().contains(box.CaretRect())) << "narrowed";
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A key in the middle of a line of a megabyte changes the bar's reach by a character, which moves its
// thumb by no pixel: the bar is not painted again for it. Going to the line's end moves the thumb, and
// the bar shows it.
TEST_F(ViewScreen, TheHorizontalBarPaintsAgainOnlyWhenItsThumbMoves) {
    box.SetText(std::string(1 << 20, 'w'));
    box.SetSelStart(1 << 19);
    Settle();
    QScrollBar* bar = box.horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const PaintCounter counter(bar);
    const int reach = bar->maximum();
    for (int i = 0; i < 5; ++i) {
        Type("x");
        Settle();
    }
    EXPECT_GT(bar->maximum(), reach);
    EXPECT_EQ(counter.paints, 0);
    Key(Qt::Key_End);
    Settle();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(counter.paints, 0);
}

// ---- the primary selection ----

// Where the system keeps a selection beside the clipboard (X11), what the user selects with the keys or the
// mouse is offered on it, and a middle click pastes it where it clicks, as one undo step. What code selects
// is not offered.
TEST_F(ViewScreen, SelectingOffersTheSelectionAndAMiddleClickPastesItWhereItClicks) {
    HeadlessClipboard selection;
    box.SetSelectionClipboard(&selection);
    box.SetText("alpha beta\r\ngamma");
    Settle();
    QWidget* area = box.viewport();
    box.SetSelStart(0);
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selection.GetText(), "alpha");
    const QPoint beta = PointOf(8);
    QTest::mouseDClick(area, Qt::LeftButton, {}, beta);
    EXPECT_EQ(selection.GetText(), "beta");
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    const QPoint from = PointOf(7), to = PointOf(14);
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), area->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    EXPECT_EQ(selection.GetText(), "eta\r\nga");
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection.GetText(), box.Text());
    box.SetSelStart(12);
    box.SetSelLength(3);
    EXPECT_EQ(selection.GetText(), box.Text()) << "selected by code";

    selection.SetText("one\r\ntwo ");
    const QPoint gamma = PointOf(12);
    box.SetSelStart(2);
    box.SetSelLength(3);
    Settle();
    const QRect selected = box.PositionRect(2).united(box.PositionRect(5));
    box.TakePainted();
    QTest::mouseClick(area, Qt::MiddleButton, {}, gamma);
    Settle();
    const QRegion painted = box.TakePainted();
    EXPECT_EQ(box.Text(), "alpha beta\r\none\r\ntwo gamma");
    EXPECT_EQ(box.SelStart(), 21);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_TRUE(painted.contains(selected.center())) << "the selection before the click still shows";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "alpha beta\r\ngamma");

    box.SetSelectionClipboard(nullptr);
    QTest::mouseClick(area, Qt::MiddleButton, {}, gamma);
    EXPECT_EQ(box.Text(), "alpha beta\r\ngamma") << "no selection clipboard";
}

// The view takes the system's selection where there is one, with its line breaks read as a paste reads
// them; on a system without one (Windows, Qt's offscreen platform) a middle click does nothing.
TEST(QtScriptViewSelection, TheSystemsSelectionIsPastedWhereThereIsOne) {
    QtScriptView box;
    box.resize(300, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.SetText("ab");
    Settle();
    QClipboard* system = QApplication::clipboard();
    system->setText(QStringLiteral("x\ny"), QClipboard::Selection);
    box.SetSelStart(1);
    const QPoint at = box.CaretRect().center() + QPoint(1, 0);
    box.SetSelStart(0);
    QTest::mouseClick(box.viewport(), Qt::MiddleButton, {}, at);
    if (!system->supportsSelection()) {
        EXPECT_EQ(box.Text(), "ab");
        return;
    }
    EXPECT_EQ(box.Text(), "ax\r\nyb");
    box.SetSelStart(0);
    Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(system->text(QClipboard::Selection), QStringLiteral("ax\nyb"));
}

// ---- the gutter's bottom row ----

class Control : public testing::Test {
protected:
    void SetUp() override {
        w.resize(500, 300);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.RTB().setFocus();
    }
    // The rows of the control's pixels, top to bottom, holding the dark ink of text in the gutter's column.
    std::vector<int> InkRowsOfTheNumbers() {
        const QImage shot = w.grab().toImage();
        const double ratio = shot.devicePixelRatio();
        std::vector<int> rows;
        for (int y = 0; y < shot.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < int((w.RTB().x() - 1) * ratio) && !ink; ++x)
                ink = shot.pixelColor(x, y).lightness() < 100;
            if (ink) rows.push_back(int(std::floor(y / ratio)));
        }
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }
    // Where the script box's text area ends, in the control's pixels.
    int TextBottom() { return w.RTB().viewport()->mapTo(&w, QPoint(0, w.RTB().viewport()->height())).y(); }
    int RowTop(int line) {
        return w.RTB()
            .viewport()
            ->mapTo(&w, w.RTB().PositionRect(w.RTB().PositionOfLine(line)).topLeft())
            .y();
    }

    POLSyntaxWidget w;
};

// The gutter stands 255 twips short of the control, room for the box's horizontal bar; where no bar
// stands there, the row at the bottom of the text area shows its text, and must show its number as far
// down as its text: whole, or cut where the text is cut. With the bar shown, no number shows below the
// text either.
TEST_F(Control, TheBottomRowShowsItsNumberAsFarAsItsTextShows) {
    w.syntax().SetText(NumberedLines(300));
    ASSERT_TRUE(test::WaitFor([&] { return w.TextLines().LineCount() == 301; }));
    const int line = w.RTB().LinePixels();
    const int frame = w.height() - w.RTB().viewport()->height();
    const int n = 12;
    for (const int cut : {line - 1, line / 2 + 1, 2}) {
        SCOPED_TRACE("the bottom row cut at " + std::to_string(cut));
        w.resize(w.width(), frame + n * line + cut);
        Settle();
        ASSERT_EQ(w.RTB().horizontalScrollBar()->maximum(), 0);
        ASSERT_EQ(w.RTB().viewport()->height(), n * line + cut);
        ASSERT_EQ(w.RTB().verticalScrollBar()->value(), 0);
        const std::vector<int> ink = InkRowsOfTheNumbers();
        ASSERT_FALSE(ink.empty());
        // The ink of a whole number, down from its row's top, as the first row shows it.
        int first = -1, last = -1;
        for (int y : ink) {
            if (y < RowTop(0) || y >= RowTop(1)) continue;
            if (first < 0) first = y - RowTop(0);
            last = y - RowTop(0);
        }
        ASSERT_GE(first, 0);
        const int bottom = TextBottom();
        ASSERT_EQ(bottom, RowTop(n) + cut);
        const int want = std::min(RowTop(n) + last, bottom - 1);
        // To the logical pixel: at a fractional scale a device pixel may fall either side.
        if (RowTop(n) + first <= want)
            EXPECT_NEAR(ink.back(), want, 1) << "the last row's number ends where its text is cut";
        else
            EXPECT_LT(ink.back(), RowTop(n));
    }
    // A long line brings the horizontal bar: the text ends above it, and so do the numbers.
    w.RTB().SetSelStart(0);
    w.RTB().SetSelText(std::string(400, 'w'));
    Settle();
    ASSERT_GT(w.RTB().horizontalScrollBar()->maximum(), 0);
    EXPECT_LT(InkRowsOfTheNumbers().back(), TextBottom());
}

// A number stands level with its line to the device pixel, at any scale and scrolled anywhere: lines that
// are their own numbers show the same rows of ink in the gutter and in the text.
TEST_F(Control, TheNumbersStandLevelWithTheirLinesToTheDevicePixel) {
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += (i > 1 ? "\r\n" : "") + std::to_string(i);
    w.syntax().SetText(text);
    ASSERT_TRUE(test::WaitFor([&] { return w.TextLines().LineCount() == 201; }));
    w.RTB().clearFocus(); // no caret among the numbers
    for (const int top : {0, 37, 150}) {
        w.RTB().verticalScrollBar()->setValue(top);
        Settle();
        const QImage shot = w.grab().toImage();
        const double ratio = shot.devicePixelRatio();
        const int textLeft = int(std::ceil(w.RTB().viewport()->mapTo(&w, QPoint(0, 0)).x() * ratio));
        const int bottom = int(TextBottom() * ratio);
        const auto inkRows = [&](int from, int to) {
            std::vector<int> rows;
            for (int y = 0; y < bottom; ++y) {
                bool ink = false;
                for (int x = from; x < to && !ink; ++x)
                    ink = shot.pixelColor(x, y).lightness() < 100;
                if (ink) rows.push_back(y);
            }
            return rows;
        };
        const std::vector<int> numbers = inkRows(0, int((w.RTB().x() - 1) * ratio));
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers, inkRows(textLeft, shot.width() / 2)) << "scrolled to " << top;
    }
}

// ---- device pixels ----
// These hold at any scale; ctest runs them again at QT_SCALE_FACTOR 2 and 1.5.

class ScaledView : public ViewScreen {
protected:
    double Ratio() { return box.viewport()->devicePixelRatioF(); }
    // The columns of device pixels painted in the text's colour, in the caret's rows.
    std::vector<int> CaretColumns() {
        const QImage shot = box.viewport()->grab().toImage();
        const QRect caret = box.CaretRect();
        const int row = int(std::lround((caret.top() + caret.height() / 2.0) * Ratio()));
        std::vector<int> columns;
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, row).lightness() < 60) columns.push_back(x);
        return columns;
    }
};

// The caret stands on the device pixel nearest its place between two characters, and is as many whole
// device pixels wide wherever it stands: at a fractional scale it does not turn one pixel wide in one
// column and two in the next, and at scale 2 it is not a pixel short of its place.
TEST_F(ScaledView, TheCaretStandsOnTheDevicePixelNearestItsPlaceAndIsAlwaysAsWide) {
    box.SetTextFont(POLSyntaxWidget::ScriptFont());
    box.SetText(std::string(40, ' ') + "\r\n");
    Settle();
    QFont font = box.font();
    font.setKerning(false);
    const double space = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
    const int width = std::max(1, int(std::lround(Ratio())));
    for (int column = 0; column <= 40; column += 3) {
        box.SetSelStart(column);
        const std::vector<int> ink = CaretColumns();
        ASSERT_FALSE(ink.empty()) << "column " << column;
        EXPECT_EQ(int(ink.size()), width) << "column " << column;
        EXPECT_EQ(ink.front(), std::lround((QtScriptView::Margin + column * space) * Ratio()))
            << "column " << column;
    }
}

// A click lands between the two characters nearest it, judged to the device pixel, not to the logical
// pixel its place rounds to.
TEST_F(ScaledView, AClickLandsAtTheNearestPlaceToTheDevicePixel) {
    box.SetTextFont(POLSyntaxWidget::ScriptFont());
    box.SetText("WWWWWWWWWWWWWWWWWWWW");
    Settle();
    QFont font = box.font();
    font.setKerning(false);
    const double w = QFontMetricsF(font).horizontalAdvance(QLatin1Char('W'));
    const double step = 1 / Ratio();
    int checked = 0;
    for (int k = 0; k < 20; ++k) {
        // Either side of the middle of the k-th character, as close as a device pixel.
        const double middle = QtScriptView::Margin + k * w + w / 2;
        for (const double x : {std::floor(middle / step) * step, std::ceil(middle / step) * step}) {
            if (std::abs(x - middle) < 1e-9) continue;
            const QPointF at(x, box.LinePixels() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, box.viewport()->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box.viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, box.viewport()->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box.viewport(), &release);
            EXPECT_EQ(box.SelStart(), x < middle ? k : k + 1)
                << "at " << x << ", the middle of " << k << " at " << middle;
            ++checked;
        }
        if (checked >= 8) break;
    }
}

} // namespace
} // namespace qm
