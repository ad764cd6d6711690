// The editor control on headless children: start-up, recolouring, gutter, bar, timer and commands.
#include "EditorFixture.h"

#include "editor/Rtf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

using qm::Colour;
using qm::POLSyntax;
using qm::ScrollInfo;
using qm::test::Editor;
using qm::test::Lines;

namespace {

// Put in place of the reserved colour after a text has been coloured. Words coloured from then on
// carry it and untouched ones keep the old colour, which shows how far a recolouring reached.
constexpr Colour kMarker = 0x123456;

// A text that is not found gives -1, as npos is cut down to 32 bits.
std::int32_t Find(const std::string& text, const char* what, std::size_t from = 0) {
    return std::int32_t(text.find(what, from));
}

} // namespace

TEST(POLSyntaxStartUp, ChildrenDefaultsAndClipboard) {
    qm::test::ProbeTextBox rtb;
    qm::HeadlessTextBox lines;
    qm::HeadlessScrollBar bar;
    qm::HeadlessTimer timer;
    qm::HeadlessClipboard clip;
    clip.SetText("left over");
    // Turned off beforehand, so that the later check shows the control itself turning the box on.
    rtb.SetEnabled(false);
    POLSyntax syn(rtb, lines, bar, timer, clip);

    // What the user copied before starting the editor is still there.
    EXPECT_EQ(clip.GetText(), "left over");
    EXPECT_EQ(clip.Clears(), 0);
    // These sizes are tied to the default vocabulary: adding or removing a default word means
    // changing them here.
    EXPECT_EQ(syn.vocab().KeywordList.size(), 41u);
    EXPECT_EQ(syn.vocab().OperatorList.size(), 23u);
    EXPECT_EQ(syn.vocab().CommentList.size(), 3u);
    EXPECT_EQ(syn.vocab().RGB_RESERVED, qm::RGB(0, 0, 255));
    EXPECT_EQ(syn.vocab().EnabledAutoComplete(), 0);
    EXPECT_EQ(syn.vocab().EnabledShowFunc(), 0);
    EXPECT_TRUE(syn.Ready);
    EXPECT_EQ(syn.LastCaret, 0);
    EXPECT_TRUE(rtb.Enabled());
    EXPECT_TRUE(syn.Enabled());
    EXPECT_EQ(rtb.Top(), 0);
    // The box starts 15 twips to the right of the gutter, which is 615 wide.
    EXPECT_EQ(rtb.Left(), 630);
    EXPECT_EQ(lines.Top(), 0);
    EXPECT_EQ(lines.Left(), 0);
    EXPECT_EQ(lines.Width(), 615);
    // The tag starts at "0" and the empty box counts -1, so the gutter is built (empty).
    EXPECT_EQ(lines.Tag(), "-1");
    EXPECT_EQ(lines.Text(), "");
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 1);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.LargeChange(), 500);
    EXPECT_EQ(bar.Width(), 255);
    EXPECT_EQ(timer.Interval(), 60);
    EXPECT_TRUE(timer.Enabled());
}

TEST(POLSyntaxStartUp, GutterTagStartsAtZero) {
    // A one-line text counts 0, which the start-up tag already claims: the
    // gutter is not rebuilt.
    qm::test::ProbeTextBox rtb;
    qm::HeadlessTextBox lines;
    qm::HeadlessScrollBar bar;
    qm::HeadlessTimer timer;
    qm::HeadlessClipboard clip;
    // Both texts are set before the control is built, because it compares the line count with the
    // tag while starting up.
    rtb.SetText("one line");
    lines.SetText("as it was");
    POLSyntax syn(rtb, lines, bar, timer, clip);
    EXPECT_EQ(lines.Tag(), "0");
    EXPECT_EQ(lines.Text(), "as it was");
}

TEST(POLSyntaxStartUp, DestructionUnhooksChildren) {
    // The children are declared outside the inner block and so outlive the control, which works on
    // them by reference. A handler left behind would call into a destroyed object when the text,
    // the bar or the timer raises its event below.
    qm::test::ProbeTextBox rtb;
    qm::HeadlessTextBox lines;
    qm::HeadlessScrollBar bar;
    qm::HeadlessTimer timer;
    qm::HeadlessClipboard clip;
    { POLSyntax syn(rtb, lines, bar, timer, clip); }
    EXPECT_FALSE(rtb.Change.HasListeners());
    EXPECT_FALSE(bar.Scroll);
    EXPECT_FALSE(timer.Tick);
    rtb.SetText("if x");
    bar.Drag(3);
    // The timer still counts as running; it just has no handler to call.
    EXPECT_TRUE(timer.Fire());
}

// --- Colouring glue --------------------------------------------------------

class POLSyntaxColouring : public ::testing::Test {
protected:
    // Must stand before v: members are initialised in this order, and v refers into this editor's
    // vocabulary. Through it the tests also see later changes to the vocabulary.
    Editor ed;
    const qm::Vocabulary& v = ed.syn.vocab();
};

TEST_F(POLSyntaxColouring, RefreshColoursAWholeNewlyLoadedDocument) {
    // Set before Load, since the colouring done there is what must know the name.
    ed.syn.vocab().SetSTR_Funciones("Print");
    const std::string text = "if (x = 1)\r\n  Print(\"hi\"); // note\r\nendif";
    ed.Load(text);

    EXPECT_EQ(ed.rtb.ColorAt(0), v.RGB_RESERVED);                    // if
    EXPECT_EQ(ed.rtb.ColorAt(3), v.RGB_OPERATORS);                   // (
    EXPECT_EQ(ed.rtb.ColorAt(4), v.RGB_NORMAL);                      // x
    EXPECT_EQ(ed.rtb.ColorAt(Find(text, "Print")), v.RGB_FUNCTIONS); // line 2
    EXPECT_EQ(ed.rtb.ColorAt(Find(text, "\"hi")), v.RGB_STRING);
    EXPECT_EQ(ed.rtb.ColorAt(Find(text, "note")), v.RGB_COMMENT);
    EXPECT_EQ(ed.rtb.ColorAt(Find(text, "endif") + 4), v.RGB_RESERVED); // last line, last char
    // The user's caret is where the loader put it, painting is on, and the
    // next range starts from here.
    EXPECT_EQ(ed.rtb.SelStart(), std::int32_t(text.size()));
    EXPECT_EQ(ed.rtb.SelLength(), 0);
    EXPECT_EQ(ed.syn.LastCaret, std::int32_t(text.size()));
    EXPECT_TRUE(ed.syn.Ready);
    EXPECT_TRUE(ed.rtb.RedrawOn());
    EXPECT_TRUE(ed.rtb.HasFocus());
}

TEST_F(POLSyntaxColouring, WorkRunsWithPaintingOffAndTimerStopped) {
    int paints = 0;
    std::vector<bool> redraw, ticking;
    // The probe box calls this just before each colour is set, so it samples the state in the
    // middle of the work. The paint count is overwritten each time and ends as the count before
    // the last colour.
    ed.rtb.onSelColor = [&] {
        redraw.push_back(ed.rtb.RedrawOn());
        ticking.push_back(ed.timer.Enabled());
        paints = ed.rtb.Paints();
    };
    ed.Load("if x\r\nwhile y");
    // Without a sample the count below would pass for no reason, and back() on an empty vector is
    // undefined.
    ASSERT_FALSE(redraw.empty());
    EXPECT_EQ(std::count(redraw.begin(), redraw.end(), true), 0);
    // The Refresh pass (the last calls) runs with the timer stopped.
    EXPECT_FALSE(ticking.back());
    EXPECT_TRUE(ed.timer.Enabled());
    EXPECT_TRUE(ed.rtb.RedrawOn());
    // Repainted once, after the work.
    EXPECT_EQ(ed.rtb.Paints(), paints + 1);
}

TEST_F(POLSyntaxColouring, SelectionIsRestored) {
    ed.Load("if a\r\nif b");
    // The selection runs over the line break. Colouring moves the selection to paint each piece,
    // so Refresh has to put back both the start and the length.
    ed.rtb.SetSelStart(1);
    ed.rtb.SetSelLength(5);
    ed.syn.Refresh();
    EXPECT_EQ(ed.rtb.SelStart(), 1);
    EXPECT_EQ(ed.rtb.SelLength(), 5);
}

TEST_F(POLSyntaxColouring, TypingRecoloursTheLinesBetweenLastCaretAndCaret) {
    const std::string text = "if a\r\nif b\r\nif c\r\nif d";
    // Each line has four characters and a two-character break, so the starts lie 6 apart.
    const std::int32_t line[] = {0, 6, 12, 18};
    struct Case {
        std::int32_t lastCaret; // where the previous colouring left the caret
        std::int32_t typeAt;
        std::vector<bool> recoloured; // per line
    };
    const Case cases[] = {
        // From the end back to line 2: only the caret's line.
        {std::int32_t(text.size()), line[1] + 4, {false, true, false, false}},
        // From line 1 forward to line 3: lines 1 to 3.
        {line[0] + 3, line[2] + 4, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.Load(text);
        // Set by hand to stand for an earlier colouring that ended there; together with the caret
        // it decides which lines the next change recolours.
        e.syn.LastCaret = c.lastCaret;
        // Changed after Load, so a line shows the marker only if the typing below recoloured it.
        e.syn.vocab().RGB_RESERVED = kMarker;
        e.rtb.SetSelStart(c.typeAt);
        e.syn.SetSelText("z");
        for (int i = 0; i < 4; ++i) {
            // The typed z moves the lines after it by one: with typing at 16, the fourth line
            // starts at 19 instead of 18.
            const std::int32_t at = line[i] + (line[i] > c.typeAt ? 1 : 0);
            EXPECT_EQ(e.rtb.ColorAt(at) == kMarker, c.recoloured[std::size_t(i)])
                << "last caret " << c.lastCaret << ", line " << i + 1;
        }
        // The caret after the typed character becomes the starting point for the next change.
        EXPECT_EQ(e.syn.LastCaret, c.typeAt + 1);
    }
}

TEST_F(POLSyntaxColouring, RecolouringResetsWhatNoLongerMatches) {
    ed.Load("if a // b\r\nx");
    ed.rtb.SetSelStart(2);
    ed.syn.SetSelText("f"); // "iff" is no keyword
    // The f typed before has moved the comment by one, so 6 is its first slash.
    ed.rtb.SetSelStart(6);
    ed.rtb.SetSelLength(1);
    ed.syn.Delete(); // "/ b" is no comment
    ASSERT_EQ(ed.rtb.Text(), "iff a / b\r\nx");
    // Words that stop matching have to go back to the normal colour, which takes a reset of the
    // range before the matches are painted.
    EXPECT_EQ(ed.rtb.ColorRange(0, 3), std::vector<Colour>(3, v.RGB_NORMAL));
    EXPECT_EQ(ed.rtb.ColorAt(6), v.RGB_OPERATORS);
    EXPECT_EQ(ed.rtb.ColorAt(8), v.RGB_NORMAL);
}

TEST_F(POLSyntaxColouring, ChangeWhileNotReadyDoesNothing) {
    ed.Load("if a");
    ed.syn.vocab().RGB_RESERVED = kMarker;
    // While this is false the control ignores changes of the text: the blank goes in, but neither
    // the colours nor LastCaret follow, and the flag is not set back by the change.
    ed.syn.Ready = false;
    const std::int32_t last = ed.syn.LastCaret;
    ed.rtb.SetSelStart(0);
    ed.syn.SetSelText(" ");
    EXPECT_NE(ed.rtb.ColorAt(1), kMarker);
    EXPECT_EQ(ed.syn.LastCaret, last);
    EXPECT_FALSE(ed.syn.Ready);
}

TEST_F(POLSyntaxColouring, DisabledBoxKeepsWhatItLoaded) {
    ed.syn.SetEnabled(false);
    const std::string text = "if x // y";
    // The text comes with one colour a character, all of them the marker, so a single recoloured
    // character would show, even though the text holds a keyword and a comment.
    ed.syn.SetRTFtext(qm::WriteRtf(text, std::vector<Colour>(text.size(), kMarker)));
    ed.syn.SetPosition(std::int32_t(text.size()));
    ed.syn.Refresh();
    EXPECT_EQ(ed.rtb.Text(), text);
    EXPECT_EQ(ed.rtb.Colours(), std::vector<Colour>(text.size(), kMarker));
    // Neither loading, nor moving the caret, nor Refresh touches the starting point while the
    // control is disabled.
    EXPECT_EQ(ed.syn.LastCaret, 0);
    // Refresh does not wake the idle timer.
    EXPECT_FALSE(ed.timer.Enabled());
}

TEST_F(POLSyntaxColouring, AFailingStepIsSkippedAndPaintingComesBack) {
    // The first paint is the reset to normal, the second one of the passes.
    for (int failAt : {1, 2}) {
        Editor e;
        e.Load("if a\r\nif b");
        // Starts at zero after Load, so the failing call is counted within Refresh alone.
        int calls = 0;
        e.rtb.onSelColor = [&] {
            if (++calls == failAt) throw std::runtime_error("box failed");
        };
        e.rtb.SetSelStart(8);
        e.rtb.SetSelLength(2);
        // Taken before Refresh: a failed step must still lead to one repaint, since painting left
        // off would freeze the box on the screen.
        const int paints = e.rtb.Paints();
        // The exception must stay inside the control. The checks after it show that painting, the
        // selection, the caret mark and the timer are restored all the same.
        EXPECT_NO_THROW(e.syn.Refresh());
        EXPECT_TRUE(e.rtb.RedrawOn()) << failAt;
        EXPECT_EQ(e.rtb.Paints(), paints + 1) << failAt;
        EXPECT_EQ(e.rtb.SelStart(), 8) << failAt;
        EXPECT_EQ(e.rtb.SelLength(), 2) << failAt;
        // The steps after the colouring still ran.
        EXPECT_EQ(e.syn.LastCaret, 8) << failAt;
        EXPECT_TRUE(e.syn.Ready) << failAt;
        EXPECT_TRUE(e.timer.Enabled()) << failAt;
    }
}

// A paint that fails once while a key is coloured, in either colouring: the
// box paints again, the caret is where the key left it, nothing is selected,
// and the next key colours the script as a fresh colouring does.
TEST(POLSyntaxFailingPaint, EitherColouringRecoversAtOnce) {
    for (const POLSyntax::ColouringMode mode :
         {POLSyntax::ColouringMode::Classic, POLSyntax::ColouringMode::Compiler}) {
        const char* name = mode == POLSyntax::ColouringMode::Classic ? "classic" : "compiler";
        Editor e;
        e.syn.SetColouring(mode);
        e.Load("x := \"a\";\r\nif b\r\nendif");
        e.syn.SetPosition(6);
        bool thrown = false;
        e.rtb.onPaintRange = [&] {
            if (!std::exchange(thrown, true)) throw std::runtime_error("paint failed");
        };
        e.rtb.SetSelText("/");
        EXPECT_TRUE(thrown) << name;
        EXPECT_TRUE(e.rtb.RedrawOn()) << name;
        EXPECT_EQ(e.rtb.SelStart(), 7) << name;
        EXPECT_EQ(e.rtb.SelLength(), 0) << name;

        e.rtb.onPaintRange = nullptr;
        e.rtb.SetSelText("*");
        Editor fresh;
        fresh.syn.SetColouring(mode);
        fresh.Load(e.rtb.Text());
        EXPECT_EQ(e.rtb.Colours(), fresh.rtb.Colours()) << name;
        EXPECT_EQ(e.rtb.SelStart(), 8) << name;
    }
}

TEST_F(POLSyntaxColouring, ClearAndClearAllResetToNormalKeepingTheCaret) {
    ed.Load("if a\r\nif b");
    ed.rtb.SetSelStart(3);
    // Start and length: this resets the if of the second line and leaves the first line alone.
    ed.syn.Clear(6, 2);
    EXPECT_EQ(ed.rtb.ColorAt(6), v.RGB_NORMAL);
    EXPECT_EQ(ed.rtb.ColorAt(0), v.RGB_RESERVED);
    EXPECT_EQ(ed.rtb.SelStart(), 3);
    EXPECT_EQ(ed.rtb.SelLength(), 0);
    ed.syn.ClearAll();
    // Ten characters: two lines of four and the two of the break, which are reset as well.
    EXPECT_EQ(ed.rtb.Colours(), std::vector<Colour>(10, v.RGB_NORMAL));
    EXPECT_EQ(ed.rtb.SelStart(), 3);
}

TEST_F(POLSyntaxColouring, EmptyTextColoursNothingAndDoesNotFail) {
    ed.Load("");
    EXPECT_EQ(ed.rtb.Text(), "");
    EXPECT_TRUE(ed.rtb.RedrawOn());
    EXPECT_EQ(ed.syn.LastCaret, 0);
}

TEST_F(POLSyntaxColouring, DeletionPastLastCaretColoursToTheEnd) {
    ed.Load("if a\r\nif b\r\nif c\r\nif d");
    ed.syn.vocab().RGB_RESERVED = kMarker;
    // Deleting line 2 whole leaves the caret at a line start and LastCaret
    // beyond the end: the line before the caret through to the end is redone.
    ed.rtb.SetSelStart(6);
    ed.rtb.SetSelLength(6);
    ed.syn.Delete();
    ASSERT_EQ(ed.rtb.Text(), "if a\r\nif c\r\nif d");
    for (std::int32_t at : {0, 6, 12})
        EXPECT_EQ(ed.rtb.ColorAt(at), kMarker) << at;
    // The caret's place after the deletion replaces the mark that lay past the end.
    EXPECT_EQ(ed.syn.LastCaret, 6);
}

// --- Gutter ----------------------------------------------------------------

TEST(POLSyntaxGutter, NumbersOneMoreThanTheBreaks) {
    // The tag holds the number of CR LF breaks as text, or -1 for an empty box, and the gutter
    // shows one number more than that. So "a", a break and "b" give the tag 1 and the numbers 1
    // and 2.
    struct Case {
        const char* text;
        const char* gutter;
        const char* tag;
    };
    const Case cases[] = {
        {"", "", "-1"},
        {"one", "1\r\n", "0"},
        {"a\r\nb", "1\r\n2\r\n", "1"},
        {"a\r\n", "1\r\n2\r\n", "1"}, // the empty line after the break has its number
        {"\r\n\r\n", "1\r\n2\r\n3\r\n", "2"},
        {"a\rb\nc", "1\r\n", "0"}, // a lone CR or LF is no break
    };
    for (const Case& c : cases) {
        Editor ed;
        ed.syn.SetEnabled(true);
        ed.rtb.SetText(c.text);
        // The text went straight into the box, so it takes a timer tick to bring the gutter up to
        // date.
        EXPECT_TRUE(ed.timer.Fire());
        EXPECT_EQ(ed.lines.Text(), c.gutter) << c.text;
        EXPECT_EQ(ed.lines.Tag(), c.tag) << c.text;
        EXPECT_TRUE(ed.lines.Visible());
        EXPECT_TRUE(ed.lines.RedrawOn());
    }
}

// A document switched out takes its numbers along: coming back, the gutter
// shows them at once, as wide as they need, without waiting for a tick.
TEST(POLSyntaxGutter, ADocumentComesBackWithItsNumbers) {
    Editor ed;
    ed.Load(Lines(3));
    ed.timer.Fire();
    std::shared_ptr<qm::LiveDocument> small = ed.syn.DetachDocument();
    ed.Load(Lines(123456));
    ed.timer.Fire();
    // The six-digit numbers need more than the design width; this is kept to compare with both
    // switches below.
    const std::int32_t wide = ed.lines.Width();
    std::shared_ptr<qm::LiveDocument> large = ed.syn.DetachDocument();

    ed.syn.AttachDocument(small);
    EXPECT_EQ(ed.lines.Text(), "1\r\n2\r\n3\r\n");
    EXPECT_EQ(ed.lines.Tag(), "2");
    EXPECT_LT(ed.lines.Width(), wide);
    small = ed.syn.DetachDocument();
    ed.syn.AttachDocument(large);
    // One line more than there are numbers, because the last number is followed by a break as
    // well.
    EXPECT_EQ(ed.lines.LineCount(), 123457);
    EXPECT_EQ(ed.lines.Width(), wide);
    // The tick after the switch must find the tag already right for 123456 lines, which have
    // 123455 breaks.
    ed.timer.Fire();
    EXPECT_EQ(ed.lines.Tag(), "123455");
}

TEST(POLSyntaxGutter, LongTextNumbersEveryLine) {
    Editor ed;
    ed.rtb.SetText(Lines(12345));
    ed.timer.Fire();
    const std::string g = ed.lines.Text();
    EXPECT_EQ(g.substr(0, 9), "1\r\n2\r\n3\r\n");
    // Two numbers of five digits, each with its two-character break, make 14 characters.
    EXPECT_EQ(g.substr(g.size() - 14), "12344\r\n12345\r\n");
    EXPECT_EQ(ed.lines.LineCount(), 12346);
    EXPECT_EQ(ed.lines.Tag(), "12344");
}

TEST(POLSyntaxGutter, GrowsToShowTheWidestNumberAndTheBoxGivesItRoom) {
    // Headless, a digit is 105 twips wide: five fit the design width, six do not.
    struct Case {
        int lines;
        std::int32_t gutter;
    };
    // Five digits need 525 twips and stay at the design width of 615, six need 630 and seven 735.
    // The short text comes last to show that the gutter also shrinks again.
    const Case cases[] = {{99999, 615}, {100000, 630}, {1000000, 735}, {12, 615}};
    Editor ed;
    ed.syn.Resize(8820, 6690);
    for (const Case& c : cases) {
        ed.rtb.SetText(Lines(c.lines));
        ed.timer.Fire();
        // What the gutter gains, the box loses on its left side: with 15 extra it starts at 645
        // and is 8155 wide, so its right edge stays at 8800.
        const std::int32_t extra = c.gutter - POLSyntax::GutterWidth;
        EXPECT_EQ(ed.lines.Width(), c.gutter) << c.lines;
        EXPECT_EQ(ed.rtb.Left(), 630 + extra) << c.lines;
        EXPECT_EQ(ed.rtb.Width(), 8170 - extra) << c.lines; // the right edge stays
        // A resize works out the layout anew and must take the widened gutter into account instead
        // of falling back to the design width.
        ed.syn.Resize(12000, 9000);
        EXPECT_EQ(ed.lines.Width(), c.gutter) << c.lines;
        EXPECT_EQ(ed.rtb.Left(), 630 + extra) << c.lines;
        EXPECT_EQ(ed.rtb.Width(), 11350 - extra) << c.lines;
        // Back to the first size, as the next case expects the box widths that belong to it.
        ed.syn.Resize(8820, 6690);
    }
}

TEST(POLSyntaxGutter, RebuiltOnlyWhenTheCountChanges) {
    Editor ed;
    ed.rtb.SetText(Lines(3));
    ed.timer.Fire();
    // A text the control would not write itself, so any rebuild of the gutter shows.
    ed.lines.SetText("untouched");
    ed.rtb.SetText("a\r\nb\r\nc"); // other text, same count
    ed.timer.Fire();
    EXPECT_EQ(ed.lines.Text(), "untouched");
    ed.rtb.SetText(Lines(4));
    ed.timer.Fire();
    EXPECT_EQ(ed.lines.Text(), "1\r\n2\r\n3\r\n4\r\n");
}

TEST(POLSyntaxGutter, SwitchToADocumentOfTheSameLengthStillShowsNumbers) {
    Editor ed;
    ed.Load(Lines(5));
    ed.timer.Fire();
    ASSERT_EQ(ed.lines.Tag(), "4");
    // As the host switches documents: off, on, the other text in.
    ed.syn.SetEnabled(false);
    EXPECT_EQ(ed.lines.Text(), "");
    ed.Load("a\r\nb\r\nc\r\nd\r\ne");
    ed.timer.Fire();
    EXPECT_EQ(ed.lines.Text(), "1\r\n2\r\n3\r\n4\r\n5\r\n");
}

TEST(POLSyntaxGutter, EnablingAnEnabledControlKeepsTheNumbersUntilTheCountChanges) {
    Editor ed;
    ed.Load(Lines(5));
    ed.timer.Fire();
    const std::string numbers = ed.lines.Text();
    // A tab switch: enabled again while on, another text of the same length.
    ed.Load("a\r\nb\r\nc\r\nd\r\ne");
    // Checked before the tick: enabling a control that is already on must not empty the gutter, or
    // the numbers would flicker at each switch.
    EXPECT_EQ(ed.lines.Text(), numbers);
    ed.timer.Fire();
    EXPECT_EQ(ed.lines.Text(), numbers);
    // Another length: the next tick renumbers.
    ed.Load(Lines(3));
    ed.timer.Fire();
    EXPECT_EQ(ed.lines.Text(), "1\r\n2\r\n3\r\n");
    EXPECT_EQ(ed.lines.Tag(), "2");
}

// --- Timer and scroll bar --------------------------------------------------

TEST(POLSyntaxTimer, BarFollowsTheBoxScrollState) {
    // The box state is given as minimum, maximum, page and position. The line count that matters
    // is the number of breaks, so 33 lines count as 32.
    struct Case {
        int lines;
        ScrollInfo box;
        std::int16_t max, value;
        std::int16_t min = 0;
    };
    // From position 12 on, the maximum loses 564, so 1000 becomes 436. A state too large for 16
    // bits is divided down: 100000 less 564 is 99436, which needs the factor 4, giving a maximum
    // of 24859 and a value of 12500. With limits of -40000 and 40000 the factor 2 is enough.
    const Case cases[] = {
        {33, {0, 1000, 300, 0}, 1, 0},    // count 32 at the top: no range
        {34, {0, 1000, 300, 0}, 1000, 0}, // count 33: the box's range
        {34, {0, 1000, 300, 11}, 1000, 11},
        {34, {0, 1000, 300, 12}, 436, 12}, // nMax - 564 from 12 on
        {10, {0, 1000, 300, 12}, 1, 0},    // short text: nPos must pass 12
        {10, {0, 1000, 300, 13}, 436, 13},
        // Beyond 16 bits: divided by the smallest whole factor that fits.
        {34, {0, 100000, 300, 50000}, (100000 - 564) / 4, 50000 / 4},
        {34, {-40000, 40000, 300, 0}, 20000, 0, -20000},
        {34, {0, 2147483647, 300, 2147483647}, 32766, 32766}, // factor 65538
        // A page shorter than 565: the maximum is raised to the position.
        {34, {0, 600, 300, 300}, 300, 300},
        {34, {0, 100, 50, 20}, 20, 20},
    };
    for (const Case& c : cases) {
        Editor ed;
        ed.rtb.SetText(Lines(c.lines));
        // Set after the text and before the tick, because the tick reads the box's state and
        // passes it on to the gutter and the bar.
        ed.rtb.SetVScrollInfo(c.box);
        EXPECT_TRUE(ed.timer.Fire());
        const std::string at = std::to_string(c.lines) + " lines, nPos " + std::to_string(c.box.nPos);
        EXPECT_EQ(ed.bar.Min(), c.min) << at;
        EXPECT_EQ(ed.bar.Max(), c.max) << at;
        EXPECT_EQ(ed.bar.Value(), c.value) << at;
        EXPECT_LE(ed.bar.Min(), ed.bar.Value()) << at;
        EXPECT_LE(ed.bar.Value(), ed.bar.Max()) << at;
        // The gutter takes the box's state and scrolls to its position once the
        // posted scroll arrives.
        EXPECT_EQ(ed.lines.GetVScrollInfo(), c.box) << at;
        EXPECT_FALSE(ed.lines.ScrollBarShown()) << at;
        EXPECT_TRUE(ed.lines.RedrawOn()) << at;
    }
}

TEST(POLSyntaxTimer, BarTakesTheStateTheGutterAccepted) {
    // A gutter whose range is shorter than the box's keeps its own maximum;
    // the bar follows what the gutter reads back.
    struct ShortGutter : qm::HeadlessTextBox {
        // Cuts the maximum first and then the position to fit it, as the position may not lie
        // beyond the range.
        void SetVScrollInfo(const ScrollInfo& info) override {
            ScrollInfo own = info;
            own.nMax = std::min(own.nMax, 1500);
            own.nPos = std::min(own.nPos, own.nMax);
            HeadlessTextBox::SetVScrollInfo(own);
        }
    };
    qm::test::ProbeTextBox rtb;
    ShortGutter lines;
    qm::HeadlessScrollBar bar;
    qm::HeadlessTimer timer;
    qm::HeadlessClipboard clip;
    POLSyntax syn(rtb, lines, bar, timer, clip);
    rtb.SetText(Lines(100));
    rtb.SetVScrollInfo({0, 2000, 300, 900});
    timer.Fire();
    // The gutter's own 1500 less 564 is 936; the box's 2000 would have given 1436. The value 900
    // fits either range and is taken over unchanged.
    EXPECT_EQ(bar.Max(), 1500 - 564);
    EXPECT_EQ(bar.Value(), 900);
}

TEST(POLSyntaxTimer, GutterScrollIsPostedNotSent) {
    Editor ed;
    ed.rtb.SetText(Lines(100));
    ed.lines.SetVScrollInfo({0, 2000, 300, 0});
    ed.rtb.SetVScrollInfo({0, 2000, 300, 700});
    ed.timer.Fire();
    // The tick had also written the position directly. Setting it back to 0 leaves the posted
    // scroll as the one thing that can bring the gutter to 700.
    ed.lines.SetVScrollInfo({0, 2000, 300, 0}); // as if it had not moved yet
    ed.lines.ProcessPosted();
    EXPECT_EQ(ed.lines.GetVScrollInfo().nPos, 700);
}

TEST(POLSyntaxTimer, ADragReachesTheEndOfAStateTooLargeForTheBar) {
    Editor ed;
    ed.rtb.SetText(Lines(100));
    const ScrollInfo big{0, 200000, 800, 0};
    ed.rtb.SetVScrollInfo(big);
    ed.lines.SetVScrollInfo(big);
    ed.timer.Fire();
    // The bar's largest value is 28571. Multiplied back by 7 it gives 199997, as near to 200000 as
    // whole steps reach.
    ed.bar.Drag(ed.bar.Max());
    ed.rtb.ProcessPosted();
    ed.lines.ProcessPosted();
    // The bar counts in steps of 7 here (200000 / 32767 rounded up).
    EXPECT_EQ(ed.rtb.GetVScrollInfo().nPos, (200000 / 7) * 7);
    EXPECT_EQ(ed.lines.GetVScrollInfo().nPos, ed.rtb.GetVScrollInfo().nPos);
}

TEST(POLSyntaxTimer, DraggingTheThumbScrollsBoxAndGutter) {
    Editor ed;
    ed.rtb.SetVScrollInfo({0, 2000, 300, 0});
    ed.lines.SetVScrollInfo({0, 2000, 300, 0});
    ed.bar.Drag(40);
    // The drag posts a scroll to the box and to the gutter, and a headless box moves only when its
    // posted messages are processed.
    EXPECT_EQ(ed.rtb.GetVScrollInfo().nPos, 0); // posted, not yet arrived
    ed.rtb.ProcessPosted();
    ed.lines.ProcessPosted();
    EXPECT_EQ(ed.rtb.GetVScrollInfo().nPos, 40);
    EXPECT_EQ(ed.lines.GetVScrollInfo().nPos, 40);
    EXPECT_FALSE(ed.rtb.ScrollBarShown());
    EXPECT_FALSE(ed.lines.ScrollBarShown());

    // Backspace takes the same path.
    ed.bar.SetValue(25);
    // Sends the bar's present value to both boxes without a drag.
    ed.syn.ScrollToBar();
    ed.rtb.ProcessPosted();
    ed.lines.ProcessPosted();
    EXPECT_EQ(ed.rtb.GetVScrollInfo().nPos, 25);
    EXPECT_EQ(ed.lines.GetVScrollInfo().nPos, 25);
}

TEST(POLSyntaxTimer, ArrowsScrollALineAndTheTrackAPageOfBoxAndGutter) {
    Editor ed;
    ed.rtb.SetText(Lines(50));
    ed.timer.Fire(); // numbers the gutter
    ed.rtb.SetVisibleLines(10);
    ed.rtb.SetFirstVisibleLine(5);
    ed.lines.SetFirstVisibleLine(5);
    struct Case {
        qm::ScrollStep step;
        std::int32_t top;
    };
    const Case cases[] = {
        {qm::ScrollStep::LineDown, 6},  {qm::ScrollStep::PageDown, 16}, {qm::ScrollStep::LineUp, 15},
        {qm::ScrollStep::PageUp, 5},    {qm::ScrollStep::PageUp, 0},    {qm::ScrollStep::LineUp, 0},
        {qm::ScrollStep::PageDown, 10},
    };
    for (const Case& c : cases) {
        ed.bar.Click(c.step);
        EXPECT_EQ(ed.rtb.FirstVisibleLine(), c.top) << int(c.step);
        EXPECT_EQ(ed.lines.FirstVisibleLine(), c.top) << int(c.step);
    }
    // Clicks leave the timer running: nothing is waiting for the bar to give
    // back a focus it never takes.
    EXPECT_TRUE(ed.timer.Enabled());
}

TEST(POLSyntaxTimer, ClickingTheBarShowsWhereTheTextStandsAtOnce) {
    // The bar shows the box's new position after a click, not the tick's old
    // one or a step of its own.
    struct LineBox : qm::test::ProbeTextBox {
        void SetFirstVisibleLine(std::int32_t line) override {
            ProbeTextBox::SetFirstVisibleLine(line);
            ScrollInfo info = GetVScrollInfo();
            info.nPos = FirstVisibleLine() * 20;
            SetVScrollInfo(info);
        }
    };
    LineBox rtb;
    qm::HeadlessTextBox lines;
    qm::HeadlessScrollBar bar;
    qm::HeadlessTimer timer;
    qm::HeadlessClipboard clip;
    POLSyntax syn(rtb, lines, bar, timer, clip);
    rtb.SetText(Lines(100));
    rtb.SetVisibleLines(15);
    rtb.SetVScrollInfo({0, 100 * 20 - 1, 15 * 20, 0});
    ASSERT_TRUE(timer.Fire());
    // A line's and a page's share of the box's positions.
    EXPECT_EQ(bar.SmallChange(), 20);
    EXPECT_EQ(bar.LargeChange(), 300);
    bar.Click(qm::ScrollStep::LineDown);
    EXPECT_EQ(bar.Value(), 20);
    bar.Click(qm::ScrollStep::PageDown);
    EXPECT_EQ(bar.Value(), 320);
    EXPECT_GE(bar.Max(), bar.Value());
    timer.Fire();
    EXPECT_EQ(bar.Value(), 320);
}

TEST(POLSyntaxTimer, TheTickLeavesAHeldThumbWhereTheUserHasIt) {
    Editor ed;
    ed.rtb.SetText(Lines(50));
    ed.rtb.SetVScrollInfo({0, 2000, 300, 100});
    ed.timer.Fire();
    ASSERT_EQ(ed.bar.Value(), 100);

    ed.bar.Hold(true);
    ed.bar.Drag(150);
    // The posted scroll has not arrived yet: the tick must not pull the thumb back.
    EXPECT_TRUE(ed.timer.Fire());
    EXPECT_EQ(ed.bar.Value(), 150);
    ed.bar.Hold(false);
    ed.rtb.ProcessPosted();
    ed.timer.Fire();
    EXPECT_EQ(ed.bar.Value(), 150);
    EXPECT_EQ(ed.lines.GetVScrollInfo().nPos, 150);
}

TEST(POLSyntaxSurface, EnabledIdlesTimerBarAndBoxAndSignals) {
    Editor ed;
    std::vector<std::string> signals;
    ed.syn.vocab().PropertyChanged = [&](const std::string& name) { signals.push_back(name); };
    ed.Load(Lines(3));
    ed.timer.Fire();
    ASSERT_EQ(ed.lines.Text(), "1\r\n2\r\n3\r\n");
    // Load enables the control as well, so signals raised before this point must not count towards
    // the one expected below.
    signals.clear();

    ed.syn.SetEnabled(false);
    EXPECT_FALSE(ed.syn.Enabled());
    EXPECT_FALSE(ed.rtb.Enabled());
    EXPECT_FALSE(ed.bar.Enabled());
    EXPECT_FALSE(ed.timer.Enabled());
    EXPECT_FALSE(ed.timer.Fire());
    EXPECT_EQ(ed.lines.Text(), "");
    EXPECT_EQ(signals, std::vector<std::string>{"Enabled"});

    ed.syn.SetEnabled(true);
    EXPECT_TRUE(ed.syn.Enabled());
    EXPECT_TRUE(ed.bar.Enabled());
    EXPECT_TRUE(ed.timer.Fire());
    // The text is the same as before the control was turned off, so the numbers return only if
    // turning it off also made the tag out of date.
    EXPECT_EQ(ed.lines.Text(), "1\r\n2\r\n3\r\n");
}

TEST(POLSyntaxSurface, ResizeLaysOutInTwips) {
    struct Case {
        std::int32_t w, h;
        std::int32_t rtbWidth, rtbHeight, barLeft, barHeight, gutterHeight;
    };
    // The box is 650 narrower than the control, the bar starts 310 before the right edge and is
    // 280 shorter, and the gutter is 255 shorter: 8820 by 6690 gives 8170, 8510, 6410 and 6435.
    // Sizes stop at 0, but a left edge may become negative, as 300 less 310 gives -10.
    const Case cases[] = {
        {8820, 6690, 8170, 6690, 8510, 6410, 6435},
        {12000, 9000, 11350, 9000, 11690, 8720, 8745},
        // Smaller than the margins: no room, never a negative size.
        {300, 200, 0, 200, -10, 0, 0},
    };
    Editor ed;
    for (const Case& c : cases) {
        // The second call with the same size must change nothing, which shows that the layout
        // follows from the arguments and not from what the last call left.
        for (int again = 0; again < 2; ++again) {
            ed.syn.Resize(c.w, c.h);
            EXPECT_EQ(ed.rtb.Width(), c.rtbWidth);
            EXPECT_EQ(ed.rtb.Height(), c.rtbHeight);
            EXPECT_EQ(ed.rtb.Left(), 630);
            EXPECT_EQ(ed.bar.Left(), c.barLeft);
            EXPECT_EQ(ed.bar.Height(), c.barHeight);
            EXPECT_EQ(ed.bar.Width(), POLSyntax::ScrollBarWidth); // does not grow
            EXPECT_EQ(ed.lines.Top(), 0);
            EXPECT_EQ(ed.lines.Left(), 0);
            EXPECT_EQ(ed.lines.Width(), 615);
            EXPECT_EQ(ed.lines.Height(), c.gutterHeight);
        }
    }
}

// --- Editing commands ------------------------------------------------------

class POLSyntaxCommands : public ::testing::Test {
protected:
    // The text has 14 characters, and beta starts at 10 behind the break.
    void SetUp() override { ed.Load("if alpha\r\nbeta"); }
    void Select(std::int32_t start, std::int32_t length) {
        ed.rtb.SetSelStart(start);
        ed.rtb.SetSelLength(length);
    }
    Editor ed;
};

TEST(POLSyntaxClipboard, Commands) {
    struct Case {
        const char* name;
        // A pointer to the command, so one loop can run them all on the same start.
        void (POLSyntax::*command)();
        std::int32_t selStart, selLength;
        const char* clipBefore;
        const char* text;
        const char* clipAfter;
        int clears; // clipboard emptyings by the command
        int edits;  // Edited raised: a command that changes no text marks nothing changed
    };
    // Without a selection, copy, cut and delete leave both the text and the clipboard alone. An
    // empty clipboard makes paste do nothing, so the selected text is not lost. Delete from 2 over
    // 8 characters takes the blank, alpha and the break and joins the lines to "ifbeta".
    const Case cases[] = {
        {"copy", &POLSyntax::Copy, 3, 5, "old", "if alpha\r\nbeta", "alpha", 1, 0},
        {"copy nothing", &POLSyntax::Copy, 3, 0, "old", "if alpha\r\nbeta", "old", 0, 0},
        {"cut", &POLSyntax::Cut, 3, 5, "old", "if \r\nbeta", "alpha", 1, 1},
        {"cut nothing", &POLSyntax::Cut, 3, 0, "old", "if alpha\r\nbeta", "old", 0, 0},
        {"paste", &POLSyntax::Paste, 3, 5, "gamma", "if gamma\r\nbeta", "gamma", 0, 1},
        {"paste at caret", &POLSyntax::Paste, 0, 0, "x", "xif alpha\r\nbeta", "x", 0, 1},
        {"paste empty", &POLSyntax::Paste, 3, 5, "", "if alpha\r\nbeta", "", 0, 0},
        {"delete", &POLSyntax::Delete, 2, 8, "old", "ifbeta", "old", 0, 1},
        {"delete nothing", &POLSyntax::Delete, 2, 0, "old", "if alpha\r\nbeta", "old", 0, 0},
    };
    for (const Case& c : cases) {
        Editor e;
        e.Load("if alpha\r\nbeta");
        e.clip.SetText(c.clipBefore);
        // Taken after the clipboard has been filled, so that the difference counts only what the
        // command clears.
        const int clears = e.clip.Clears();
        e.rtb.SetSelStart(c.selStart);
        e.rtb.SetSelLength(c.selLength);
        int edits = 0;
        // Connected after Load, so the edits made by loading do not count.
        const qm::Connection counting = e.syn.Edited.Connect([&] { ++edits; });
        (e.syn.*c.command)();
        EXPECT_EQ(e.syn.Text(), c.text) << c.name;
        EXPECT_EQ(e.clip.GetText(), c.clipAfter) << c.name;
        EXPECT_EQ(e.clip.Clears() - clears, c.clears) << c.name;
        EXPECT_EQ(edits, c.edits) << c.name;
    }
}

TEST_F(POLSyntaxCommands, PastedTextIsColoured) {
    ed.clip.SetText("while ");
    Select(10, 0);
    ed.syn.Paste();
    EXPECT_EQ(ed.syn.Text(), "if alpha\r\nwhile beta");
    EXPECT_EQ(ed.rtb.ColorAt(10), ed.syn.vocab().RGB_RESERVED);
    // The six pasted characters went in at 10, and the caret ends behind them.
    EXPECT_EQ(ed.rtb.SelStart(), 16);
}

TEST_F(POLSyntaxCommands, SelectAllAndSetPosition) {
    ed.syn.SelectAll();
    EXPECT_EQ(ed.rtb.SelStart(), 0);
    EXPECT_EQ(ed.rtb.SelLength(), 14);
    EXPECT_EQ(ed.syn.SelText(), "if alpha\r\nbeta");
    ed.syn.SetPosition(4);
    EXPECT_EQ(ed.rtb.SelStart(), 4);
    EXPECT_EQ(ed.rtb.SelLength(), 0);
    // A position past the end is cut back to the length of the text.
    ed.syn.SetPosition(1000);
    EXPECT_EQ(ed.rtb.SelStart(), 14);
}

TEST_F(POLSyntaxCommands, RtfRoundTripAndCaretAtTheEnd) {
    const std::string rtf = ed.syn.GetRTFtext();
    ASSERT_TRUE(qm::LooksLikeRtf(rtf));
    const std::vector<Colour> colours = ed.rtb.Colours();

    Editor other;
    other.syn.SetEnabled(true);
    other.syn.SetRTFtext(rtf);
    EXPECT_EQ(other.syn.Text(), "if alpha\r\nbeta");
    EXPECT_EQ(other.rtb.Colours(), colours);
    // The RTF source is longer than the text it holds, so a caller who passes its size still gets
    // the caret at the end, 14.
    other.syn.SetPosition(std::int32_t(rtf.size()));
    EXPECT_EQ(other.rtb.SelStart(), 14);

    // Plain text loads as it is.
    other.syn.SetRTFtext("plain {text}");
    EXPECT_EQ(other.syn.Text(), "plain {text}");
}

TEST_F(POLSyntaxCommands, TextAndSelTextProperties) {
    Select(3, 5);
    EXPECT_EQ(ed.syn.SelText(), "alpha");
    ed.syn.SetSelText("if");
    EXPECT_EQ(ed.syn.Text(), "if if\r\nbeta");
    // The new text is two characters long and went in at 3, so the caret stands at 5, behind it.
    EXPECT_EQ(ed.rtb.SelStart(), 5);
    EXPECT_EQ(ed.rtb.ColorAt(3), ed.syn.vocab().RGB_RESERVED);
    ed.syn.SetText("new\r\ntext");
    EXPECT_EQ(ed.syn.Text(), "new\r\ntext");
    // Replacing the whole text puts the caret at the start; callers that want it elsewhere must
    // set it afterwards.
    EXPECT_EQ(ed.rtb.SelStart(), 0);
}

TEST(POLSyntaxIsLetter, OnlyAsciiLettersFirst) {
    struct Case {
        const char* s;
        bool letter;
    };
    // The first character alone decides, so "zed" passes and "9x" does not. The signs @, [, ` and
    // { are the direct neighbours of A to Z and a to z and catch a range that is off by one. The
    // byte E9 lies outside ASCII and is negative where char is signed.
    const Case cases[] = {{"", false},   {"a", true},   {"Z", true},     {"zed", true},
                          {"9x", false}, {"_x", false}, {"@", false},    {"[", false},
                          {"`", false},  {"{", false},  {"\xE9", false}, {" a", false}};
    for (const Case& c : cases)
        EXPECT_EQ(POLSyntax::IsLetter(c.s), c.letter) << '"' << c.s << '"';
}

// --- Code-editor conventions -----------------------------------------------

TEST(POLSyntaxConventions, TabAndShiftTabIndentTheSelectedLines) {
    struct Case {
        const char* name;
        const char* text;
        std::int32_t selStart, selLength;
        std::int16_t shift;
        const char* result; // nullptr: the key is left to the box
        std::int32_t selectedFrom, selectedLength;
    };
    const Case cases[] = {
        {"indent", "if a\r\n  b\r\n\r\nc", 1, 13, 0, "\tif a\r\n\t  b\r\n\r\n\tc", 0, 17},
        {"a selection ending at a line start leaves that line", "a\r\nb\r\nc", 0, 6, 0, "\ta\r\n\tb\r\nc", 0,
         6},
        {"within one line Tab is the box's", "if a\r\nb", 1, 2, 0, nullptr, 1, 2},
        {"no selection Tab is the box's", "if a\r\nb", 3, 0, 0, nullptr, 3, 0},
        {"unindent", "\tif\r\n     x\r\n  y\r\n\t\tz", 0, 21, 1, "if\r\n x\r\ny\r\n\tz", 0, 13},
        {"unindent the caret's line: the caret keeps its place", "a\r\n\t\tq", 5, 0, 1, "a\r\n\tq", 4, 0},
        {"unindent a caret inside the indent: to the line's start", "a\r\n    q", 4, 0, 1, "a\r\nq", 3, 0},
        {"unindent a selection on one line: it moves with its text", "\tfoo bar", 1, 3, 1, "foo bar", 0, 3},
        {"nothing to unindent", "a\r\nq", 1, 0, 1, "a\r\nq", 1, 0},
    };
    for (const Case& c : cases) {
        Editor ed;
        ed.Load(c.text);
        ed.rtb.SetSelStart(c.selStart);
        ed.rtb.SetSelLength(c.selLength);
        int edits = 0;
        const qm::Connection counting = ed.syn.Edited.Connect([&] { ++edits; });
        std::int16_t code = 9;
        std::int16_t shift = c.shift;
        ed.rtb.KeyDown.Raise(code, shift);
        EXPECT_EQ(code, c.result ? 0 : 9) << c.name;
        EXPECT_EQ(ed.rtb.Text(), c.result ? c.result : c.text) << c.name;
        EXPECT_EQ(ed.rtb.SelStart(), c.selectedFrom) << c.name;
        EXPECT_EQ(ed.rtb.SelLength(), c.selectedLength) << c.name;
        // One edit, so one undo step; none when nothing changes.
        EXPECT_EQ(edits, c.result && std::string(c.result) != c.text ? 1 : 0) << c.name;
    }
}

TEST(POLSyntaxConventions, IndentedLinesAreColouredAsTypedOnes) {
    // The last colouring ended at the end: the change's own range is the last line alone.
    Editor ed;
    ed.Load("x\r\nif a\r\nwhile b");
    ed.rtb.SetSelStart(3);
    // Selects from the second line to the end, so the untouched first line keeps its place.
    ed.rtb.SetSelLength(ed.rtb.TextLength() - 3);
    ed.syn.IndentLines();
    const std::string text = ed.rtb.Text();
    ASSERT_EQ(text, "x\r\n\tif a\r\n\twhile b");
    EXPECT_EQ(ed.rtb.ColorAt(Find(text, "if")), ed.syn.vocab().RGB_RESERVED);
    // The names beside the keywords are checked too, since the inserted tabs move the text and old
    // colours could end up on the wrong characters.
    EXPECT_EQ(ed.rtb.ColorAt(Find(text, " a") + 1), ed.syn.vocab().RGB_NORMAL);
    EXPECT_EQ(ed.rtb.ColorAt(Find(text, "while")), ed.syn.vocab().RGB_RESERVED);
    EXPECT_EQ(ed.rtb.ColorAt(Find(text, " b") + 1), ed.syn.vocab().RGB_NORMAL);
}

TEST(POLSyntaxConventions, EnterKeepsTheBlanksThatBeginTheLine) {
    struct Case {
        const char* text;
        std::int32_t caret;
        const char* result; // nullptr: Enter is left to the box
        std::int32_t caretAfter;
    };
    // In the first case the break and the three leading blanks follow position 7, which puts the
    // caret at 12. In the second, Enter at 3 splits the line, and the blank before x stays after
    // the copied tab, with the caret at 6. A line that begins without blanks has nothing to copy,
    // so the key is passed on.
    const Case cases[] = {
        {"\t  if x", 7, "\t  if x\r\n\t  ", 12},
        {"\tif x\r\nb", 3, "\tif\r\n\t x\r\nb", 6},
        {"\t\tab", 1, "\t\r\n\t\tab", 4}, // inside the indent: only what stands before the caret
        {"if x", 4, nullptr, 4},
        {"a\r\n", 3, nullptr, 3},
    };
    for (const Case& c : cases) {
        Editor ed;
        ed.Load(c.text);
        ed.rtb.SetSelStart(c.caret);
        // The character of the Enter key, handed over by reference; 0 afterwards means that the
        // control has put in the break itself.
        std::int16_t ascii = 13;
        ed.rtb.KeyPress.Raise(ascii);
        EXPECT_EQ(ascii, c.result ? 0 : 13) << c.text;
        // Raising the event does not run the box's own typing, so a key that is passed on leaves
        // the text as it was.
        EXPECT_EQ(ed.rtb.Text(), c.result ? c.result : c.text) << c.text;
        EXPECT_EQ(ed.rtb.SelStart(), c.caretAfter) << c.text;
    }
}

TEST(POLSyntaxConventions, GoToLineCountsLinesAsTheBoxDoesAndClamps) {
    Editor ed;
    ed.Load("ab\r\ncde\r\n\r\nf");
    EXPECT_EQ(ed.syn.LineCount(), 4);
    const struct {
        std::int32_t line, column, caret;
    } cases[] = {{1, 1, 0}, {2, 1, 4},  {3, 1, 9}, {4, 1, 11}, {5, 1, 11}, {1000, 1, 11},
                 {0, 1, 0}, {-3, 1, 0}, {2, 3, 6}, {2, 99, 7}, {1, 0, 0}};
    for (const auto& c : cases) {
        ed.syn.GoToLine(c.line, c.column);
        EXPECT_EQ(ed.rtb.SelStart(), c.caret) << c.line << ":" << c.column;
        EXPECT_EQ(ed.rtb.SelLength(), 0);
    }
    // A lone LF or CR is no line break to the box: "b\nc" is one line.
    ed.Load("a\r\nb\nc\r\nd");
    EXPECT_EQ(ed.syn.LineCount(), 3);
    ed.syn.GoToLine(3);
    EXPECT_EQ(ed.rtb.SelStart(), 8);
    ed.syn.SetPosition(6);
    EXPECT_EQ(ed.syn.CaretLine(), 2);
}

// A jump shows what stands around its line: off the screen it lands in the middle, on it the view stays.
TEST(POLSyntaxConventions, GoToLineOffTheScreenShowsTheLineInTheMiddle) {
    Editor ed;
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "line\r\n";
    ed.Load(text);
    ed.rtb.SetVisibleLines(20);
    ed.syn.GoToLine(301);
    EXPECT_EQ(ed.rtb.FirstVisibleLine(), 300 - 10);
    ed.syn.GoToLine(295); // on the screen: the view stays
    EXPECT_EQ(ed.rtb.FirstVisibleLine(), 290);
    ed.syn.GoToLine(3); // near the top: as far up as there is
    EXPECT_EQ(ed.rtb.FirstVisibleLine(), 0);
}

TEST(POLSyntaxConventions, CaretLineAndColumnCountTabsToTheNextStop) {
    struct Case {
        const char* text;
        std::int32_t caret;
        const char* shown;
    };
    // Tab stops lie four columns apart and columns count from 1. After "a" and a tab the caret is
    // in column 5; after "abcd" it already stands in column 5, so the tab takes it to 9. In the
    // text of four lines, caret 10 stands behind "la", in column 3.
    const Case cases[] = {
        {"", 0, "Ln 1, Col 1"},          {"ab\r\n\tx", 5, "Ln 2, Col 5"},
        {"ab\r\n\tx", 6, "Ln 2, Col 6"}, {"a\tb", 2, "Ln 1, Col 5"},
        {"abcd\tb", 5, "Ln 1, Col 9"},   {"a\r\nb\r\n\r\nlast", 10, "Ln 4, Col 3"},
        {"a\rb", 3, "Ln 1, Col 4"}, // a lone CR is a character of its line
    };
    for (const Case& c : cases) {
        Editor ed;
        ed.Load(c.text);
        ed.rtb.SetSelStart(c.caret);
        EXPECT_EQ(ed.syn.CaretPositionText(), c.shown) << c.text << " at " << c.caret;
    }
}
