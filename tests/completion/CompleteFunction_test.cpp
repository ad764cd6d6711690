// The function-argument tip on headless windows: the names found, the caption and size, the place.
#include "CompletionFixture.h"

#include <gtest/gtest.h>

using qm::CompleteFunction;
using qm::HeadlessTextBox;
using qm::HeadlessTipLabel;
using qm::TipCheck;
using qm::test::HeadlessCompleteFunction;
using Names = std::vector<std::string>;

namespace {

// The spaces around Print show that names are trimmed before comparing. CreateItem is listed twice
// with different signatures, and the first one must win.
const Names kNames = {"CreateItem", " Print ", "Ab", "CreateItem"};
// Signatures pair with kNames by index, so the two lists must keep the same order.
const Names kInfos = {"CreateItem(x, y, objtype)", "Print(text)", "Ab()", "CreateItem(second)"};
const std::string kHyphens(52, '-');

// The caption is checked on failures too; there it must still be the hyphens that a new tip starts
// with.
struct NameCase {
    const char* name;
    std::string text;
    std::int32_t caret; // -1: at the end
    TipCheck result;
    std::string caption;
    std::int32_t wordStart, wordLength; // -1: left as they were
};

class CompleteFunctionNames : public testing::TestWithParam<NameCase> {};

TEST_P(CompleteFunctionNames, FindsTheNameBeforeTheCaretAndShowsItsSignature) {
    const NameCase& c = GetParam();
    HeadlessCompleteFunction cf;
    HeadlessTextBox box;
    box.SetText(c.text);
    box.SetSelStart(c.caret < 0 ? box.TextLength() : c.caret);
    // As -7 is no possible position or length, finding it afterwards proves that the call returned
    // before storing a word.
    cf.tip.WordStart = -7;
    cf.tip.WordLength = -7;

    EXPECT_EQ(cf.tip.CheckWord(box, kNames, kInfos), c.result);
    EXPECT_EQ(cf.tip.Caption(), c.caption);
    // The frame has to follow the label after every call, whether the caption changed or not, or
    // the signature would be cut off or leave a gap.
    EXPECT_EQ(cf.frame.Width(), cf.label.Width());
    EXPECT_EQ(cf.frame.Height(), cf.label.Height());
    EXPECT_EQ(cf.tip.WordStart, c.wordStart < 0 ? -7 : c.wordStart);
    EXPECT_EQ(cf.tip.WordLength, c.wordLength < 0 ? -7 : c.wordLength);
}

// The whole name must match, ignoring case, so "Create" finds nothing although it begins
// CreateItem. A semicolon is added to the signature shown. "Ab" alone is refused because the text
// has only two characters, while "x Ab" finds the same name at 2. An unknown name still stores its
// word, as "x := Move" does with 5 and 4; a caret at 0 or behind a space stores nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteFunctionNames,
    testing::Values(
        NameCase{"KnownName", "x := CreateItem", -1, TipCheck::Found, "CreateItem(x, y, objtype);", 5, 10},
        NameCase{"CaseIgnored", "x := createitem", -1, TipCheck::Found, "CreateItem(x, y, objtype);", 5, 10},
        NameCase{"DotEndsTheName", "obj.Print", -1, TipCheck::Found, "Print(text);", 4, 5},
        NameCase{"DigitEndsTheName", "9Print", -1, TipCheck::Found, "Print(text);", 1, 5},
        NameCase{"NameAtTheStartOfTheText", "Print", -1, TipCheck::Found, "Print(text);", 0, 5},
        NameCase{"LetterAfterTheCaretIgnored", "x PrintX", 7, TipCheck::Found, "Print(text);", 2, 5},
        NameCase{"TwoCharacterTextNever", "Ab", -1, TipCheck::NoMatch, kHyphens, -1, -1},
        NameCase{"ShortNameInALongerText", "x Ab", -1, TipCheck::Found, "Ab();", 2, 2},
        NameCase{"UnknownName", "x := Move", -1, TipCheck::NoMatch, kHyphens, 5, 4},
        NameCase{"NoCapitalRuleNoMinimum", "1 ab", -1, TipCheck::Found, "Ab();", 2, 2},
        NameCase{"PartOfANameIsNotTheName", "x := Create", -1, TipCheck::NoMatch, kHyphens, 5, 6},
        NameCase{"NoLetterBeforeTheCaret", "Print ", -1, TipCheck::NoMatch, kHyphens, -1, -1},
        NameCase{"CaretAtZero", "Print", 0, TipCheck::NoMatch, kHyphens, -1, -1}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(CompleteFunction, StartsWithFiftyTwoHyphensAndItsSize) {
    HeadlessCompleteFunction cf;
    EXPECT_EQ(std::string(CompleteFunction::InitialCaption), kHyphens);
    EXPECT_EQ(cf.tip.Caption(), kHyphens);
    // The width grows by a fixed amount per character plus a border on each side, which lets the
    // placement test work out exact positions.
    EXPECT_EQ(cf.frame.Width(), 52 * HeadlessTipLabel::CharWidth + 2 * HeadlessTipLabel::Border);
    EXPECT_EQ(cf.frame.Height(), cf.label.Height());
    EXPECT_FALSE(cf.frame.Visible());
}

// The result is the only sign of a failed look-up: the caption and size still belong to the
// previous function, so a caller has to test for Found before showing the tip.
TEST(CompleteFunction, AFailedLookUpLeavesTheLastCaptionAndSize) {
    HeadlessCompleteFunction cf;
    HeadlessTextBox box;
    box.SetText("x := Print");
    box.SetSelStart(10);
    ASSERT_EQ(cf.tip.CheckWord(box, kNames, kInfos), TipCheck::Found);
    const std::int32_t width = cf.frame.Width();
    box.SetText("x := Move");
    box.SetSelStart(9);
    EXPECT_EQ(cf.tip.CheckWord(box, kNames, kInfos), TipCheck::NoMatch);
    EXPECT_EQ(cf.tip.Caption(), "Print(text);");
    EXPECT_EQ(cf.frame.Width(), width);
}

TEST(CompleteFunction, AMatchWithoutASignatureIsACallerErrorThatChangesNothing) {
    HeadlessCompleteFunction cf;
    HeadlessTextBox box;
    box.SetText("x := Print");
    box.SetSelStart(10);
    // Print is found at index 1, but the signature list ends at index 0. This gets a result of its
    // own, apart from NoMatch, and the index is not used to read past the end.
    EXPECT_EQ(cf.tip.CheckWord(box, {"Move", "Print"}, {"Move(x)"}), TipCheck::NoSignature);
    EXPECT_EQ(cf.tip.Caption(), kHyphens);
    EXPECT_EQ(cf.frame.Width(), cf.label.Width());
    // Names before the missing signature still work.
    box.SetText("x := Move");
    box.SetSelStart(9);
    // Move is at index 0, which has a signature, so the shorter list does no harm to it.
    EXPECT_EQ(cf.tip.CheckWord(box, {"Move", "Print"}, {"Move(x)"}), TipCheck::Found);
    EXPECT_EQ(cf.tip.Caption(), "Move(x);");
}

// The caret stands right behind "Print", and the line breaks on both sides end the name. Only the
// characters near the caret may be read, however long the script is.
TEST(CompleteFunction, ReadsAroundTheCaretWithoutCopyingTheText) {
    HeadlessCompleteFunction cf;
    qm::test::ProbeTextBox box;
    box.SetText(std::string(100000, '\n') + "Print" + std::string(100000, '\n'));
    box.SetSelStart(100005);
    EXPECT_EQ(cf.tip.CheckWord(box, kNames, kInfos), TipCheck::Found);
    EXPECT_EQ(box.textReads, 0);
}

// The test looks at the first character alone: "Q(" passes and "_x" does not. An empty string, as
// may be read at an end of the text, counts as no letter.
TEST(CompleteFunction, LetterTest) {
    EXPECT_FALSE(CompleteFunction::IsLetter(""));
    EXPECT_TRUE(CompleteFunction::IsLetter("p"));
    EXPECT_TRUE(CompleteFunction::IsLetter("Q("));
    EXPECT_FALSE(CompleteFunction::IsLetter("_x"));
    EXPECT_FALSE(CompleteFunction::IsLetter("1"));
}

// One tip is placed again and again with captions of different widths, so a width remembered from
// an earlier caption would give a wrong left.
TEST(CompleteFunction, TheRightEdgeRuleUsesTheNewTipsWidth) {
    HeadlessCompleteFunction cf;
    HeadlessTextBox box;
    box.SetLeft(630);
    box.SetTop(0);
    box.SetWidth(6000); // right edge 6630
    box.SetHeight(3000);
    box.SetText("x := Print");
    box.SetSelStart(10);
    box.SetCaretPos({100, 16}); // 1500, 240 twips into the box

    // The hyphens are 4710 twips wide: 2130 + 4710 passes 6630.
    auto at = cf.tip.LoadPosition(box);
    // The unmoved right edge would be 630 + 1500 + 4710 = 6840, so the left moves from 2130 to
    // 1920.
    EXPECT_EQ(at[0], 6630 - 4710);
    // The short tip fits where the caret is.
    ASSERT_EQ(cf.tip.CheckWord(box, kNames, kInfos), TipCheck::Found);
    at = cf.tip.LoadPosition(box);
    EXPECT_EQ(at[0], 630 + 1500);
    // The caret's 240 twips plus 300 for its line put the tip just below the text being typed.
    EXPECT_EQ(at[1], 0 + 240 + 300);

    // A long signature is moved left until its right edge meets the box's.
    const Names longInfo = {std::string(50, 'S')};
    ASSERT_EQ(cf.tip.CheckWord(box, {"Print"}, longInfo), TipCheck::Found);
    at = cf.tip.LoadPosition(box);
    EXPECT_EQ(at[0], 6630 - cf.frame.Width());
    // 51 characters, not 50, because the added semicolon is measured too.
    EXPECT_EQ(cf.frame.Width(), 51 * HeadlessTipLabel::CharWidth + 2 * HeadlessTipLabel::Border);

    // Wider than the whole box: moved left only as far as the box's left
    // edge, so the name and the first arguments stay in view.
    ASSERT_EQ(cf.tip.CheckWord(box, {"Print"}, {std::string(80, 'S')}), TipCheck::Found);
    // This guards the case itself: unless the tip is wider than the box, the limit at the left
    // edge would not be reached.
    ASSERT_GT(cf.frame.Width(), 6000);
    at = cf.tip.LoadPosition(box);
    EXPECT_EQ(at[0], 630);

    // On the last line in view the tip stands above the caret's line.
    box.SetCaretPos({100, 190}); // 2850 twips: 3150 + the tip would pass 3000
    at = cf.tip.LoadPosition(box);
    // Above the line the tip's own height is taken off the caret's 2850, without the 300 for the
    // line, so its bottom edge meets the top of the caret's line.
    EXPECT_EQ(at[1], 2850 - cf.frame.Height());
}

} // namespace
