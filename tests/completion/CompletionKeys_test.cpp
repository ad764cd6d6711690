// The editor control's keys with both popups plugged in, on headless children: when each popup is checked,
// placed, shown and hidden, and how the focus goes into the word list and back.
#include "CompletionFixture.h"

#include <gtest/gtest.h>

using namespace qm::test;
using qm::ScrollInfo;
using Names = std::vector<std::string>;

namespace {

class CompletionKeys : public testing::Test {
protected:
    CompletingEditor e;
    qm::HeadlessTextBox& box = e.ed.rtb;
    qm::HeadlessPopupFrame& list = e.ac.frame;
    qm::HeadlessPopupFrame& tip = e.cf.frame;

    void TypeCreIntoTheList() {
        e.Load("x := ", 5);
        e.Type("Cre");
        ASSERT_TRUE(list.Visible());
        e.Key(VkDown);
        ASSERT_FALSE(box.Enabled());
    }
};

TEST_F(CompletionKeys, PluggingInPlacesBothPopupsHidden) {
    EXPECT_EQ(list.Left(), 960);
    EXPECT_EQ(list.Top(), 5280);
    EXPECT_EQ(tip.Left(), 4800);
    EXPECT_EQ(tip.Top(), 5520);
    EXPECT_FALSE(list.Visible());
    EXPECT_FALSE(tip.Visible());
}

TEST_F(CompletionKeys, TypingACapitalisedWordShowsItsCandidatesUnderTheCaret) {
    e.Load("x := ", 5);
    e.Type("C");
    EXPECT_FALSE(list.Visible());
    e.Type("r");
    EXPECT_FALSE(list.Visible());
    e.Type("e");
    EXPECT_TRUE(list.Visible());
    EXPECT_EQ(e.ac.list.Items(), (Names{"CreateItem", "CreateNpc"}));
    // The caret stands at 40, 32 pixels in the box at 630, 0.
    EXPECT_EQ(list.Left(), 630 + 600);
    EXPECT_EQ(list.Top(), 480 + 300);
    EXPECT_EQ(box.Text(), "x := Cre");

    e.Type("x"); // no candidate starts with "Crex": hidden again
    EXPECT_FALSE(list.Visible());
}

TEST_F(CompletionKeys, TheSwitchesTurnEachPopupOnOnlyAtOne) {
    for (std::int16_t value : {0, 2, -1}) {
        CompletingEditor off;
        off.ed.syn.vocab().SetEnabledAutoComplete(value);
        off.ed.syn.vocab().SetEnabledShowFunc(value);
        off.Load("x := ", 5);
        off.Type("Cre");
        EXPECT_FALSE(off.ac.frame.Visible()) << value;
        off.Key(VkDown);
        EXPECT_TRUE(off.ed.rtb.Enabled()) << value;
        EXPECT_FALSE(off.ac.list.HasFocus()) << value;
        off.Type("ateItem(");
        EXPECT_FALSE(off.cf.frame.Visible()) << value;
        EXPECT_EQ(off.ed.rtb.Text(), "x := CreateItem(");
    }
}

TEST_F(CompletionKeys, ReleasingArrowsOrSpaceLeavesThePopupAsItWas) {
    e.Load("x := ", 5);
    e.Type("Cre");
    ASSERT_TRUE(list.Visible());
    list.SetLeft(1);
    e.Type(" "); // no word before the caret now, but Space does not re-check
    EXPECT_TRUE(list.Visible());
    EXPECT_EQ(list.Left(), 1);
    for (std::int16_t arrow : {VkLeft, VkRight, VkUp}) {
        e.Key(arrow);
        EXPECT_TRUE(list.Visible()) << arrow;
        EXPECT_EQ(list.Left(), 1) << arrow;
    }
    // The Shift key's own release re-checks: the word before the caret is gone.
    e.Key(VkShift);
    EXPECT_FALSE(list.Visible());
    EXPECT_NE(list.Left(), 1);
}

TEST_F(CompletionKeys, DownMovesIntoTheListOnlyWhileItShows) {
    e.Load("x := Cr", 7);
    e.Key(VkDown);
    EXPECT_TRUE(box.Enabled());
    EXPECT_FALSE(e.ac.list.HasFocus());

    e.Load("x := ", 5);
    e.Type("Cre");
    e.Key(VkDown);
    EXPECT_FALSE(box.Enabled());
    EXPECT_TRUE(e.ac.list.HasFocus());
    EXPECT_EQ(e.ac.list.ListIndex(), 0);
    EXPECT_EQ(e.ac.popup.CursorPosition(), 8);
    EXPECT_TRUE(list.Visible());
}

TEST_F(CompletionKeys, EnterInTheListPutsTheChoiceInPlaceOfTheTypedWord) {
    e.Load("x := (1)", 5);
    e.ed.rtb.SetSelStart(5);
    e.Type("Cre");
    ASSERT_EQ(box.Text(), "x := Cre(1)");
    e.Key(VkDown);
    ASSERT_FALSE(box.Enabled());
    std::vector<std::int32_t> selected;
    auto probe =
        e.ac.popup.SelectedWord.Connect([&](std::string&, std::int32_t& start, std::int32_t& length) {
            selected = {start, length};
        });
    e.KeyInList(13);

    EXPECT_EQ(selected, (std::vector<std::int32_t>{5, 4})); // three letters typed: Length 4
    EXPECT_EQ(box.Text(), "x := CreateItem(1)");
    EXPECT_EQ(box.SelStart(), 15);
    EXPECT_TRUE(box.Enabled());
    EXPECT_TRUE(box.HasFocus());
    EXPECT_FALSE(list.Visible());
    EXPECT_EQ(e.ac.popup.CursorPosition(), 15);

    // Put in while the box was disabled: not coloured until its line changes.
    const qm::Vocabulary& v = e.ed.syn.vocab();
    EXPECT_NE(box.ColorAt(6), v.RGB_FUNCTIONS);
    box.SetSelStart(box.TextLength());
    e.Type(" ");
    EXPECT_EQ(box.ColorAt(6), v.RGB_FUNCTIONS);
}

TEST_F(CompletionKeys, EnterOnTheSecondEntryPutsInThatOne) {
    TypeCreIntoTheList();
    e.ac.list.SetListIndex(1);
    e.KeyInList(13);
    EXPECT_EQ(box.Text(), "x := CreateNpc");
    EXPECT_EQ(box.SelStart(), 14);
}

// Space gives the box back as it was; Escape and a click on the box do the
// same, so no key leaves the editor stuck.
TEST_F(CompletionKeys, SpaceEscapeAndAClickLeaveTheListWithoutChangingTheText) {
    const std::vector<std::pair<const char*, std::function<void(CompletingEditor&)>>> waysOut = {
        {"Space", [](CompletingEditor& c) { c.KeyInList(32); }},
        {"Escape", [](CompletingEditor& c) { c.KeyInList(27); }},
        {"Click", [](CompletingEditor& c) { c.ed.syn.OnMouseDown(); }},
    };
    for (const auto& [name, leave] : waysOut) {
        CompletingEditor c;
        c.Load("x := ", 5);
        c.Type("Cre");
        c.Key(VkDown);
        c.ed.rtb.SetSelStart(2); // the disabled box's caret moved meanwhile
        leave(c);
        EXPECT_EQ(c.ed.rtb.Text(), "x := Cre") << name;
        EXPECT_EQ(c.ed.rtb.SelStart(), 8) << name;
        EXPECT_TRUE(c.ed.rtb.Enabled()) << name;
        EXPECT_TRUE(c.ed.rtb.HasFocus()) << name;
        EXPECT_FALSE(c.ac.frame.Visible()) << name;
    }
}

TEST_F(CompletionKeys, OtherKeysInTheListKeepTheBoxDisabled) {
    TypeCreIntoTheList();
    for (std::int16_t key : {97, 81, 57, 8, 9})
        e.KeyInList(key);
    EXPECT_FALSE(box.Enabled());
    EXPECT_TRUE(list.Visible());
    EXPECT_EQ(box.Text(), "x := Cre");
    // A click while the box has the keys changes nothing.
    CompletingEditor other;
    other.Load("x := ", 5);
    other.Type("Cre");
    other.ed.syn.OnMouseDown();
    EXPECT_TRUE(other.ac.frame.Visible());
    EXPECT_TRUE(other.ed.rtb.Enabled());
}

TEST_F(CompletionKeys, TheHostSwitchingTheEditorOffOrOnEndsBothPopups) {
    // Closing the last document while the list has the keys: the list goes,
    // and a click on the closed box does not open it again.
    TypeCreIntoTheList();
    e.ed.syn.SetEnabled(false);
    EXPECT_FALSE(list.Visible());
    e.ed.syn.OnMouseDown();
    EXPECT_FALSE(box.Enabled());

    // Switching to another document: the box is on, the popups are gone.
    CompletingEditor other;
    other.Load("x := Print", 10);
    other.Key(Vk8, '(', qm::ShiftMaskShift);
    other.Type("Cre");
    ASSERT_TRUE(other.ac.frame.Visible());
    ASSERT_TRUE(other.cf.frame.Visible());
    other.Key(VkDown);
    other.ed.syn.SetEnabled(true);
    EXPECT_TRUE(other.ed.rtb.Enabled());
    EXPECT_FALSE(other.ac.frame.Visible());
    EXPECT_FALSE(other.cf.frame.Visible());
}

TEST_F(CompletionKeys, OpeningBracketAfterAKnownNameShowsTheTipUnderTheCaret) {
    e.Load("x := CreateItem", 15);
    e.Key(Vk9, '(', 0);
    EXPECT_TRUE(tip.Visible());
    EXPECT_EQ(e.cf.tip.Caption(), "CreateItem(x, y, objtype);");
    EXPECT_EQ(tip.Left(), 630 + 600);
    EXPECT_EQ(tip.Top(), 480 + 300);
    EXPECT_EQ(box.Text(), "x := CreateItem(");
}

TEST_F(CompletionKeys, BracketAfterAnUnknownWordLeavesAShownTipAsItWas) {
    e.Load("x := Print", 10);
    e.Key(Vk8, '(', qm::ShiftMaskShift);
    ASSERT_TRUE(tip.Visible());
    e.Type("1, Move");
    e.Key(Vk8, '(', qm::ShiftMaskShift);
    EXPECT_TRUE(tip.Visible());
    EXPECT_EQ(e.cf.tip.Caption(), "Print(text);");

    // Hidden, an unknown name shows nothing.
    e.Key(VkEnter);
    e.Type("Move");
    e.Key(Vk8, '(', qm::ShiftMaskShift);
    EXPECT_FALSE(tip.Visible());
}

// The closing bracket is the key that types ")", whichever that is: Shift+9 on
// the Spanish layout, Shift+0 on the US one, where Shift+9 types the "(" that
// showed the tip and must leave it up.
TEST_F(CompletionKeys, TheTipHidesOnTheReleaseOfItsKeys) {
    constexpr std::int16_t Vk0 = 48;
    struct {
        std::int16_t code, shift, ascii;
        bool hides;
    } cases[] = {
        {Vk9, qm::ShiftMaskShift, ')', true},
        {Vk0, qm::ShiftMaskShift, ')', true},
        {Vk9, qm::ShiftMaskShift, '(', false},
        {Vk9, 0, '9', false},
        {Vk9, qm::ShiftMaskShift | qm::ShiftMaskCtrl, 0, false},
        {Vk8, qm::ShiftMaskShift, '(', false},
        {VkShift, 0, 0, false},
        {VkEnter, 0, 0, true},
        {VkLeft, 0, 0, true},
        {VkUp, 0, 0, true},
        {VkRight, 0, 0, true},
        {VkDown, 0, 0, true},
        {VkSpace, 0, ' ', false},
        {'A', 0, 'a', false},
    };
    for (const auto& c : cases) {
        CompletingEditor k;
        k.Load("x := Print", 10);
        k.Key(Vk8, '(', qm::ShiftMaskShift);
        ASSERT_TRUE(k.cf.frame.Visible());
        k.Key(c.code, c.ascii, c.shift);
        EXPECT_EQ(k.cf.frame.Visible(), !c.hides) << c.code << " shift " << c.shift << " typing " << c.ascii;
    }
    // On the US layout the "(" that shows the tip is Shift+9 itself: its release leaves the tip up.
    CompletingEditor us;
    us.Load("x := Print", 10);
    us.Key(Vk9, '(', qm::ShiftMaskShift);
    EXPECT_TRUE(us.cf.frame.Visible());
}

TEST_F(CompletionKeys, ClosingBracketReleaseHidesTheTipAndRechecksTheList) {
    e.Load("x := Print", 10);
    e.Key(Vk8, '(', qm::ShiftMaskShift);
    e.Type("Cre");
    ASSERT_TRUE(tip.Visible()); // letters leave the tip
    ASSERT_TRUE(list.Visible());
    list.SetLeft(1);
    e.Key(Vk9, ')', qm::ShiftMaskShift);
    EXPECT_FALSE(tip.Visible());
    EXPECT_FALSE(list.Visible());      // no word before the caret now
    EXPECT_EQ(list.Left(), 630 + 600); // placed again
}

TEST_F(CompletionKeys, BackspaceScrollsBoxAndGutterToTheBar) {
    e.ed.rtb.SetText(Lines(100));
    e.ed.rtb.SetSelStart(e.ed.rtb.TextLength());
    e.ed.rtb.SetVScrollInfo({0, 2000, 300, 100});
    e.ed.lines.SetVScrollInfo({0, 2000, 300, 100});
    e.ed.timer.Fire();
    ASSERT_EQ(e.ed.bar.Value(), 100);
    e.ed.bar.SetValue(40); // the user moved the bar alone
    e.Key(VkBack, 8);
    e.ed.rtb.ProcessPosted();
    e.ed.lines.ProcessPosted();
    EXPECT_EQ(e.ed.rtb.GetVScrollInfo().nPos, 40);
    EXPECT_EQ(e.ed.lines.GetVScrollInfo().nPos, 40);
    EXPECT_EQ(e.ed.rtb.TextLength(), std::int32_t(Lines(100).size()) - 1);
}

// A 10 MB script scrolled in pixels: the bar counts in steps of many lines. A
// Backspace where the bar already stands for the box's position keeps the view.
TEST_F(CompletionKeys, BackspaceOnALongScriptKeepsTheViewWhereTheBarAgrees) {
    e.ed.rtb.SetText(Lines(1000));
    e.ed.rtb.SetSelStart(e.ed.rtb.TextLength());
    const ScrollInfo tall{0, 5140000, 800, 2570123};
    e.ed.rtb.SetVScrollInfo(tall);
    e.ed.lines.SetVScrollInfo(tall);
    e.ed.timer.Fire();
    ASSERT_GT(5140000 / 32767, 150); // a step of the bar is over 150 pixels
    for (int i = 0; i < 3; ++i) {
        e.Key(VkBack, 8);
        e.ed.rtb.ProcessPosted();
        e.ed.lines.ProcessPosted();
        e.ed.timer.Fire();
        EXPECT_EQ(e.ed.rtb.GetVScrollInfo().nPos, 2570123);
        EXPECT_EQ(e.ed.lines.GetVScrollInfo().nPos, 2570123);
    }
    // A bar moved by a step or more still takes the view along.
    e.ed.bar.SetValue(std::int16_t(e.ed.bar.Value() - 1));
    e.Key(VkBack, 8);
    e.ed.rtb.ProcessPosted();
    EXPECT_LT(e.ed.rtb.GetVScrollInfo().nPos, 2570123);
}

TEST_F(CompletionKeys, UnpluggedPopupsAreLeftAlone) {
    e.ed.syn.SetPopups(nullptr, nullptr);
    e.Load("x := ", 5);
    e.Type("CreateItem(");
    EXPECT_FALSE(list.Visible());
    EXPECT_FALSE(tip.Visible());
    e.KeyInList(13); // the list's events no longer reach the editor
    EXPECT_EQ(box.Text(), "x := CreateItem(");
}

TEST_F(CompletionKeys, MouseMoveIsRaisedAgainUnchanged) {
    std::vector<float> seen;
    auto c = e.ed.syn.MouseMove.Connect([&](std::int16_t& b, std::int16_t& s, float& x, float& y) {
        seen = {float(b), float(s), x, y};
    });
    std::int16_t b = 2, s = 1;
    float x = 150.5f, y = 30.25f;
    box.MouseMove.Raise(b, s, x, y);
    EXPECT_EQ(seen, (std::vector<float>{2, 1, 150.5f, 30.25f}));
}

} // namespace

namespace qm::test {
namespace {

// A click or a key that moves the caret away from the word takes its popups
// away: Down and Enter then work on the script, not on a list for a word far off.
TEST(CompletionCaret, ThePopupsGoWhenTheCaretLeavesTheirWord) {
    CompletingEditor c;
    c.Load("first\r\nx := ", 12);
    c.Type("Cre");
    ASSERT_TRUE(c.ac.frame.Visible());
    c.ed.rtb.MoveCaret(c.ed.rtb.SelStart()); // the caret standing where the list was shown: kept
    EXPECT_TRUE(c.ac.frame.Visible());
    c.ed.rtb.MoveCaret(2);
    EXPECT_FALSE(c.ac.frame.Visible());
    c.Key(VkDown);
    EXPECT_TRUE(c.ed.rtb.Enabled());

    // The tip stays to the right of its bracket on its line, and goes before it or on another line.
    c.Load("first\r\nx := ", 12);
    c.Type("Print");
    c.Key(Vk9, '(', ShiftMaskShift);
    c.Type("1, 2");
    ASSERT_TRUE(c.cf.frame.Visible());
    c.ed.rtb.MoveCaret(c.ed.rtb.SelStart() - 2);
    EXPECT_TRUE(c.cf.frame.Visible());
    c.ed.rtb.MoveCaret(14);
    EXPECT_FALSE(c.cf.frame.Visible());
}

// The list takes the focus by a click as well as by Down: either way the caret is kept for the way back.
TEST(CompletionCaret, TheListTakingTheFocusByAClickKeepsTheCaret) {
    CompletingEditor c;
    c.Load("first\r\nx := ", 12);
    c.Type("Cre");
    c.ac.popup.SetCursorPosition(0); // what an earlier visit left
    c.ac.popup.ListFocused();
    EXPECT_FALSE(c.ed.rtb.Enabled());
    EXPECT_EQ(c.ac.popup.CursorPosition(), 15);
    c.KeyInList(32);
    EXPECT_EQ(c.ed.rtb.SelStart(), 15);
    EXPECT_TRUE(c.ed.rtb.Enabled());
}

// Escape in the script box puts the popups away; its release does not bring the list back.
TEST(CompletionCaret, EscapeInTheBoxHidesBothPopups) {
    CompletingEditor c;
    c.Load("x := ", 5);
    c.Type("Print");
    c.Key(Vk9, '(', ShiftMaskShift);
    c.Type("Cre");
    ASSERT_TRUE(c.ac.frame.Visible());
    ASSERT_TRUE(c.cf.frame.Visible());
    c.Key(VkEscape);
    EXPECT_FALSE(c.ac.frame.Visible());
    EXPECT_FALSE(c.cf.frame.Visible());
}

} // namespace
} // namespace qm::test
