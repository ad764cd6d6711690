// Find and replace in the editor control: direction, wrapping over two calls, replacement, trimming.
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using qm::test::Editor;

namespace {

// A length of 0 is a bare caret at start.
struct Selection {
    std::int32_t start, length;
    bool operator==(const Selection&) const = default;
};

// Lets a failed comparison print as "(4, 3)" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Selection& s) {
    return os << "(" << s.start << ", " << s.length << ")";
}

// The two selections are those just before and just after one call. An empty replace makes the
// call a plain search: a selected hit is left as it is.
struct FindCase {
    const char* name;
    const char* text;
    Selection before;
    const char* find;
    bool down;
    const char* replace;
    const char* textAfter;
    Selection after;
};

class FindText : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindText, SelectsWhatItFinds) {
    const FindCase& c = GetParam();
    Editor ed;
    ed.Load(c.text);
    // Load leaves the caret at the end of the text, so the selection is set after it, start first
    // and then the length counted from there.
    ed.rtb.SetSelStart(c.before.start);
    ed.rtb.SetSelLength(c.before.length);
    ed.syn.FindText(c.find, c.down, c.replace);
    EXPECT_EQ(ed.syn.Text(), c.textAfter);
    EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), c.after);
}

// Down searches from the end of the selection, up looks for a hit that ends at or before its
// start, and an upward search from 0 begins at the end of the text. A miss leaves a bare caret at
// the top going down and at the end going up, ready for the next call to wrap. Replacing needs the
// selection to equal the search text, case included: in "abc abc" with {0, 3} selected, Z gives "Z
// abc" and the next hit is at 2.
const FindCase kCases[] = {
    {"down from the top", "abc abc", {0, 0}, "abc", true, "", "abc abc", {0, 3}},
    {"down past the selection", "abc abc", {0, 3}, "abc", true, "", "abc abc", {4, 3}},
    {"down from inside a hit", "abcabc", {1, 0}, "abc", true, "", "abcabc", {3, 3}},
    {"down miss parks at the top", "abc abc", {4, 3}, "abc", true, "", "abc abc", {0, 0}},
    {"case-sensitive", "ABC abc", {0, 0}, "abc", true, "", "ABC abc", {4, 3}},
    {"replace, then the next one", "abc abc", {0, 3}, "abc", true, "Z", "Z abc", {2, 3}},
    {"replace the last, then a miss", "abc abc", {4, 3}, "abc", true, "Z", "abc Z", {0, 0}},
    {"no replace when the case differs", "xAbc abc", {1, 3}, "abc", true, "Z", "xAbc abc", {5, 3}},
    {"no replace without a selection", "abc", {0, 0}, "abc", true, "Z", "abc", {0, 3}},
    {"empty search selects nothing", "abc", {0, 3}, "", true, "Q", "abc", {0, 0}},
    {"blank search selects nothing", "a  b", {1, 2}, "  ", false, "Q", "a  b", {1, 0}},
    {"up from the top starts at the end", "abc abc", {0, 0}, "abc", false, "", "abc abc", {4, 3}},
    {"up before the selection", "abc abc", {4, 3}, "abc", false, "", "abc abc", {0, 3}},
    {"up from a hit at 0 wraps to the end", "abc abc", {0, 3}, "abc", false, "", "abc abc", {4, 3}},
    {"up only wholly before the caret", "abcabc", {4, 0}, "abc", false, "", "abcabc", {0, 3}},
    {"up miss parks at the end", "xyz", {2, 0}, "abc", false, "", "xyz", {3, 0}},
    {"up, caret too near the start", "abc abc", {2, 0}, "abc", false, "", "abc abc", {7, 0}},
    {"replace upward", "abc abc", {4, 3}, "abc", false, "Z", "abc Z", {0, 3}},
    // The outer spaces are trimmed off the search text, and a hit selects just
    // what was found, so a Replace with the same text then replaces it.
    {"trimmed search selects the hit", "a foo b", {0, 0}, " foo ", true, "", "a foo b", {2, 3}},
    {"trimmed search replaces the hit", "a foo b foo", {2, 3}, " foo ", true, "bar", "a bar b foo", {8, 3}},
    {"inner spaces are kept", "ab a b", {0, 0}, " a b ", true, "", "ab a b", {3, 3}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FindCase>& info) {
                             std::string name;
                             // The cast matters because isalnum is undefined for a negative char.
                             // "up, caret" becomes "up__caret".
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace

TEST(FindTextSequence, WrapsOverTwoCalls) {
    struct Step {
        bool down;
        Selection after;
    };
    // The text is 11 characters with hello at 4. Going down, the second call finds nothing after 9
    // and parks at 0; going up, it finds nothing before 4 and parks at 11. The third call then
    // finds the word again.
    const Step down[] = {{true, {4, 5}}, {true, {0, 0}}, {true, {4, 5}}};
    const Step up[] = {{false, {4, 5}}, {false, {11, 0}}, {false, {4, 5}}};
    // In this list the arrays turn into pointers and lose their length, hence the plain 3 in the
    // loop below.
    for (const auto& steps : {down, up}) {
        Editor ed;
        ed.Load("say hello!!");
        ed.rtb.SetSelStart(0);
        for (int i = 0; i < 3; ++i) {
            ed.syn.FindText("hello", steps[i].down, "");
            EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), steps[i].after)
                << (steps[i].down ? "down" : "up") << " call " << i + 1;
        }
    }
}

TEST(FindTextSequence, ReplaceAllByRepeatedCalls) {
    Editor ed;
    ed.Load("if a\r\nif b\r\nif c");
    ed.rtb.SetSelStart(0);
    // Four calls for three words: the first has nothing selected and just finds, the next two
    // replace and move on, and the last replaces and then misses.
    for (int i = 0; i < 4; ++i)
        ed.syn.FindText("if", true, "while");
    EXPECT_EQ(ed.syn.Text(), "while a\r\nwhile b\r\nwhile c");
    // Every replacement raised a change and was coloured.
    EXPECT_EQ(ed.rtb.ColorAt(9), ed.syn.vocab().RGB_RESERVED);
    // The second and third while start at 9 and 18, as "while a" with its break takes nine
    // characters.
    EXPECT_EQ(ed.rtb.ColorAt(18), ed.syn.vocab().RGB_RESERVED);
}

TEST(FindTextSequence, ReadsTheWholeTextOncePerCall) {
    Editor ed;
    ed.Load("abc abc abc");
    for (bool down : {true, false}) {
        // Set to zero in each round, so that neither the load nor the other direction counts.
        ed.rtb.textReads = 0;
        ed.syn.FindText("abc", down, "");
        EXPECT_LE(ed.rtb.textReads, 1);
    }
}

// Replacing upward goes on before the text it put in, even when that text
// holds the search text again.
TEST(FindTextSequence, ReplaceUpwardMovesOnToTheMatchBefore) {
    Editor ed;
    ed.Load("apple; apple; // apple");
    ed.rtb.SetSelStart(17);
    ed.rtb.SetSelLength(5);
    // The first two presses replace and select the match before. The third replaces the one at 0,
    // finds nothing above it and parks at 25, which is 22 plus three added characters. The fourth
    // has no selection, so it replaces nothing and finds the apple inside the last apple2, moved
    // from 17 to 19.
    const Selection after[] = {{7, 5}, {0, 5}, {25, 0}, {19, 5}};
    for (int press = 0; press < 4; ++press) {
        ed.syn.FindText("apple", false, "apple2");
        EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), after[press]) << "press " << press + 1;
    }
    EXPECT_EQ(ed.syn.Text(), "apple2; apple2; // apple2");
}
