// The rich text box contract as one table of cases, run on every implementation of RichTextBox.
#pragma once

#include "editor/RichTextBox.h"
#include "editor/Rtf.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Include once per test program and instantiate, e.g.
//   INSTANTIATE_TEST_SUITE_P(Headless, RichTextBoxContract,
//                            testing::Values(qm::contract::BoxMaker{"Headless", [] { return ...; }}));
namespace qm::contract {

struct BoxMaker {
    const char* name;
    std::function<std::unique_ptr<RichTextBox>()> make;
};
inline void PrintTo(const BoxMaker& m, std::ostream* os) {
    *os << m.name;
}

constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);
constexpr Colour Green = RGB(0, 128, 0);

// Every byte once, in order and backwards, with line breaks and lone CR and LF
// in every neighbourhood: "\r\r\n" (a lone CR, then a break), "\n\r", a break
// followed by a lone LF, a lone CR at the very end and a lone LF at the start.
inline std::string AllBytes() {
    std::string s = "\n";
    for (int b = 0; b < 256; ++b)
        s += char(b);
    s += "\r\n";
    for (int b = 255; b >= 0; --b)
        s += char(b);
    s += "\r\r\n\n\r\r\n\n\r";
    return s;
}

class RichTextBoxContract : public testing::TestWithParam<BoxMaker> {
protected:
    void SetUp() override {
        box = GetParam().make();
        changeConnection = box->Change.Connect([this] { ++changes; });
    }
    void Load(std::string_view text) {
        box->SetText(text);
        changes = 0;
    }
    void Select(std::int32_t start, std::int32_t length) {
        box->SetSelStart(start);
        box->SetSelLength(length);
    }
    void Paint(std::int32_t start, std::int32_t length, Colour c) {
        Select(start, length);
        box->SetSelColor(c);
    }

    std::unique_ptr<RichTextBox> box;
    int changes = 0;
    Connection changeConnection;
};

// ---- selection ----

struct SelectionCase {
    const char* text;
    std::int32_t start, length;       // as set
    std::int32_t selStart, selLength; // as read back
    const char* selText;
};

inline const SelectionCase kSelectionCases[] = {
    {"ab\r\ncd", 4, 2, 4, 2, "cd"},
    {"ab\r\ncd", 2, 2, 2, 2, "\r\n"}, // a break is two characters
    {"ab\r\ncd", 3, 0, 3, 0, ""},     // between CR and LF: kept as set
    {"ab\r\ncd", 3, 2, 3, 2, "\nc"},
    {"ab\r\ncd", 1, 2, 1, 2, "b\r"},     // a selection may end inside a break
    {"ab\r\ncd", 99, 0, 6, 0, ""},       // past the end: at the end
    {"ab\r\ncd", -5, 1, 0, 1, "a"},      // below 0: at 0
    {"ab\r\ncd", 2, 99, 2, 4, "\r\ncd"}, // the length is clamped to the text
    {"ab\r\ncd", 5, -3, 5, 0, ""},
    {"", 5, 5, 0, 0, ""},
    {"x\r\n", 3, 0, 3, 0, ""},    // the empty line after a final break
    {"\r\r\n", 2, 1, 2, 1, "\n"}, // a lone CR, then a break
    {"\r\r\n", 0, 3, 0, 3, "\r\r\n"},
    {"a\rb", 2, 1, 2, 1, "b"},  // a lone CR is an ordinary character
    {"a\nb", 1, 1, 1, 1, "\n"}, // and so is a lone LF
    {"\n\r\n", 1, 2, 1, 2, "\r\n"},
};

TEST_P(RichTextBoxContract, SelectionPositionsCountALineBreakAsTwo) {
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(testing::Message() << "text \"" << testing::PrintToString(std::string(c.text))
                                        << "\" start " << c.start << " length " << c.length);
        Load(c.text);
        Select(c.start, c.length);
        EXPECT_EQ(box->SelStart(), c.selStart);
        EXPECT_EQ(box->SelLength(), c.selLength);
        EXPECT_EQ(box->SelText(), c.selText);
        EXPECT_EQ(box->TextRange(c.selStart, c.selLength), c.selText);
        EXPECT_EQ(changes, 0) << "selecting is no change of the text";
    }
}

TEST_P(RichTextBoxContract, SettingSelStartEmptiesTheSelection) {
    Load("hello world");
    Select(2, 5);
    box->SetSelStart(3);
    EXPECT_EQ(box->SelStart(), 3);
    EXPECT_EQ(box->SelLength(), 0);
}

// ---- lines ----

struct LineCase {
    const char* text;
    std::int32_t lineCount;
    std::int32_t pos, lineStart, lineEnd, lineIndex;
};

inline const LineCase kLineCases[] = {
    {"", 1, 0, 0, 0, 0},
    {"", 1, 5, 0, 0, 0},
    {"abc", 1, 2, 0, 3, 0},
    {"ab\r\ncd", 2, 0, 0, 2, 0},
    {"ab\r\ncd", 2, 2, 0, 2, 0},
    {"ab\r\ncd", 2, 3, 0, 2, 0}, // between CR and LF: the line the break ends
    {"ab\r\ncd", 2, 4, 4, 6, 1},
    {"ab\r\ncd", 2, 6, 4, 6, 1},
    {"ab\r\ncd", 2, 99, 4, 6, 1}, // clamped to the text
    {"ab\r\ncd", 2, -1, 0, 2, 0},
    {"ab\r\n", 2, 4, 4, 4, 1}, // a final break opens an empty last line
    {"ab\r\n", 2, 1, 0, 2, 0},
    {"\r\n\r\n", 3, 1, 0, 0, 0},
    {"\r\n\r\n", 3, 2, 2, 2, 1},
    {"\r\n\r\n", 3, 4, 4, 4, 2},
    {"a\rb\nc", 1, 4, 0, 5, 0}, // lone CR and LF break no line
    {"\r\r\n", 2, 1, 0, 1, 0},
    {"\r\r\n", 2, 3, 3, 3, 1},
    {"one\r\ntwo\r\nthree", 3, 7, 5, 8, 1},
};

TEST_P(RichTextBoxContract, LineQueries) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(testing::Message()
                     << "text \"" << testing::PrintToString(std::string(c.text)) << "\" pos " << c.pos);
        Load(c.text);
        EXPECT_EQ(box->LineCount(), c.lineCount);
        EXPECT_EQ(box->LineStartOf(c.pos), c.lineStart);
        EXPECT_EQ(box->LineEndOf(c.pos), c.lineEnd);
        EXPECT_EQ(box->LineIndexOf(c.pos), c.lineIndex);
        EXPECT_EQ(box->TextLength(), std::int32_t(std::string(c.text).size()));
    }
}

TEST_P(RichTextBoxContract, TextRangeIsClampedToTheText) {
    Load("ab\r\ncd");
    EXPECT_EQ(box->TextRange(-2, 3), "ab\r");
    EXPECT_EQ(box->TextRange(3, 100), "\ncd");
    EXPECT_EQ(box->TextRange(6, 1), "");
    EXPECT_EQ(box->TextRange(2, -1), "");
}

// ---- editing ----

struct EditCase {
    const char* text;
    std::int32_t start, length;
    const char* insert;
    const char* result;
    std::int32_t caret; // SelStart after the edit
    std::int32_t lineCount;
};

inline const EditCase kEditCases[] = {
    {"hello world", 6, 5, "there", "hello there", 11, 1},
    {"hello world", 5, 0, "\r\nX", "hello\r\nX world", 8, 2},
    {"hello world", 0, 11, "", "", 0, 1},
    {"ab\r\ncd", 2, 2, "", "abcd", 2, 1}, // deleting a break joins the lines
    {"ab\r\ncd", 4, 0, "x\r\n", "ab\r\nx\r\ncd", 7, 3},
    {"abc", 3, 0, "\r\n", "abc\r\n", 5, 2},
    // Inside a break: its CR and LF are left lone.
    {"ab\r\ncd", 3, 0, "X", "ab\rX\ncd", 4, 1},
    {"ab\r\ncd", 2, 1, "", "ab\ncd", 2, 1},
    {"ab\r\ncd", 3, 1, "", "ab\rcd", 3, 1},
    {"ab\r\ncd\r\nef", 3, 4, "Y", "ab\rY\nef", 4, 1},
    {"ab\r\ncd", 3, 3, "\n", "ab\r\n", 4, 2}, // and they pair again
    // A lone CR and a lone LF that come to stand side by side are a line break.
    {"a\rb\nc", 2, 1, "", "a\r\nc", 2, 2},
    {"a\r", 2, 0, "\nz", "a\r\nz", 4, 2},
    {"x\ny", 1, 0, "\r", "x\r\ny", 2, 2},
    {"a\r\nb", 1, 0, "\r", "a\r\r\nb", 2, 2}, // a CR before a break stays lone
    {"\r\nb\r\n", 2, 1, "\n\r", "\r\n\n\r\r\n", 4, 3},
};

TEST_P(RichTextBoxContract, SelTextReplacesTheSelectionAndLeavesTheCaretAfterIt) {
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(testing::Message()
                     << "text \"" << testing::PrintToString(std::string(c.text)) << "\" insert \""
                     << testing::PrintToString(std::string(c.insert)) << "\" at " << c.start);
        Load(c.text);
        Select(c.start, c.length);
        box->SetSelText(c.insert);
        EXPECT_EQ(box->Text(), c.result);
        EXPECT_EQ(box->SelStart(), c.caret);
        EXPECT_EQ(box->SelLength(), 0);
        EXPECT_EQ(box->LineCount(), c.lineCount);
        EXPECT_EQ(box->TextLength(), std::int32_t(std::string(c.result).size()));
        EXPECT_EQ(box->ColorRange(0, box->TextLength()).size(), std::string(c.result).size());
        EXPECT_EQ(changes, 1);
    }
}

TEST_P(RichTextBoxContract, InsertedTextTakesTheColourOfWhatItReplacesOrFollows) {
    Load("abc def");
    Paint(0, 3, Red);
    Paint(4, 3, Blue);
    Select(4, 2); // "de", blue: the replacement is blue
    box->SetSelText("XYZ");
    Select(3, 0); // after "abc", red: typed text is red
    box->SetSelText("+");
    EXPECT_EQ(box->Text(), "abc+ XYZf");
    EXPECT_EQ(box->ColorRange(0, 9), (std::vector<Colour>{Red, Red, Red, Red, 0, Blue, Blue, Blue, Blue}));
    Select(0, 0); // nothing before the caret: colour 0
    box->SetSelText("_");
    EXPECT_EQ(box->ColorRange(0, 2), (std::vector<Colour>{0, Red}));
}

TEST_P(RichTextBoxContract, ChangeFollowsEveryTextChangeAndAWholeReplacementLeavesTheCaretAt0) {
    Load("abc\r\ndef");
    box->SetSelStart(6);
    box->SetText("xyz\r\nuvw");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 0);

    box->SetSelStart(7);
    box->SetTextRTF(box->TextRTF());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box->SelStart(), 0);

    box->SetSelStart(2);
    box->SetTextRTF("not rtf");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(box->SelStart(), 0);

    box->SetSelStart(3);
    box->SetSelText("!");
    EXPECT_EQ(changes, 4);

    // Neither moving the caret nor colouring changes the text, and nor does
    // putting nothing in place of an empty selection.
    Paint(0, 4, Red);
    box->SetSelStart(1);
    box->SetSelText("");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(box->Text(), "not! rtf");
    EXPECT_EQ(box->SelStart(), 1);
}

TEST_P(RichTextBoxContract, ChangeSeesTheNewTextAndCaret) {
    Load("abc");
    std::string seen;
    std::int32_t caret = -1;
    auto seeing = box->Change.Connect([&] {
        seen = box->Text();
        caret = box->SelStart();
    });
    box->SetSelStart(1);
    box->SetSelText("XY");
    EXPECT_EQ(seen, "aXYbc");
    EXPECT_EQ(caret, 3);
}

// ---- colours ----

TEST_P(RichTextBoxContract, ColorRangeShowsWhatSelColorPainted) {
    Load("ab\r\ncd\r\nef");
    Paint(1, 4, Red);  // b CR LF c
    Paint(9, 1, Blue); // f
    EXPECT_EQ(box->ColorRange(0, 10), (std::vector<Colour>{0, Red, Red, Red, Red, 0, 0, 0, 0, Blue}));
    EXPECT_EQ(box->ColorRange(8, 99), (std::vector<Colour>{0, Blue})); // clamped
    EXPECT_EQ(box->ColorRange(-3, 2), (std::vector<Colour>{0, Red}));
    EXPECT_TRUE(box->ColorRange(10, 5).empty());
    Paint(5, 2, Green); // d and the CR of a break
    EXPECT_EQ(box->ColorRange(4, 4), (std::vector<Colour>{Red, Green, Green, 0}));
    EXPECT_EQ(box->Text(), "ab\r\ncd\r\nef") << "colouring leaves the text alone";
    EXPECT_EQ(box->SelStart(), 5);
    EXPECT_EQ(box->SelLength(), 2) << "colouring leaves the selection alone";
}

TEST_P(RichTextBoxContract, PaintRangeColoursWhatTheSelectionCallsWouldClampTo) {
    Load("ab\r\ncd\r\nef");
    box->PaintRange(1, 4, Red);    // b CR LF c
    box->PaintRange(9, 50, Blue);  // f, clamped to the text
    box->PaintRange(-4, 1, Green); // a, from 0 as SelStart would put it
    box->PaintRange(6, 0, Red);    // nothing
    EXPECT_EQ(box->ColorRange(0, 10), (std::vector<Colour>{Green, Red, Red, Red, Red, 0, 0, 0, 0, Blue}));
    EXPECT_EQ(box->Text(), "ab\r\ncd\r\nef");
    EXPECT_EQ(changes, 0) << "colouring is no change of the text";
}

TEST_P(RichTextBoxContract, ADetachedDocumentComesBackAsItsRichTextWouldLoad) {
    Load("if x\r\nend");
    Paint(0, 2, Red);
    Paint(6, 3, Blue);
    Select(7, 1);
    std::shared_ptr<LiveDocument> doc = box->DetachDocument();
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(box->TextLength(), 0);
    EXPECT_EQ(box->LineCount(), 1);
    EXPECT_EQ(changes, 0) << "an attach or a load follows, and tells";
    EXPECT_EQ(doc->Text(), "if x\r\nend");
    const std::vector<Colour> colours = {Red, Red, 0, 0, 0, 0, Blue, Blue, Blue};
    EXPECT_EQ(doc->TextRTF(), WriteRtf("if x\r\nend", colours));

    box->SetText("another\r\ntext");
    changes = 0;
    box->AttachDocument(doc);
    EXPECT_THROW(doc->Text(), std::logic_error) << "the handle is spent";
    EXPECT_THROW(box->AttachDocument(doc), std::invalid_argument);
    EXPECT_EQ(box->Text(), "if x\r\nend");
    EXPECT_EQ(box->ColorRange(0, 9), colours);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->LineEndOf(8), 9);
    box->SetSelStart(9);
    box->SetSelText("if");
    EXPECT_EQ(box->Text(), "if x\r\nendif");
    EXPECT_EQ(box->ColorRange(9, 2), std::vector<Colour>(2, Blue)) << "edited as any text";
}

// The text on disk, as the changed mark needs it: a load is the save point, an
// edit leaves it, SetSavePoint moves it, and each document keeps its own.
TEST_P(RichTextBoxContract, TheSavePointFollowsLoadsEditsAndDocuments) {
    Load("alpha");
    EXPECT_TRUE(box->AtSavePoint());
    box->SetSelStart(5);
    box->SetSelText("x");
    EXPECT_FALSE(box->AtSavePoint());
    box->SetSavePoint();
    EXPECT_TRUE(box->AtSavePoint());
    box->SetSelText("y");
    std::shared_ptr<LiveDocument> edited = box->DetachDocument();
    box->SetText("beta");
    EXPECT_TRUE(box->AtSavePoint());
    box->AttachDocument(edited);
    EXPECT_FALSE(box->AtSavePoint()) << "the edited document keeps its own point";
    box->SetSavePoint();
    box->DropSavePoint();
    EXPECT_FALSE(box->AtSavePoint());
    box->SetTextRTF("{\\rtf1 gamma}");
    EXPECT_TRUE(box->AtSavePoint());
}

TEST_P(RichTextBoxContract, ADocumentOfAnotherBoxIsRefused) {
    std::unique_ptr<RichTextBox> other = GetParam().make();
    other->SetText("theirs");
    std::shared_ptr<LiveDocument> doc = other->DetachDocument();
    Load("ours");
    EXPECT_THROW(box->AttachDocument(doc), std::invalid_argument);
    EXPECT_EQ(doc->Text(), "theirs") << "a refused handle stays whole";
    EXPECT_EQ(box->Text(), "ours");
    EXPECT_EQ(changes, 0);
}

TEST_P(RichTextBoxContract, ColoursSurviveTheRtfRoundTrip) {
    Load("if (x)\r\n  print(\"s\");\r\nendif\r\n");
    Paint(0, 2, Blue);
    Paint(10, 5, Red);
    Paint(16, 3, Green);
    Paint(25, 5, Blue);
    const std::string rtf = box->TextRTF();
    const std::vector<Colour> colours = box->ColorRange(0, box->TextLength());

    auto other = GetParam().make();
    other->SetTextRTF(rtf);
    EXPECT_EQ(other->Text(), box->Text());
    EXPECT_EQ(other->ColorRange(0, other->TextLength()), colours);

    box->SetTextRTF(rtf); // into the box it came from
    EXPECT_EQ(box->ColorRange(0, box->TextLength()), colours);
}

TEST_P(RichTextBoxContract, TextThatIsNotRtfLoadsPlainInColour0) {
    Load("xyz");
    Paint(0, 3, Red);
    const std::string plain = "plain {text} \\par\r\nline 2";
    box->SetTextRTF(plain);
    EXPECT_EQ(box->Text(), plain);
    EXPECT_EQ(box->ColorRange(0, box->TextLength()), std::vector<Colour>(plain.size(), 0));
}

TEST_P(RichTextBoxContract, SetTextLoadsInColour0) {
    Load("xyz");
    Paint(0, 3, Red);
    box->SetText("abcd");
    EXPECT_EQ(box->ColorRange(0, 4), std::vector<Colour>(4, 0));
}

// ---- bytes ----

TEST_P(RichTextBoxContract, EveryByteComesBackThroughTextAndRtf) {
    const std::string bytes = AllBytes();
    Load(bytes);
    ASSERT_EQ(box->TextLength(), std::int32_t(bytes.size()));
    EXPECT_EQ(box->Text(), bytes);
    for (std::int32_t i = 0; i < std::int32_t(bytes.size()); ++i)
        ASSERT_EQ(box->TextRange(i, 1), bytes.substr(std::size_t(i), 1)) << "at " << i;
    // Lines: the three CR LF pairs of AllBytes and nothing else.
    EXPECT_EQ(box->LineCount(), 4);

    // Colour every byte by its value, so a byte the RTF garbles shows in either list.
    for (std::int32_t i = 0; i < std::int32_t(bytes.size()); ++i)
        Paint(i, 1, RGB(std::uint8_t(bytes[std::size_t(i)]), 0, 0));
    const std::vector<Colour> colours = box->ColorRange(0, box->TextLength());
    auto other = GetParam().make();
    other->SetTextRTF(box->TextRTF());
    EXPECT_EQ(other->Text(), bytes);
    EXPECT_EQ(other->ColorRange(0, other->TextLength()), colours);
}

TEST_P(RichTextBoxContract, LoneCrAndLfAreCharactersOfTheirLine) {
    struct Case {
        const char* text;
        std::int32_t lines;
    } cases[] = {{"\r", 1},   {"\n", 1},     {"a\rb", 1},   {"a\nb", 1},
                 {"\n\r", 1}, {"\r\r\n", 2}, {"\r\n\n", 2}, {"\r\n\r", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        Load(c.text);
        EXPECT_EQ(box->Text(), c.text);
        EXPECT_EQ(box->LineCount(), c.lines);
        EXPECT_EQ(box->TextLength(), std::int32_t(std::string(c.text).size()));
        auto other = GetParam().make();
        other->SetTextRTF(box->TextRTF());
        EXPECT_EQ(other->Text(), c.text);
    }
}

// ---- properties ----

TEST_P(RichTextBoxContract, TagAndEnabledKeepWhatIsSet) {
    box->SetTag("42");
    EXPECT_EQ(box->Tag(), "42");
    box->SetEnabled(false);
    EXPECT_FALSE(box->Enabled());
    box->SetEnabled(true);
    EXPECT_TRUE(box->Enabled());
}

// ---- many ranges at once ----

struct RangesCase {
    const char* text;
    std::vector<std::int32_t> starts;
    std::int32_t length;
    const char* with;
    const char* after;
    std::int32_t lines;
};

// Replace All's edit: one Change, the caret after the last replacement, the
// colours of what stays kept, and line breaks read as any edit's are.
TEST_P(RichTextBoxContract, ReplaceRangesIsOneEdit) {
    const RangesCase cases[] = {
        {"ab cd ab", {0, 6}, 2, "xyz", "xyz cd xyz", 1},
        {"ab\r\ncd ab\r\n", {0, 7}, 2, "x", "x\r\ncd x\r\n", 3},
        {"a-b-c", {1, 3}, 1, "\r\n", "a\r\nb\r\nc", 3},
        {"a\r\nb\r\nc", {1, 4}, 2, "+", "a+b+c", 1},
        {"a\rX\nb", {2}, 1, "", "a\r\nb", 2}, // a lone CR and a lone LF meet: a break
        {"abc", {0}, 3, "", "", 1},
    };
    for (const RangesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << testing::PrintToString(std::string(c.text)) << "\"");
        Load(c.text);
        const std::int32_t keptAt = box->TextLength() - 1;
        const bool keepsLast = c.starts.back() + c.length <= keptAt && c.text[keptAt] != '\n';
        if (keepsLast) Paint(keptAt, 1, Red);
        changes = 0;
        box->ReplaceRanges(c.starts, c.length, c.with);
        EXPECT_EQ(box->Text(), c.after);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(box->LineCount(), c.lines);
        const std::int32_t grown =
            (std::int32_t(std::string_view(c.with).size()) - c.length) * std::int32_t(c.starts.size() - 1);
        EXPECT_EQ(box->SelStart(), c.starts.back() + grown + std::int32_t(std::string_view(c.with).size()));
        EXPECT_EQ(box->SelLength(), 0);
        if (keepsLast) {
            EXPECT_EQ(box->ColorRange(box->TextLength() - 1, 1), std::vector<Colour>{Red});
        }
    }
}

} // namespace qm::contract
