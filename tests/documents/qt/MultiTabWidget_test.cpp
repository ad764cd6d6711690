// The tab strip on screen: design places, colours from the model, mouse clicks in the platform's order.
#include "documents/qt/MultiTabWidget.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using qm::MultiTab;
using qm::MultiTabWidget;

namespace {

class StripWidget : public ::testing::Test {
protected:
    StripWidget() {
        connections.push_back(strip.Model().OnLabelClick.Connect(
            [this](std::string& caption, std::int32_t& cur, std::int32_t& last) {
                log.push_back("click " + caption + " " + std::to_string(cur) + " " + std::to_string(last));
            }));
        connections.push_back(strip.Model().OnLabelDClick.Connect(
            [this](std::int32_t& pos) { log.push_back("dclick " + std::to_string(pos)); }));
        strip.show();
    }

    void Feed(int n, std::int32_t select) {
        std::vector<std::string> names;
        for (int i = 1; i <= n; ++i)
            names.push_back("d" + std::to_string(i));
        strip.Model().SetMaxValue(n);
        strip.Model().SetTabsCaption(names);
        strip.Model().SelTab(select);
    }

    QColor Background(int i) const { return strip.Label(i)->palette().color(QPalette::Window); }

    MultiTabWidget strip;
    std::vector<std::string> log;
    std::vector<qm::Connection> connections;
};

TEST_F(StripWidget, LabelsAndBarSitAtTheirDesignPlaces) {
    for (int i = 0; i < MultiTab::LabelCount; ++i)
        EXPECT_EQ(strip.Label(i)->geometry(), QRect(8 + 136 * i, 8, 137, 17)) << i;
    EXPECT_EQ(strip.ScrollBar()->geometry(), QRect(8, 24, 817, 9));
    EXPECT_EQ(strip.sizeHint(), QSize(825, 33));

    strip.resize(1400, 33); // the main window may widen the strip; nothing moves
    EXPECT_EQ(strip.Label(5)->geometry(), QRect(688, 8, 137, 17));
    EXPECT_EQ(strip.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    const QLabel* label = strip.Label(0);
    // The interface's font, not a tiny bold serif, nor the font of the window
    // the strip sits in.
    EXPECT_EQ(label->font(), QApplication::font(label));
    QWidget window;
    window.setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    MultiTabWidget inWindow(&window);
    EXPECT_EQ(inWindow.Label(0)->font(), QApplication::font(inWindow.Label(0)));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->frameShape(), QFrame::Box);
    EXPECT_FALSE(label->isEnabled()); // empty at start
}

TEST_F(StripWidget, MirrorsTheModel) {
    Feed(8, 7);
    EXPECT_EQ(strip.ScrollBar()->maximum(), 1);
    EXPECT_EQ(strip.ScrollBar()->value(), 1);
    EXPECT_EQ(strip.Label(0)->text(), "d7");
    EXPECT_EQ(strip.Label(1)->text(), "d8");
    EXPECT_TRUE(strip.Label(1)->isEnabled());
    EXPECT_FALSE(strip.Label(2)->isEnabled());
    EXPECT_EQ(strip.Label(2)->text(), "");
    EXPECT_EQ(Background(1), QColor(255, 0, 255));
    EXPECT_EQ(Background(0), strip.palette().color(QPalette::Button));
}

TEST_F(StripWidget, DraggingTheBarTurnsThePageAndDropsTheMark) {
    Feed(8, 7);
    strip.ScrollBar()->setValue(0); // as the user's drag does
    EXPECT_EQ(strip.Model().ScrollValue(), 0);
    EXPECT_EQ(strip.Label(0)->text(), "d1");
    for (int i = 0; i < MultiTab::LabelCount; ++i)
        EXPECT_NE(Background(i), QColor(255, 0, 255)) << i;
    EXPECT_EQ(strip.Model().GetTab(), 8);
    EXPECT_TRUE(log.empty());
}

TEST_F(StripWidget, ClicksReachTheModelSingleClickFirst) {
    Feed(3, 2);
    QTest::mouseClick(strip.Label(1), Qt::LeftButton);
    EXPECT_EQ(log, std::vector<std::string>{"click d2 2 3"});
    EXPECT_EQ(Background(1), QColor(255, 0, 255));

    log.clear();
    // The platform's own order: press, release, second press as a double click, release.
    QTest::mouseClick(strip.Label(0), Qt::LeftButton);
    QTest::mouseDClick(strip.Label(0), Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"click d1 1 2", "dclick 0"}));

    // Closing on the double click empties the label before its release arrives,
    // so it never gets one; its next click still counts.
    auto connection10 = strip.Model().OnLabelDClick.Connect([this](std::int32_t&) { Feed(0, -1); });
    QTest::mouseClick(strip.Label(0), Qt::LeftButton);
    QTest::mouseDClick(strip.Label(0), Qt::LeftButton);
    EXPECT_FALSE(strip.Label(0)->isEnabled());
    Feed(3, 2);
    log.clear();
    QTest::mouseClick(strip.Label(0), Qt::LeftButton);
    EXPECT_EQ(log, std::vector<std::string>{"click d1 1 3"});

    log.clear();
    QTest::mouseClick(strip.Label(4), Qt::LeftButton); // empty label
    QTest::mouseClick(strip.Label(0), Qt::RightButton);
    EXPECT_TRUE(log.empty());
}

} // namespace
