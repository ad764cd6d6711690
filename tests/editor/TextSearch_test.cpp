// Searching script bytes with and without case, as whole words, both ways, against a plain reference; Replace
// All in the editor.
#include "EditorFixture.h"

#include "editor/TextSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using qm::SearchOptions;
using qm::TextSearch;
using qm::test::Editor;

namespace {

constexpr std::size_t npos = TextSearch::npos;
// The first flag asks for matching case, the second for whole words.
constexpr SearchOptions kCase{true, false};
constexpr SearchOptions kAnyCase{false, false};
// Whole words with case matched as well; kAnyCaseWord is the one that ignores case.
constexpr SearchOptions kWord{true, true};
constexpr SearchOptions kAnyCaseWord{false, true};

struct SearchCase {
    const char* text;
    const char* needle;
    SearchOptions options;
    // Byte offsets of the matches in ascending order; empty when there is none.
    std::vector<std::size_t> all; // FindAll
};

TEST(TextSearch, FindsEveryMatchFromTheTop) {
    // In the fifth case an underscore before, a digit after and an underscore after each spoil a
    // whole word, while brackets do not, which leaves offset 11. In the case of "aaa" each "aa"
    // has a further letter beside it, so no whole word is found.
    const SearchCase cases[] = {
        {"CInt(x) + Cint(y) + cint(z) + CINT(w)", "cint", kCase, {20}},
        {"CInt(x) + Cint(y) + cint(z) + CINT(w)", "cint", kAnyCase, {0, 10, 20, 30}},
        {"who whom whose who", "who", kCase, {0, 4, 9, 15}},
        {"who whom whose who", "who", kWord, {0, 15}},
        {"_who who1 (who) who_", "who", kWord, {11}},
        // Letters of Windows-1252 are letters: é and Š touch the word, × does not.
        {"\xE9who who\x8A \xD7who\xD7", "who", kWord, {11}},
        {"Se\xD1OR se\xF1or SE\xF1OR", "se\xF1or", kAnyCase, {0, 6, 12}},
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", kAnyCase, {0}},
        // Matches do not overlap, and the search goes on after each.
        {"aaaa", "aa", kCase, {0, 2}},
        {"aaa", "aa", kWord, {}},
        {"", "a", kAnyCase, {}},
        {"abc", "", kCase, {}},
        {"ab", "abc", kCase, {}},
        {"the end", "end", kWord, {4}},
        {"EnD", "end", kAnyCaseWord, {0}},
        {"x\r\ny", "\r\ny", kCase, {1}},
    };
    for (const SearchCase& c : cases) {
        const TextSearch search(c.needle, c.options);
        EXPECT_EQ(search.FindAll(c.text), c.all) << c.text << " / " << c.needle;
    }
}

TEST(TextSearch, FindsEitherWayFromAPlace) {
    const TextSearch search("ab", kAnyCase);
    // Nine bytes with matches at 0, 4 and 7. A search from 8 sees a lone "b" and finds nothing,
    // and a start beyond the end gives npos instead of failing.
    const std::string text = "ab xAB ab";
    EXPECT_EQ(search.FindFrom(text, 0), 0u);
    EXPECT_EQ(search.FindFrom(text, 1), 4u);
    EXPECT_EQ(search.FindFrom(text, 7), 7u);
    EXPECT_EQ(search.FindFrom(text, 8), npos);
    EXPECT_EQ(search.FindFrom(text, 99), npos);
    // Upward, a match must end at or before the place.
    EXPECT_EQ(search.FindBefore(text, 9), 7u);
    // The match at 7 ends at 9, past the place 8, so the one at 4 is the answer. In the same way
    // place 5 cuts off the match at 4, which ends at 6.
    EXPECT_EQ(search.FindBefore(text, 8), 4u);
    EXPECT_EQ(search.FindBefore(text, 5), 0u);
    EXPECT_EQ(search.FindBefore(text, 1), npos);
    EXPECT_EQ(search.FindBefore(text, 99), 7u);
    const TextSearch word("ab", kWord);
    // The nearer "ab" at 3 runs on into "c" and is no whole word, so the search goes on up to 0.
    EXPECT_EQ(word.FindBefore("ab abc", 6), 0u);
    EXPECT_TRUE(word.MatchesAt("(ab)", 1));
    EXPECT_FALSE(word.MatchesAt("(abc", 1));
}

// The fast search against the plain one on random texts of a few letters,
// where matches crowd, overlap and touch each other.
TEST(TextSearch, AgreesWithAPlainSearch) {
    std::mt19937 random(24);
    // The last two bytes are é and É in Windows-1252, a pair that differs in case alone. The
    // needle draws from the first five characters, so the blank and the accented letters appear
    // only in the text, as neighbours that do or do not break a word.
    const std::string alphabet = "aAbB_ \xE9\xC9";
    const auto word = [](unsigned char b) { return qm::IsWordByte(b); };
    for (int round = 0; round < 400; ++round) {
        std::string text(random() % 60, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        // One to three bytes, never none: an empty needle has no match in TextSearch, while the
        // plain check below would accept it at every place.
        std::string needle(1 + random() % 3, ' ');
        for (char& c : needle)
            c = alphabet[random() % 5];
        const SearchOptions options{random() % 2 == 0, random() % 2 == 0};
        const TextSearch search(needle, options);
        // The reference tries a single place byte by byte. It uses the same FoldCase and
        // IsWordByte as the editor, so what it checks is the searching and not those two tables.
        const auto plainAt = [&](std::size_t at) {
            if (at + needle.size() > text.size()) return false;
            for (std::size_t i = 0; i < needle.size(); ++i) {
                const auto a = static_cast<unsigned char>(text[at + i]);
                const auto b = static_cast<unsigned char>(needle[i]);
                if (options.matchCase ? a != b : qm::FoldCase(a) != qm::FoldCase(b)) return false;
            }
            if (!options.wholeWord) return true;
            const std::size_t end = at + needle.size();
            // The edges of the text count as word boundaries, and testing for them first keeps the
            // neighbour from being read outside the text.
            return (at == 0 || !word(static_cast<unsigned char>(text[at - 1]))) &&
                   (end == text.size() || !word(static_cast<unsigned char>(text[end])));
        };
        // The starting place includes the end of the text, where a forward search must find
        // nothing.
        for (std::size_t from = 0; from <= text.size(); ++from) {
            std::size_t forward = from;
            // The needle has at least one byte, so no match can start at the end of the text;
            // arriving there means that nothing was found.
            while (forward < text.size() && !plainAt(forward))
                ++forward;
            EXPECT_EQ(search.FindFrom(text, from), forward < text.size() ? forward : npos)
                << text << " / " << needle << " from " << from;
            std::size_t backward = npos;
            // Keeps the last match that ends at or before the place. Unlike FindAll it lets
            // matches overlap: for "aa" in "aaa" before 3 the answer is 1.
            for (std::size_t at = 0; at + needle.size() <= from; ++at)
                if (plainAt(at)) backward = at;
            EXPECT_EQ(search.FindBefore(text, from), backward)
                << text << " / " << needle << " before " << from;
        }
    }
}

struct ReplaceAllCase {
    // Shown when a check fails, and also compared in the loop to pick the case that moves the
    // caret, so renaming that case means changing both places.
    const char* name;
    const char* text;
    const char* find;
    const char* replace;
    SearchOptions options;
    const char* after;
    std::int32_t count;
};

TEST(ReplaceAll, ReplacesEveryMatchAsOneUndoStep) {
    // Matches are taken from the left without overlap: "aaaaa" holds "aa" at 0 and 2, and the last
    // "a" stays, giving "bba". Replaced text is not searched again, or "apple2" would go on
    // growing.
    const ReplaceAllCase cases[] = {
        {"from the top whatever the caret", "if a\r\nif b\r\nif c", "if", "while", kCase,
         "while a\r\nwhile b\r\nwhile c", 3},
        {"matches above the caret", "if a\r\nif b\r\nx := 1;\r\n// end", "if", "while", kCase,
         "while a\r\nwhile b\r\nx := 1;\r\n// end", 2},
        {"overlapping matches", "aaaaa", "aa", "b", kCase, "bba", 2},
        {"a replacement holding the search text", "apple apple", "apple", "apple2", kCase, "apple2 apple2",
         2},
        {"any case", "CInt(Cint(cint))", "CINT", "CInt", kAnyCase, "CInt(CInt(CInt))", 3},
        {"whole words", "who whom who", "who", "he", kAnyCaseWord, "he whom he", 2},
        {"the needle at the very end", "x = 1; end", "end", "endif", kCase, "x = 1; endif", 1},
        {"an empty replacement removes", "a-b-c", "-", "", kCase, "abc", 2},
        {"the search text is trimmed", "a b a", " a ", "c", kCase, "c b c", 2},
        {"nothing to replace", "abc", "x", "y", kCase, "abc", 0},
        {"an empty document", "", "a", "b", kAnyCase, "", 0},
        {"an empty search", "abc", "", "b", kAnyCase, "abc", 0},
    };
    for (const auto mode : {qm::POLSyntax::ColouringMode::Classic, qm::POLSyntax::ColouringMode::Compiler})
        for (const ReplaceAllCase& c : cases) {
            SCOPED_TRACE(c.name);
            Editor ed;
            ed.syn.SetColouring(mode);
            ed.Load(c.text);
            // The text has 16 bytes, so the caret goes to 8, just after the second "if". There are
            // matches on both sides of it, and all three must still be replaced.
            if (std::string(c.name) == "from the top whatever the caret")
                ed.rtb.SetSelStart(ed.rtb.TextLength() / 2);
            EXPECT_EQ(ed.syn.ReplaceAll(c.find, c.replace, c.options), c.count);
            EXPECT_EQ(ed.syn.Text(), c.after);
            // Without a replacement there is no edit whose colours or undo step could be checked.
            if (c.count == 0) continue;
            // The text is coloured as the same text loaded afresh, wherever the matches and the caret were.
            Editor fresh;
            // The mode is set before loading, so that both editors colour the text in the same
            // way.
            fresh.syn.SetColouring(mode);
            fresh.Load(c.after);
            EXPECT_EQ(ed.rtb.Colours(), fresh.rtb.Colours());
            // One Undo has to bring back the whole text; a step for each match would leave the
            // others replaced.
            ed.rtb.Undo();
            EXPECT_EQ(ed.syn.Text(), c.text);
            ed.rtb.Redo();
            EXPECT_EQ(ed.syn.Text(), c.after);
        }
}

struct Selection {
    std::int32_t start, length;
    bool operator==(const Selection&) const = default;
};

// The dialog's two-press wrap, and F3's at once, say when they came round.
TEST(FindReport, SaysWhenTheSearchCameRound) {
    Editor ed;
    // The two matches stand at 0 and 6, in different case. The selection starts on the last one,
    // so a search downward has nothing left before the end.
    ed.Load("Foo x foo");
    ed.rtb.SetSelStart(6);
    ed.rtb.SetSelLength(3);
    // The empty third argument makes this a search without replacing: the selected "foo" stays,
    // and FindNext still finds it at 6 further down.
    auto report = ed.syn.FindText("foo", true, "", kAnyCase);
    EXPECT_FALSE(report.found);
    EXPECT_TRUE(report.wrapped); // parked at the top, a match waits there
    EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), (Selection{0, 0}));
    report = ed.syn.FindText("foo", true, "", kAnyCase);
    EXPECT_TRUE(report.found);
    EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), (Selection{0, 3}));
    // A word that occurs nowhere must not be reported as a wrap, since going round would not help.
    report = ed.syn.FindText("bar", true, "", kAnyCase);
    EXPECT_FALSE(report.found || report.wrapped);

    ed.rtb.SetSelStart(6);
    ed.rtb.SetSelLength(3);
    // FindNext does in one call what took FindText two: it comes round and selects the match at 0.
    report = ed.syn.FindNext("FOO", true, kAnyCase);
    EXPECT_TRUE(report.found && report.wrapped);
    EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), (Selection{0, 3}));
    // False searches upward. From the match at 0 that comes round to the one at 6, and the next
    // call reaches 0 again without a wrap.
    report = ed.syn.FindNext("FOO", false, kAnyCase);
    EXPECT_TRUE(report.found && report.wrapped);
    EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), (Selection{6, 3}));
    report = ed.syn.FindNext("FOO", false, kAnyCase);
    EXPECT_TRUE(report.found && !report.wrapped);
    EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), (Selection{0, 3}));
    // With case matched "FOO" is not in the text, and a failed search must leave the selection
    // where it was.
    report = ed.syn.FindNext("FOO", true, kCase);
    EXPECT_FALSE(report.found || report.wrapped);
    EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), (Selection{0, 3}));
}

// Replace compares the selection under the same options as the search.
TEST(FindReport, ReplacesASelectionThatMatchesUnderTheOptions) {
    Editor ed;
    ed.Load("CINT(a) cint(b)");
    ed.rtb.SetSelStart(0);
    ed.rtb.SetSelLength(4);
    // The selected "CINT" equals "CInt" when case is ignored, so it is replaced. The same call
    // then goes on to select the next match, "cint" at 8.
    EXPECT_TRUE(ed.syn.FindText("CInt", true, "CInt", kAnyCase).replaced);
    EXPECT_EQ(ed.syn.Text(), "CInt(a) cint(b)");
    EXPECT_EQ((Selection{ed.rtb.SelStart(), ed.rtb.SelLength()}), (Selection{8, 4}));
    Editor words;
    words.Load("whom");
    words.rtb.SetSelStart(0);
    words.rtb.SetSelLength(3);
    // "who" is selected, but the "m" after it makes it part of a longer word, so the whole-word
    // option forbids replacing it.
    EXPECT_FALSE(words.syn.FindText("who", true, "he", kWord).replaced);
    EXPECT_EQ(words.syn.Text(), "whom");
}

TEST(WordAtCaret, TakesTheWordTheCaretStandsInOrAfter) {
    struct Case {
        const char* text;
        std::int32_t caret;
        const char* word;
    };
    // "CInt" covers offsets 5 to 8, so the carets at 5, 7 and 9 stand before, inside and right
    // after it. Between two blanks, or after a blank at the end, there is no word, and a line
    // break separates words too.
    const Case cases[] = {{"x := CInt(y);", 7, "CInt"},
                          {"x := CInt(y);", 5, "CInt"},
                          {"x := CInt(y);", 9, "CInt"},
                          {"a  b", 2, ""},
                          {"", 0, ""},
                          {"one\r\ntwo", 3, "one"},
                          {"one\r\ntwo", 5, "two"},
                          {"my_var2 ", 8, ""},
                          {"my_var2 ", 7, "my_var2"}};
    for (const Case& c : cases) {
        Editor ed;
        ed.Load(c.text);
        ed.rtb.SetSelStart(c.caret);
        EXPECT_EQ(ed.syn.WordAtCaret(), c.word) << c.text << " at " << c.caret;
    }
}

} // namespace
