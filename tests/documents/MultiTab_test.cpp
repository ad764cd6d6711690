// The tab strip's pages, selection, clicks and double clicks, without a window.
#include "documents/MultiTab.h"

#include <gtest/gtest.h>

#include <stdexcept>

using qm::MultiTab;

namespace {

// Drives a MultiTab directly and compares its labels, selection numbers and signals as plain
// values. The fixture's handlers append every click and double click to one log, Feed loads a set
// of documents, and Shown turns the six labels into one line of text. A typical test feeds
// documents, then refreshes, selects or clicks, and compares Shown or the log. Feeding alone is
// not enough to see new captions, because the labels keep their old text until they are drawn
// again.
class Strip : public ::testing::Test {
protected:
    Strip() {
        connections.push_back(
            tabs.OnLabelClick.Connect([this](std::string& caption, std::int32_t& cur, std::int32_t& last) {
                log.push_back("click " + caption + " " + std::to_string(cur) + " " + std::to_string(last));
            }));
        connections.push_back(tabs.OnLabelDClick.Connect(
            [this](std::int32_t& pos) { log.push_back("dclick " + std::to_string(pos)); }));
    }

    // What the main window does after opening or closing: n documents named d1..dn.
    void Feed(int n) {
        std::vector<std::string> names;
        for (int i = 1; i <= n; ++i)
            names.push_back("d" + std::to_string(i));
        // Zero documents are passed as one empty caption, not as an empty list, so the strip must
        // still show nothing when a caption is there.
        if (n == 0) names.push_back("");
        // Takes the number of documents, not the last index: after Feed(8), MaxValue() is 7 and
        // ScrollMax() is 7 / 6 = 1.
        tabs.SetMaxValue(n);
        tabs.SetTabsCaption(names);
    }

    // Each label as caption/tag, "-" when disabled; "*" marks magenta.
    std::string Shown() const {
        std::string s;
        for (int i = 0; i < MultiTab::LabelCount; ++i) {
            const qm::TabLabel& l = tabs.Tabs(i);
            if (!s.empty()) s += " ";
            // An empty label must have no caption and the tag "0", which join to "0". Anything
            // left over from an earlier page adds "?" and breaks the comparison.
            s += l.Enabled ? l.Caption + "/" + l.Tag
                           : std::string("-") + (l.Caption + l.Tag == "0" ? "" : "?");
            if (l.BackColour == MultiTab::Magenta)
                s += "*";
            else if (l.BackColour != MultiTab::ButtonFace)
                s += "!";
        }
        return s;
    }

    MultiTab tabs;
    std::vector<std::string> log;
    // Declared last, so it is destroyed before the log that the handlers write to and the tabs
    // they are connected to.
    std::vector<qm::Connection> connections;
};

TEST_F(Strip, StartsEmpty) {
    EXPECT_EQ(tabs.MaxValue(), -1);
    EXPECT_EQ(tabs.ScrollMax(), 0);
    EXPECT_EQ(tabs.ScrollMin(), 0);
    EXPECT_EQ(tabs.CurValue(), 0);
    EXPECT_EQ(tabs.GetTab(), 0);
    EXPECT_EQ(tabs.GetLastPos(), 0);
    EXPECT_TRUE(tabs.Captions().empty());
    EXPECT_EQ(Shown(), "- - - - - -");
    EXPECT_EQ(MultiTab::ButtonFace, 0x8000000Fu);
    EXPECT_EQ(MultiTab::Magenta, 0xFF00FFu);
}

TEST_F(Strip, PagesOfSix) {
    // The last page is (documents - 1) / 6, or 0 without documents. With 13 documents that is 12 /
    // 6 = 2, and page 2 starts at position 12, which is d13.
    const struct {
        int documents;
        std::int16_t lastPage;
        std::int32_t page;
        const char* shown;
    } cases[] = {
        {0, 0, 0, "- - - - - -"},
        {1, 0, 0, "d1/1 - - - - -"},
        {6, 0, 0, "d1/1 d2/2 d3/3 d4/4 d5/5 d6/6"},
        {7, 1, 1, "d7/7 - - - - -"},
        {8, 1, 0, "d1/1 d2/2 d3/3 d4/4 d5/5 d6/6"},
        {8, 1, 1, "d7/7 d8/8 - - - -"},
        {9, 1, 1, "d7/7 d8/8 d9/9 - - -"},
        {13, 2, 2, "d13/13 - - - - -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.documents);
        Feed(c.documents);
        EXPECT_EQ(tabs.MaxValue(), c.documents - 1);
        EXPECT_EQ(tabs.ScrollMax(), c.lastPage);
        tabs.SetCurValue(c.page);
        // The page may be the same as in the row before, so the new captions need a draw of their
        // own.
        tabs.Refresh();
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(Strip, MaxValueReadsBackOneLess) {
    tabs.SetMaxValue(5);
    EXPECT_EQ(tabs.MaxValue(), 4);
}

// Position 12 lies on page 2. Six documents leave only page 0, so the strip has to move the page
// itself.
TEST_F(Strip, FewerDocumentsPullThePageBack) {
    Feed(13);
    tabs.SelTab(12);
    Feed(6);
    EXPECT_EQ(tabs.ScrollValue(), 0);
}

TEST_F(Strip, SelTabTurnsToThePageAndMarksTheTab) {
    Feed(8);
    tabs.SelTab(2);
    EXPECT_EQ(Shown(), "d1/1 d2/2 d3/3* d4/4 d5/5 d6/6");
    // Positions count from 0 over all pages: 7 is page 7 / 6 = 1, label 7 % 6 = 1. GetTab counts
    // from 1 and gives 8, and GetLastPos gives 3, the number selected before.
    tabs.SelTab(7);
    EXPECT_EQ(tabs.ScrollValue(), 1);
    EXPECT_EQ(Shown(), "d7/7 d8/8* - - - -");
    EXPECT_EQ(tabs.GetTab(), 8);
    EXPECT_EQ(tabs.GetLastPos(), 3);
    EXPECT_TRUE(log.empty()); // SelTab raises nothing

    // -1 clears the selection and the last number too, rather than keeping 8 as the last, and
    // leaves the page where it is.
    tabs.SelTab(-1);
    EXPECT_EQ(Shown(), "d7/7 d8/8 - - - -");
    EXPECT_EQ(tabs.GetTab(), 0);
    EXPECT_EQ(tabs.GetLastPos(), 0);
}

TEST_F(Strip, SelTabOnAnEmptyLabelSelectsNothing) {
    Feed(7);
    tabs.SelTab(9); // page 1 exists, position 9 does not
    // Label 3 of page 1 is marked although it is disabled; the selection is still 0, the same as
    // its tag.
    EXPECT_EQ(Shown(), "d7/7 - - -* - -");
    EXPECT_EQ(tabs.GetTab(), 0);
}

TEST_F(Strip, SelTabBeyondTheLastPageThrowsAndChangesNothing) {
    Feed(8);
    tabs.SelTab(3);
    const std::string before = Shown();
    // Eight documents end on page 1, and 12 is the first position of page 2. 6 * 40000 gives page
    // 40000, which cut to 16 bits would be -25536 and pass a check against the upper limit alone.
    for (std::int32_t pos : {12, 6 * 40000, std::numeric_limits<std::int32_t>::max()})
        EXPECT_THROW(tabs.SelTab(pos), std::out_of_range) << pos;
    EXPECT_THROW(tabs.SetCurValue(2), std::out_of_range);
    EXPECT_THROW(tabs.SetCurValue(-1), std::out_of_range);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(tabs.GetTab(), 4);
    EXPECT_EQ(tabs.CurValue(), 0);
}

TEST_F(Strip, PagesAreSixteenBit) {
    // The last page whose first position, page * 6, still fits in 16 bits.
    tabs.SetMaxValue(6 * MultiTab::MaxPage + 6);
    EXPECT_EQ(tabs.ScrollMax(), 5461);
    // One more document would need page 5462, whose first position is 32772. The refused call must
    // leave the earlier maximum in place.
    EXPECT_THROW(tabs.SetMaxValue(6 * MultiTab::MaxPage + 7), std::out_of_range);
    EXPECT_EQ(tabs.MaxValue(), 6 * MultiTab::MaxPage + 5);
    std::vector<std::string> names(6 * MultiTab::MaxPage + 6, "n");
    tabs.SetTabsCaption(names);
    // The last label of the last page is document 32772, above the 16-bit limit of 32767, so
    // document numbers need the wider type even though pages do not.
    tabs.SelTab(6 * MultiTab::MaxPage + 5);
    EXPECT_EQ(tabs.GetTab(), 6 * MultiTab::MaxPage + 6);
    EXPECT_EQ(tabs.Tabs(5).Tag, "32772");
}

TEST_F(Strip, ClickSelectsAndReportsDocumentNumbers) {
    Feed(9);
    tabs.SelTab(0);
    // Turning the page leaves document 1 selected, so the click reports it as the last one. Label
    // 2 on page 1 is document 6 + 2 + 1 = 9.
    tabs.SetCurValue(1);
    tabs.ClickLabel(2);
    EXPECT_EQ(log, std::vector<std::string>{"click d9 9 1"});
    EXPECT_EQ(Shown(), "d7/7 d8/8 d9/9* - - -");
    EXPECT_EQ(tabs.GetTab(), 9);
    EXPECT_EQ(tabs.GetLastPos(), 1);
    tabs.ClickLabel(3); // disabled: no click
    EXPECT_EQ(log.size(), 1u);
    EXPECT_THROW(tabs.ClickLabel(6), std::out_of_range);
}

TEST_F(Strip, ClickHandlerWorksOnTheStripsOwnNumbers) {
    Feed(2);
    tabs.Refresh();
    // The handler gets references, and what it writes stays as the selection, even 42 with only
    // two documents.
    auto connection5 = tabs.OnLabelClick.Connect([](std::string&, std::int32_t& cur, std::int32_t& last) {
        cur = 42;
        last = 41;
    });
    tabs.ClickLabel(1);
    EXPECT_EQ(tabs.GetTab(), 42);
    EXPECT_EQ(tabs.GetLastPos(), 41);
}

TEST_F(Strip, DoubleClickFollowsItsClickWithTheTabPosition) {
    Feed(3);
    tabs.Refresh();
    tabs.ClickLabel(0);
    tabs.DoubleClickLabel(0);
    EXPECT_EQ(log, (std::vector<std::string>{"click d1 1 0", "dclick 0"}));
    log.clear();
    // Takes the document number, counted from 1, and reports the position, counted from 0: 3
    // becomes 2.
    tabs.EventDblClick(3);
    EXPECT_EQ(log, std::vector<std::string>{"dclick 2"});
    tabs.DoubleClickLabel(4); // disabled
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Strip, RefreshAndScrollingDropTheMarkButKeepTheSelection) {
    Feed(8);
    tabs.SelTab(7);
    tabs.ScrollTo(0); // the user drags the bar
    // Position 7 marked label 1. Had the mark stayed with the label, d2 would now show "*".
    EXPECT_EQ(Shown(), "d1/1 d2/2 d3/3 d4/4 d5/5 d6/6");
    EXPECT_EQ(tabs.GetTab(), 8);
    EXPECT_EQ(tabs.CurValue(), 0);

    tabs.SelTab(7);
    tabs.SetCurValue(0);
    EXPECT_EQ(Shown(), "d1/1 d2/2 d3/3 d4/4 d5/5 d6/6");
    tabs.SelTab(1);
    tabs.Refresh(); // same page: the mark still goes
    EXPECT_EQ(Shown(), "d1/1 d2/2 d3/3 d4/4 d5/5 d6/6");
    EXPECT_EQ(tabs.GetTab(), 2);
}

TEST_F(Strip, CaptionsAreACopyAndDrawnOnlyOnRefresh) {
    Feed(2);
    tabs.Refresh();
    std::vector<std::string> names{"x.src", "y.src"};
    tabs.SetTabsCaption(names);
    names[0] = "changed";
    EXPECT_EQ(Shown(), "d1/1 d2/2 - - - -");
    tabs.Refresh();
    EXPECT_EQ(Shown(), "x.src/1 y.src/2 - - - -");
}

TEST_F(Strip, StateChangedFollowsEveryVisibleChange) {
    int calls = 0;
    auto connection6 = tabs.StateChanged.Connect([&] { ++calls; });
    Feed(3);
    // The order matters: Refresh enables label 2 for the later click, and SetMaxValue(9) creates
    // the page 1 that ScrollTo needs.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { tabs.Refresh(); }, [&] { tabs.SelTab(1); }, [&] { tabs.ClickLabel(2); },
             [&] { tabs.SelTab(-1); }, [&] { tabs.SetMaxValue(9); }, [&] { tabs.ScrollTo(1); }}) {
        const int before = calls;
        change();
        // One change may signal more than once, so only a rise is required, not an exact count.
        EXPECT_GT(calls, before);
    }
}

} // namespace
