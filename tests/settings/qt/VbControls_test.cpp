// Check boxes set from code run their Click only on a change; lazy windows load on first touch and again
// after closing.
#include "settings/qt/VbControls.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qm {
namespace {

// These tests pin down two pieces that mimic older form controls: check boxes that run their Click
// handler when code changes their value, and windows built on first use. The check box tests set a
// value, hook a counter, then set again and compare both value and count. The window tests drive
// LazyWindow through Get, close, hide and Close, and read the static counters in ProbeWindow to
// see what was built, loaded and deleted.
struct CheckCase {
    int from;
    int to;
    int clicks;
};

class SetCheckValueTest : public testing::TestWithParam<CheckCase> {};

TEST_P(SetCheckValueTest, RunsClickOnlyWhenTheValueChanges) {
    const CheckCase& c = GetParam();
    QCheckBox box;
    // The starting value goes in before the handler is hooked up, so reaching it is not counted as
    // a click.
    SetCheckValue(&box, c.from);
    int clicks = 0;
    OnCheckClick(&box, &box, [&] { ++clicks; });

    SetCheckValue(&box, c.to);

    EXPECT_EQ(CheckValue(&box), c.to);
    EXPECT_EQ(clicks, c.clicks);
}

// All nine moves between 0, 1 and 2 are here. 1 to 2 and 2 to 1 must count as well, so a handler
// that told only zero from nonzero would miss them.
INSTANTIATE_TEST_SUITE_P(Cases, SetCheckValueTest,
                         testing::Values(CheckCase{0, 0, 0}, CheckCase{1, 1, 0}, CheckCase{2, 2, 0},
                                         CheckCase{0, 1, 1}, CheckCase{1, 0, 1}, CheckCase{0, 2, 1},
                                         CheckCase{1, 2, 1}, CheckCase{2, 1, 1}, CheckCase{2, 0, 1}));

TEST(SetCheckValue, AUsersClickRunsTheSameAction) {
    QCheckBox box;
    int clicks = 0;
    OnCheckClick(&box, &box, [&] { ++clicks; });
    box.click();
    EXPECT_EQ(CheckValue(&box), 1);
    EXPECT_EQ(clicks, 1);
}

TEST(SetCheckValue, AValueOutsideZeroToTwoIsRefusedAndChangesNothing) {
    QCheckBox box;
    SetCheckValue(&box, 1);
    int clicks = 0;
    OnCheckClick(&box, &box, [&] { ++clicks; });
    // The box stands at 1, so clamping 3 to 2 or -1 to 0 would show in the value and in the click
    // count.
    EXPECT_THROW(SetCheckValue(&box, 3), std::invalid_argument);
    EXPECT_THROW(SetCheckValue(&box, -1), std::invalid_argument);
    EXPECT_EQ(CheckValue(&box), 1);
    EXPECT_EQ(clicks, 0);
}

// A secondary window whose Load fills a control, as the dialogs' load handling does.
class ProbeWindow : public QWidget {
public:
    ProbeWindow() { ++created; }
    ~ProbeWindow() override { ++destroyed; }
    void Load() {
        ++loads;
        loadedValue = 7;
    }
    int loadedValue = 0;
    static inline int created = 0;
    static inline int destroyed = 0;
    static inline int loads = 0;
};

class LazyWindowTest : public testing::Test {
protected:
    // The counters are static and outlive each test, so they start again from zero here.
    void SetUp() override { ProbeWindow::created = ProbeWindow::destroyed = ProbeWindow::loads = 0; }
    // A deleteLater waits for the event loop, which these tests don't run; this delivers the
    // pending deletions at once, for whatever object they were posted to.
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(LazyWindowTest, FirstTouchCreatesAndLoadsOnceBeforeHandingTheWindowOut) {
    LazyWindow<ProbeWindow> window;
    EXPECT_FALSE(window.Exists());
    EXPECT_EQ(ProbeWindow::created, 0);

    ProbeWindow* first = window.Get();
    EXPECT_EQ(first->loadedValue, 7);
    EXPECT_EQ(window.Get(), first);
    EXPECT_EQ(ProbeWindow::created, 1);
    EXPECT_EQ(ProbeWindow::loads, 1);
    EXPECT_TRUE(window.Exists());
}

TEST_F(LazyWindowTest, ClosingDiscardsTheWindowAndTheNextTouchLoadsAFreshOne) {
    LazyWindow<ProbeWindow> window;
    ProbeWindow* first = window.Get();
    first->show();
    // 99 marks the first window: a reused one would still show it, a fresh one shows the 7 from
    // Load.
    first->loadedValue = 99;
    ASSERT_TRUE(first->close());

    // Touched again in the same handler, before the old one is deleted.
    EXPECT_FALSE(window.Exists());
    ProbeWindow* second = window.Get();
    EXPECT_EQ(second->loadedValue, 7);
    EXPECT_EQ(ProbeWindow::created, 2);
    EXPECT_EQ(ProbeWindow::loads, 2);

    RunDeferredDeletes();
    EXPECT_EQ(ProbeWindow::destroyed, 1);
    // Deleting the old window late must not clear the pointer to its successor.
    EXPECT_EQ(window.Get(), second);
}

TEST_F(LazyWindowTest, HidingKeepsTheWindowAndClosingAnUnloadedOneLoadsNothing) {
    LazyWindow<ProbeWindow> window;
    EXPECT_TRUE(window.Close());
    EXPECT_EQ(ProbeWindow::created, 0);

    ProbeWindow* first = window.Get();
    first->show();
    first->hide();
    // Had hiding posted a deletion, it would happen here and Get would have to build a second
    // window.
    RunDeferredDeletes();
    EXPECT_EQ(window.Get(), first);
    EXPECT_EQ(ProbeWindow::loads, 1);

    EXPECT_TRUE(window.Close());
    EXPECT_FALSE(window.Exists());
    RunDeferredDeletes();
    EXPECT_EQ(ProbeWindow::destroyed, 1);
}

} // namespace
} // namespace qm
