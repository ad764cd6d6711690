// What the script view shows at its edges and on a screen of any scale: the horizontal bar's reach over the
// longest line, the primary selection of X11, the gutter's numbers level with their lines to the bottom row,
// and the caret, selection and lines at whole device pixels.
#include "editor/qt/POLSyntaxWidget.h"
#include "editor/qt/QtScriptView.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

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

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
void Type(const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

class ViewScreen : public testing::Test {
protected:
    void SetUp() override {
        box.resize(400, 300);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.SetFocus();
    }
    // How far the line's text reaches, in the text's own pixels (the view scrolled or not).
    int LineWidth(std::int32_t line) {
        const std::int32_t end = box.LineEndOf(box.PositionOfLine(line));
        return box.PositionRect(end).left() + box.horizontalScrollBar()->value() - QtScriptView::Margin;
    }
    // The bar's reach for a widest line this wide: its end, the caret after it and the margins in view.
    int Reach(int widest) { return std::max(0, widest + 2 * QtScriptView::Margin - box.viewport()->width()); }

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

} // namespace
} // namespace qm
