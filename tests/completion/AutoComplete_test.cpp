// The word-completion popup on headless windows: the word found, the entries offered, the place, the keys.
#include "CompletionFixture.h"

#include <gtest/gtest.h>

using qm::AutoComplete;
using qm::HeadlessTextBox;
using qm::test::HeadlessAutoComplete;
using Names = std::vector<std::string>;

namespace {

// CreateNpc stands before CreateItem on purpose: the offered list has them the other way round, so
// a missing sort shows.
const Names kCatalogue = {"CreateNpc", "CreateItem", "Print"};

// One text and caret with everything CheckWord leaves behind. The entries are compared only when
// result is true.
struct WordCase {
    const char* name;
    std::string text;
    std::int32_t caret; // -1: at the end
    bool result;
    std::int32_t wordStart, wordLength; // -1: left as they were
    Names entries;                      // when result is true
};

class AutoCompleteWords : public testing::TestWithParam<WordCase> {};

// Each case starts from a fresh popup, so whatever is in the list or the word afterwards comes
// from this one call.
TEST_P(AutoCompleteWords, FindsTheWordAtTheCaretAndOffersItsCandidates) {
    const WordCase& c = GetParam();
    HeadlessAutoComplete ac;
    HeadlessTextBox box;
    box.SetText(c.text);
    box.SetSelStart(c.caret < 0 ? box.TextLength() : c.caret);
    // No real start or length is -7, so a field that still holds it was not written. Zero would
    // not do, because a word at the start of the text has WordStart 0.
    ac.popup.WordStart = -7;
    ac.popup.WordLength = -7;

    EXPECT_EQ(ac.popup.CheckWord(box, kCatalogue), c.result);
    EXPECT_EQ(ac.popup.WordStart, c.wordStart < 0 ? -7 : c.wordStart);
    EXPECT_EQ(ac.popup.WordLength, c.wordLength < 0 ? -7 : c.wordLength);
    if (c.result) {
        EXPECT_EQ(ac.list.Items(), c.entries);
    }
    // This holds for refused words too: the popup's own entries and the list's items must agree
    // whatever CheckWord returned.
    EXPECT_EQ(ac.popup.Entries(), ac.list.Items());
    EXPECT_EQ(box.Text(), c.text); // reads, never writes
}

// In "x := Cre" the caret at 8 walks back to the C at 5, giving start 5 and length 3, which is
// more than the default minimum of 2. A text under three characters, a caret at 0, a letter after
// the caret or none before it stops the call before the word is stored. A short word, a lower-case
// first letter or a lack of candidates stops it later, so start and length are already set: "x :=
// Cr" leaves 5 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoCompleteWords,
    testing::Values(
        WordCase{"CreAtLineEnd", "x := Cre", -1, true, 5, 3, {"CreateItem", "CreateNpc"}},
        WordCase{"CreBeforeABreak", "x := Cre\r\nPrint", 8, true, 5, 3, {"CreateItem", "CreateNpc"}},
        WordCase{"CreBeforeABracket", "x := Cre(1)", 8, true, 5, 3, {"CreateItem", "CreateNpc"}},
        WordCase{"TwoLettersAreTooFew", "x := Cr", -1, false, 5, 2, {}},
        WordCase{"LowerCaseFirstLetter", "x := cre", -1, false, 5, 3, {}},
        WordCase{"LetterAfterTheCaret", "x := CreX", 8, false, -1, -1, {}},
        WordCase{"UnderscoreEndsTheWord", "a_Cre", -1, true, 2, 3, {"CreateItem", "CreateNpc"}},
        WordCase{"DigitEndsTheWord", "9Cre", -1, true, 1, 3, {"CreateItem", "CreateNpc"}},
        WordCase{"WordAtTheStartOfTheText", "Cre", -1, true, 0, 3, {"CreateItem", "CreateNpc"}},
        WordCase{"WordAtTheStartBeforeMore", "Cre := 1", 3, true, 0, 3, {"CreateItem", "CreateNpc"}},
        WordCase{"TwoCharacterText", "Cr", -1, false, -1, -1, {}},
        WordCase{"CaretAtZero", "Cre", 0, false, -1, -1, {}},
        WordCase{"NoLetterBeforeTheCaret", "Cre ", -1, false, -1, -1, {}},
        WordCase{"NoCandidate", "x := Zed", -1, false, 5, 3, {}},
        WordCase{"WordEqualToAName", "x := CreateItem", -1, false, 5, 10, {}},
        WordCase{"LongWordWalksBackOverManyReads", "1" + std::string(300, 'C'), -1, false, 1, 300, {}}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// One word against its own name list. An empty offered list also means that CheckWord must return
// false.
struct EntryCase {
    const char* name;
    std::string word;
    Names names;
    Names offered;
};

class AutoCompleteEntries : public testing::TestWithParam<EntryCase> {};

// The word is put behind "x := " so that the text is long enough and the word has a clear left
// end; only the choice and order of the names varies.
TEST_P(AutoCompleteEntries, OffersWhatStartsWithTheWordSortedIgnoringCase) {
    const EntryCase& c = GetParam();
    HeadlessAutoComplete ac;
    HeadlessTextBox box;
    box.SetText("x := " + c.word);
    box.SetSelStart(box.TextLength());
    EXPECT_EQ(ac.popup.CheckWord(box, c.names), !c.offered.empty());
    EXPECT_EQ(ac.list.Items(), c.offered);
}

// A name is matched by its trimmed text, but its untrimmed length is compared with the word's.
// "Cre " trims to the word itself yet has length 4 against 3, so it is offered, while "  Cr" is
// also 4 long but trims to "Cr" and does not match. In the sorting case a comparison that minds
// case would put "CreateItem2" before "Createitem", since capitals come first in ASCII.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoCompleteEntries,
    testing::Values(
        EntryCase{
            "EqualNameNotOfferedLongerOneIs", "CreateItem", {"CreateItem", "CreateItems"}, {"CreateItems"}},
        EntryCase{"LeadingSpacesMatchTrimmedAndStay",
                  "Cre",
                  {"  CreateItem", "CreateNpc"},
                  {"  CreateItem", "CreateNpc"}},
        // The untrimmed length is what differs from the word's: offered.
        EntryCase{"TrailingSpaceMakesItLonger", "Cre", {"Cre ", "Cre"}, {"Cre "}},
        EntryCase{"TrimmedTooShort", "Cre", {"  Cr", "Cr"}, {}},
        EntryCase{
            "DuplicatesKept", "Cre", {"CreateItem", "Print", "CreateItem"}, {"CreateItem", "CreateItem"}},
        EntryCase{"CaseOfTheWordCounts", "Cre", {"createItem", "CREATE", "CreateNpc"}, {"CreateNpc"}},
        EntryCase{"SortedIgnoringCase",
                  "Cre",
                  {"CreateNpc", "Createitem", "CreateItem2", "Crea"},
                  {"Crea", "Createitem", "CreateItem2", "CreateNpc"}},
        EntryCase{"EqualIgnoringCaseKeepTheirOrder",
                  "Cre",
                  {"CreateITEM", "Createitem"},
                  {"CreateITEM", "Createitem"}},
        EntryCase{"EmptyEntriesNeverMatch", "Cre", {"", " ", "CreateNpc"}, {"CreateNpc"}}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// One popup is kept through all the calls, because the point is what each kind of refusal leaves
// over from the call before.
TEST(AutoComplete, EarlyReturnsLeaveWhatTheyHaveNotReached) {
    HeadlessAutoComplete ac;
    HeadlessTextBox box;
    // "Cre" occupies 5 to 7 and "cr" 13 to 14, so carets at 8, 9 and 15 give a good word, a space
    // before the caret, and a word of two letters.
    box.SetText("x := Cre and cr");
    box.SetSelStart(8);
    ASSERT_TRUE(ac.popup.CheckWord(box, kCatalogue));
    const Names before = ac.list.Items();

    // Step 2: no letter before the caret; the word and the list stay.
    box.SetSelStart(9);
    EXPECT_FALSE(ac.popup.CheckWord(box, kCatalogue));
    EXPECT_EQ(ac.popup.WordStart, 5);
    EXPECT_EQ(ac.popup.WordLength, 3);
    EXPECT_EQ(ac.list.Items(), before);

    // Step 5: a word too short; the word is the new one, the list stays.
    box.SetSelStart(15);
    EXPECT_FALSE(ac.popup.CheckWord(box, kCatalogue));
    EXPECT_EQ(ac.popup.WordStart, 13);
    EXPECT_EQ(ac.popup.WordLength, 2);
    EXPECT_EQ(ac.list.Items(), before);

    // No candidate: the list is emptied.
    box.SetText("x := Zed");
    box.SetSelStart(8);
    EXPECT_FALSE(ac.popup.CheckWord(box, kCatalogue));
    EXPECT_TRUE(ac.list.Items().empty());
}

// The caret at 100003 is right behind "Cre", with spaces on both sides ending the word. A zero
// count shows that the cost of a key does not grow with the size of the script.
TEST(AutoComplete, ReadsAroundTheCaretWithoutCopyingTheText) {
    HeadlessAutoComplete ac;
    qm::test::ProbeTextBox box;
    box.SetText(std::string(100000, ' ') + "Cre" + std::string(100000, ' '));
    box.SetSelStart(100003);
    EXPECT_TRUE(ac.popup.CheckWord(box, kCatalogue));
    EXPECT_EQ(box.textReads, 0);
}

TEST(AutoComplete, StartsHiddenAtItsDesignSizeWithTheDefaults) {
    HeadlessAutoComplete ac;
    EXPECT_FALSE(ac.frame.Visible());
    EXPECT_EQ(ac.frame.Width(), 3135);
    EXPECT_EQ(ac.frame.Height(), 1095);
    // The minimum is exclusive: with 2, a word needs three letters before anything is offered.
    EXPECT_EQ(ac.popup.MinLetters(), 2);
    EXPECT_EQ(ac.popup.CursorPosition(), 0);
    EXPECT_TRUE(ac.list.Items().empty());
}

// With a minimum of 1 the two letters "Cr" are enough, and with 3 the four letters of "Crea" are.
// The change takes effect at the next CheckWord without a new popup.
TEST(AutoComplete, MinLettersDecidesHowLongAWordMustBe) {
    HeadlessAutoComplete ac;
    HeadlessTextBox box;
    box.SetText("x := Cr");
    box.SetSelStart(7);
    ac.popup.SetMinLetters(1);
    EXPECT_TRUE(ac.popup.CheckWord(box, kCatalogue));
    ac.popup.SetMinLetters(3);
    box.SetText("x := Crea");
    box.SetSelStart(9);
    EXPECT_TRUE(ac.popup.CheckWord(box, kCatalogue));
    box.SetSelStart(8);
    EXPECT_FALSE(ac.popup.CheckWord(box, kCatalogue)); // "Cre": 3 is not more than 3
}

// Only the first character counts, so "Zed" is a capital and " A" is no letter. The characters @,
// [, ` and { sit just outside A to Z and a to z in ASCII and catch a range that is one too wide;
// \xC1 checks that a byte above 127 is not taken for a letter.
TEST(AutoComplete, LetterTests) {
    struct {
        const char* c;
        bool letter, capital;
    } cases[] = {{"", false, false},  {"a", true, false},  {"z", true, false},  {"A", true, true},
                 {"Zed", true, true}, {"_", false, false}, {"9", false, false}, {"@", false, false},
                 {"[", false, false}, {"`", false, false}, {"{", false, false}, {"\xC1", false, false},
                 {"aB", true, false}, {" A", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(AutoComplete::IsLetter(c.c), c.letter) << '"' << c.c << '"';
        EXPECT_EQ(AutoComplete::IsCLetter(c.c), c.capital) << '"' << c.c << '"';
    }
}

TEST(AutoComplete, ListSetFocusAndListClear) {
    HeadlessAutoComplete ac;
    HeadlessTextBox box;
    box.SetText("x := Cre");
    box.SetSelStart(8);
    ASSERT_TRUE(ac.popup.CheckWord(box, kCatalogue));
    // Filling the list selects nothing. ListSetFocus selects the first entry, so Enter has
    // something to choose as soon as the list has the focus.
    EXPECT_EQ(ac.list.ListIndex(), -1);
    ac.popup.ListSetFocus();
    EXPECT_TRUE(ac.list.HasFocus());
    EXPECT_EQ(ac.list.ListIndex(), 0);
    ac.popup.ListClear();
    EXPECT_TRUE(ac.list.Items().empty());
    // Entries is checked as well as the list, because both views must be emptied together.
    EXPECT_TRUE(ac.popup.Entries().empty());
}

// Enter in the list reports the choice first and the key second, so a listener to the key can rely
// on the word having been handed over already.
TEST(AutoComplete, EnterRaisesSelectedWordThenKeyPressInList) {
    HeadlessAutoComplete ac;
    HeadlessTextBox box;
    box.SetText("12345678; Cre");
    box.SetSelStart(13);
    ASSERT_TRUE(ac.popup.CheckWord(box, kCatalogue));
    ASSERT_EQ(ac.popup.WordStart, 10);
    ac.popup.ListSetFocus();
    ac.list.SetListIndex(1); // the user moved down to CreateNpc

    // Both events write to one vector, which makes their order visible as well as their arguments.
    std::vector<std::string> raised;
    // The returned connection has to be kept in a variable: it disconnects when destroyed, and the
    // listener would then never run.
    auto selected = ac.popup.SelectedWord.Connect([&](std::string& word, std::int32_t& start,
                                                      std::int32_t& length) {
        raised.push_back("SelectedWord " + word + " " + std::to_string(start) + " " + std::to_string(length));
    });
    auto pressed = ac.popup.KeyPressInList.Connect(
        [&](std::int16_t& key) { raised.push_back("KeyPressInList " + std::to_string(key)); });

    ac.popup.ListKeyPress(13);
    // The word begins at 10, behind "12345678; ". The length reported is 4, one more than the
    // three letters of "Cre", so a listener must not take it for WordLength.
    EXPECT_EQ(raised, (Names{"SelectedWord CreateNpc 10 4", "KeyPressInList 13"}));

    raised.clear();
    // CreateNpc is still selected here, yet space and a letter raise only the key event: the
    // choice belongs to Enter alone.
    ac.popup.ListKeyPress(32);
    ac.popup.ListKeyPress('a');
    EXPECT_EQ(raised, (Names{"KeyPressInList 32", "KeyPressInList 97"}));

    // Nothing selected: no choice to report, the key still is.
    raised.clear();
    ac.list.SetListIndex(-1);
    ac.popup.ListKeyPress(13);
    EXPECT_EQ(raised, (Names{"KeyPressInList 13"}));
}

// The caret is in pixels inside the box, while left and top are in twips in the box's own
// coordinates. The scale is the number of twips per pixel.
struct PlaceCase {
    const char* name;
    qm::PixelPoint caret;
    double scale;
    std::int32_t left, top;
};

class AutoCompletePlace : public testing::TestWithParam<PlaceCase> {};

// The box at 630, 120, 5010 twips wide (right edge 5640); the popup 3135 wide.
TEST_P(AutoCompletePlace, UnderTheCaretInsideTheRightEdge) {
    const PlaceCase& c = GetParam();
    HeadlessAutoComplete ac;
    // The scale is set before the place is asked for, since the caret's pixels are converted with
    // it.
    ac.frame.SetScale(c.scale, c.scale);
    HeadlessTextBox box;
    box.SetLeft(630);
    box.SetTop(120);
    box.SetWidth(5010);
    box.SetHeight(3000);
    box.SetCaretPos(c.caret);
    const auto at = ac.popup.LoadPosition(box);
    EXPECT_EQ(at[0], c.left);
    EXPECT_EQ(at[1], c.top);
}

// Left is 630 plus the caret's x times the scale; top is 120 plus y times the scale plus 300 for
// the line. At x 126 the left would be 2520 and the right edge 5655, past 5640, so it moves back
// to 2505. At y 100 the popup ends at 1920 + 1095 = 3015, inside 3120. At y 180 it would end at
// 4215, so it goes above the line at 2820 - 1095 = 1725.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoCompletePlace,
    testing::Values(PlaceCase{"At96Dpi", {10, 32}, 15, 630 + 150, 120 + 480 + 300},
                    PlaceCase{"TopLeft", {0, 0}, 15, 630, 420},
                    // 2505 + 3135 is the right edge exactly: it stays; a pixel more is moved back.
                    PlaceCase{"RightEdgeMet", {125, 0}, 15, 2505, 420},
                    PlaceCase{"OnePixelPastTheRightEdge", {126, 0}, 15, 2505, 420},
                    PlaceCase{"FarPastTheRightEdge", {300, 0}, 15, 2505, 420},
                    // Half twips go to the even neighbour: 12.5 -> 12, 37.5 -> 38.
                    PlaceCase{"TiesToEven", {1, 3}, 12.5, 642, 120 + 38 + 300},
                    // The box ends at 3120: a list that would pass it stands above the caret's line.
                    PlaceCase{"RoomBelowStaysBelow", {0, 100}, 15, 630, 120 + 1500 + 300},
                    PlaceCase{"AtTheBottomAbove", {0, 180}, 15, 630, 120 + 2700 - 1095}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

} // namespace
