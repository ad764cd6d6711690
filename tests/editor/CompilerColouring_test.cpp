/*
 * Checks the colouring that reads a script as the compiler does, by turning the colours of a text
 * box into one letter a character and comparing strings. A table fixes the letters wanted for
 * short scripts, while the random and editor tests mostly take a fresh colouring of the same text
 * as the right answer, so work done in parts must end where a whole reading ends. The first tests
 * drive the colouring by hand: ColourAll, then OnEdit after an edit, then Continue while Pending.
 * The later ones go through the editor control, where the box reports its own edits and timer
 * ticks carry the work on.
 */
#include "editor/CompilerColouring.h"
#include "editor/HeadlessTextBox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

using qm::CompilerColouring;
using qm::HeadlessTextBox;
using qm::Vocabulary;

namespace {

Vocabulary ScriptVocabulary() {
    // The table below leans on these two names: "Print(" and "CREATEITEM(" come out as functions,
    // "MyPrint(" does not.
    Vocabulary v;
    v.SetDefaults();
    v.SetSTR_Funciones("Print,CreateItem");
    return v;
}

// One letter a character: c comment, s string, r reserved, f function, o operator, . plain.
std::string Letters(const HeadlessTextBox& box, const Vocabulary& v) {
    std::string out;
    for (qm::Colour c : box.Colours()) {
        // Kinds are told apart by colour value alone, so two kinds sharing a colour would both
        // come out as the letter tested first.
        if (c == v.RGB_COMMENT)
            out += 'c';
        else if (c == v.RGB_STRING)
            out += 's';
        else if (c == v.RGB_RESERVED)
            out += 'r';
        else if (c == v.RGB_FUNCTIONS)
            out += 'f';
        else if (c == v.RGB_OPERATORS)
            out += 'o';
        else
            out += '.';
    }
    return out;
}

// Each call makes a new box and a new colouring, so nothing remembered from earlier edits can
// reach the result. That is what lets the tests below use it as the expected value.
std::string ColourWhole(const std::string& text, const Vocabulary& v) {
    HeadlessTextBox box;
    box.SetText(text);
    CompilerColouring colouring;
    colouring.ColourAll(box, v);
    return Letters(box, v);
}

// The name becomes part of the test's name. The colours hold one letter for each byte of the text,
// breaks included: "// a\nif" is seven bytes and "cccc.rr" seven letters, and a byte order mark
// takes three.
struct Case {
    const char* name;
    const char* text;
    const char* colours;
};

// A break after a line comment is plain, but one inside a string or block comment takes that
// colour. In the interpolated row, $"n={ gives five s, Print five f, (x) gives o.o, and the
// closing brace with {{y}}" gives seven s: single braces are coloured as string though what they
// hold is code, and doubled braces are text.
const Case Cases[] = {
    {"a quote in a line comment opens no string", "// don't \"x\r\nif a", "ccccccccccc..rr.."},
    {"two slashes in a string are string", "x := \"a//b\";", "..oo.sssssso"},
    {"a backslash keeps a quote inside the string", "\"a\\\"b\" + c", "ssssss.o.."},
    {"a block comment over three lines is comment whole", "/* a\r\nif b\r\n*/ if", "cccccccccccccc.rr"},
    {"an interpolated string colours its expressions as code", "$\"n={Print(x)}{{y}}\"",
     "sssssfffffo.osssssss"},
    {"an interpolated expression's format is text", "$\"{x:5}\"", "sss.osss"},
    {"a string runs over a line break", "x \"ab\r\ncd\" if", "..ssssssss.rr"},
    {"an unclosed string runs to the end of the text", "x := \"abc", "..oo.ssss"},
    {"an unclosed block comment runs to the end of the text", "/* abc\r\nif", "cccccccccc"},
    {"reserved words ignore letter case, whole names only", "IF endfor1 x_if", "rr............."},
    {"a function is a whole name before its bracket", "MyPrint( Print (x) CREATEITEM(",
     ".......o.......o.o.ffffffffffo"},
    {"a number with a fraction is one token", "x := 1.5e+3;", "..oo.......o"},
    {"a line comment ends at a lone line feed", "// a\nif", "cccc.rr"},
    {"a regex literal is one token, its quote opens no string", "var r := /\"/;\r\nvar s := \"a\"; // note",
     "rrr...oo.ssso..rrr...oo.ssso.ccccccc"},
    {"a regex after a word on the line above, with a class and flags", "return\r\n/[/\"]+/i;",
     "rrrrrr..sssssssso"},
    {"a slash after a name, a bracket or a number divides", "x := a / b / (c) / 2 / \"d\";",
     "..oo...o...o.o.o.o...o.ssso"},
    {"a slash after true or a string divides", "x := true /\"a\"/ 2;", "..oo......ossso..o"},
    {"a regex ends at its line, so an unclosed one is a division", "x := f(/\"a)\r\nb\"", "..oo..oosssssss"},
    {"a double colon in an interpolation starts no format", "print($\"{::g}\");", "fffffosssoo.ssoo"},
    {"a comment after a double colon in an interpolation", "print($\"{::g /* c */}\");",
     "fffffosssoo..cccccccssoo"},
    {"the elvis operator in an interpolation starts no format", "print($\"{g ?: 0}\");",
     "fffffosss...o..ssoo"},
    {"a leading byte order mark is read past", "\xEF\xBB\xBFuse uo;", "...rrr...o"},
    {"a number ends before a word", "if (a == 31or b)", "rr.o..oo...rr..o"},
    {"a hex number ends before a sign", "var a := 0x1E+1;", "rrr...oo.....o.o"},
    {"a number may end in its point", "var b := 1.;", "rrr...oo...o"},
    {"a number with a point and an exponent is one token", "x := 1.e5;", "..oo.....o"},
    {"an ellipsis before a number is one operator", "f(args...1)", ".o....ooo.o"},
};

} // namespace

class CompilerColouringCases : public testing::TestWithParam<Case> {};

TEST_P(CompilerColouringCases, ColoursAsTheCompilerReads) {
    const Vocabulary v = ScriptVocabulary();
    // The left side is a std::string, so the characters are compared and not the pointers, and a
    // letter too many or too few fails as well.
    EXPECT_EQ(ColourWhole(GetParam().text, v), GetParam().colours) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Rules, CompilerColouringCases, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest takes letters, digits and underscores in these names and
                             // wants each one unique, so two rows must still differ once their
                             // punctuation has become underscores.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Whatever the edits, colouring only as far as they reach gives what colouring
// the whole text afresh gives.
TEST(CompilerColouring, IncrementalColoursEqualAFreshColouringAfterRandomEdits) {
    const Vocabulary v = ScriptVocabulary();
    // The seed is fixed, so with the same standard library a failing round and edit come up again
    // on the next run.
    std::mt19937 rng(20261222);
    // Many of these open or close something that changes how later lines read. The CR LF break
    // stands twice among the 21 pieces to be drawn twice as often, which keeps the text in many
    // short lines.
    const char* pieces[] = {"if ",    "endif", "\"", "\\",   "//",   "/*", "*/", "$\"", "{",  "}", ":",
                            "Print(", "x",     " ",  "\r\n", "\r\n", ";",  "(",  ")",   "\n", "5"};
    // Both ends can be drawn, which is why an index into the pieces stops at their number less
    // one.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 60; ++round) {
        HeadlessTextBox box;
        std::string start;
        for (int i = 0; i < 200; ++i)
            start += pieces[pick(0, int(std::size(pieces)) - 1)];
        box.SetText(start);
        // Slices of a few lines, so that edits also land while a run is unfinished.
        CompilerColouring colouring(round % 2 == 0 ? CompilerColouring::FirstSliceLines : 2);
        colouring.ColourAll(box, v);
        for (int edit = 0; edit < 40; ++edit) {
            const std::int32_t length = box.TextLength();
            const std::int32_t at = pick(0, length);
            box.SetSelStart(at);
            // The selection stops at the end of the text: with 100 characters and the caret at 95,
            // at most 5 are taken.
            box.SetSelLength(pick(0, std::min(12, length - at)));
            // Up to three pieces replace the selection. With none drawn the edit is a plain
            // deletion, or no change at all when the selection is empty too.
            std::string inserted;
            for (int k = pick(0, 3); k > 0; --k)
                inserted += pieces[pick(0, int(std::size(pieces)) - 1)];
            box.SetSelText(inserted);
            // OnEdit is not told where the edit was, and it is called after every single one, also
            // when the run before it is still unfinished.
            colouring.OnEdit(box, v);
            // Sometimes the next edit comes before a run is finished.
            if (pick(0, 2) == 0) continue;
            // The size of each slice is drawn anew, so that a run pauses and resumes at varying
            // places.
            while (colouring.Pending())
                colouring.Continue(box, v, pick(1, 5));
            // An ASSERT, because later edits would build on colours already wrong and bury the
            // first mismatch.
            ASSERT_EQ(Letters(box, v), ColourWhole(box.Text(), v)) << "round " << round << " edit " << edit;
        }
    }
}

TEST(CompilerColouring, ALongRunIsColouredInSlicesAndFinishesTheSame) {
    const Vocabulary v = ScriptVocabulary();
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "if x \"s\" // c\r\n";
    HeadlessTextBox box;
    box.SetText(text);
    CompilerColouring colouring;
    colouring.ColourAll(box, v);
    box.SetSelStart(0);
    box.SetSelText("/*");
    colouring.OnEdit(box, v);
    EXPECT_TRUE(colouring.Pending()); // the edit's own lines first, the rest later
    EXPECT_EQ(Letters(box, v).substr(0, 20), "cccccccccccccccccccc");
    int slices = 0;
    while (colouring.Pending()) {
        colouring.Continue(box, v, 2000);
        ++slices;
    }
    // A lower bound and not an exact count, since how far OnEdit got before the loop is left open.
    EXPECT_GT(slices, 3);
    EXPECT_EQ(Letters(box, v), std::string(box.Colours().size(), 'c'));
}

// In the real scripts no line that starts with a line comment holds string
// colour outside its comment: a quote in a comment never opens a string.
TEST(CompilerColouring, CorpusCommentLinesHoldNoString) {
    const std::filesystem::path corpus = std::filesystem::path(QM_CORPUS_DIR) / "classicdistro";
    if (!std::filesystem::exists(corpus))
        GTEST_SKIP() << "corpus not found at " << corpus << "; nothing checked";
    const Vocabulary v = ScriptVocabulary();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        const std::string ext = entry.path().extension().string();
        // The comparison minds letter case, so a file ending in ".SRC" is passed over.
        if (ext != ".src" && ext != ".inc") continue;
        // Binary mode keeps the breaks as they are on disk, so that the loop below sees which of
        // them lack a CR.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // The box holds CR LF breaks.
        std::string text;
        for (char c : bytes.str()) {
            // A lone LF gains a CR and an existing pair stays as it is: "a\nb\r\nc" becomes
            // "a\r\nb\r\nc". The test for empty comes first because back() needs a character.
            if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
            text += c;
        }
        HeadlessTextBox box;
        box.SetText(text);
        CompilerColouring colouring;
        colouring.ColourAll(box, v);
        const std::string letters = Letters(box, v);
        std::size_t lineStart = 0;
        while (lineStart < text.size()) {
            std::size_t end = text.find("\r\n", lineStart);
            if (end == std::string::npos) end = text.size();
            const std::size_t first = text.find_first_not_of(" \t", lineStart);
            if (first + 1 < end && text.compare(first, 2, "//") == 0 && letters[lineStart] != 'c' &&
                letters[lineStart] != 's') {
                // The range stops before the break, which is plain after a line comment.
                for (std::size_t k = first; k < end; ++k)
                    ASSERT_EQ(letters[k], 'c') << entry.path() << " at byte " << k;
            }
            lineStart = end + 2;
        }
        ++files;
    }
    // Without this, a corpus folder that exists but is nearly empty would pass with next to
    // nothing checked.
    EXPECT_GT(files, 50);
}

// ---- in the editor control ----

#include "EditorFixture.h"

TEST(CompilerColouringInTheEditor, TheModeRecoloursTheOpenScriptBothWays) {
    qm::test::Editor e;
    const std::string text = "// don't \"x\r\nif a \"s\"";
    e.syn.vocab().SetSTR_Funciones("Print");
    e.Load(text);
    const std::string classic = Letters(e.rtb, e.syn.vocab());
    // Position 9 is the quote in the comment. Position 18 is the first quote of "s": 11
    // characters, the break, then "if a ".
    EXPECT_EQ(classic.substr(9, 1), "c");  // the classic passes: the comment's quote opens a string...
    EXPECT_EQ(classic.substr(18, 1), "s"); // ...which runs on into the code below

    e.syn.SetColouring(qm::POLSyntax::ColouringMode::Compiler);
    EXPECT_EQ(Letters(e.rtb, e.syn.vocab()), "ccccccccccc..rr...sss");
    EXPECT_EQ(e.rtb.SelStart(), std::int32_t(text.size())); // the caret stays

    e.syn.SetColouring(qm::POLSyntax::ColouringMode::Classic);
    EXPECT_EQ(Letters(e.rtb, e.syn.vocab()), classic);
}

// Switching a long script to this mode colours the lines shown at once, the
// rest tick by tick, and ends as a fresh colouring: at the top of the script,
// and far down where a block comment opened above the shown lines reaches in.
TEST(CompilerColouringInTheEditor, SwitchingTheModeColoursTheShownLinesFirst) {
    std::string text = "/* a comment\r\n";
    for (int i = 0; i < 250; ++i)
        text += "x \"y\"\r\n";
    text += "still comment */\r\n";
    for (int i = 0; i < 60000; ++i)
        text += "if x \"s\" // c\r\n";
    for (const double shownAt : {0.0, 0.5}) {
        qm::test::Editor e;
        e.Load(text);
        const std::int32_t lines = e.rtb.LineCount();
        const std::int32_t first = std::int32_t(lines * shownAt);
        // 40 lines shown, 10 pixels a line.
        e.rtb.SetVScrollInfo({0, lines * 10 - 1, 400, first * 10});
        // The scroll position is set before the switch, so that the first pass can begin with the
        // shown lines.
        e.syn.SetColouring(qm::POLSyntax::ColouringMode::Compiler);
        EXPECT_TRUE(e.syn.ColouringPending()) << shownAt << ": the rest is left for later";
        const std::string want = ColourWhole(e.rtb.Text(), e.syn.vocab());
        const std::int32_t from = e.rtb.PositionOfLine(first), to = e.rtb.PositionOfLine(first + 40);
        EXPECT_EQ(Letters(e.rtb, e.syn.vocab()).substr(from, to - from), want.substr(from, to - from))
            << shownAt;
        EXPECT_EQ(e.rtb.SelStart(), std::int32_t(text.size())) << shownAt;
        int ticks = 0;
        // The limit makes a colouring that never finishes fail in the comparison below instead of
        // hanging the run.
        while (e.syn.ColouringPending() && ticks < 1000) {
            e.timer.Fire();
            ++ticks;
        }
        EXPECT_GT(ticks, 1) << shownAt;
        EXPECT_EQ(Letters(e.rtb, e.syn.vocab()), want) << shownAt;
    }
    // Far down, where a block comment opened well above reaches the shown lines:
    // once done, right there too.
    std::string far;
    for (int i = 0; i < 6000; ++i)
        far += i == 5000 ? "/* long\r\n" : i == 5600 ? "*/\r\n" : "if x \"s\"\r\n";
    qm::test::Editor e;
    e.Load(far);
    e.rtb.SetVScrollInfo({0, e.rtb.LineCount() * 10 - 1, 400, 5400 * 10});
    e.syn.SetColouring(qm::POLSyntax::ColouringMode::Compiler);
    while (e.syn.ColouringPending())
        e.timer.Fire();
    EXPECT_EQ(Letters(e.rtb, e.syn.vocab()), ColourWhole(e.rtb.Text(), e.syn.vocab()));
}

TEST(CompilerColouringInTheEditor, OpeningAndTypingColourAsTheCompilerReads) {
    qm::test::Editor e;
    e.syn.SetColouring(qm::POLSyntax::ColouringMode::Compiler);
    e.Load("x := 1;\r\nif a\r\nendif");
    EXPECT_EQ(Letters(e.rtb, e.syn.vocab()), ColourWhole(e.rtb.Text(), e.syn.vocab()));
    // Typing "/*" on the first line turns everything below into comment.
    e.syn.SetPosition(0);
    e.rtb.SetSelText("/");
    // The two characters are separate edits, so for a moment the script starts with a lone slash,
    // and the second edit has to read the first line again.
    e.rtb.SetSelText("*");
    EXPECT_EQ(Letters(e.rtb, e.syn.vocab()), std::string(e.rtb.TextLength(), 'c'));
    // And closing it at the end gives the code back.
    e.syn.SetPosition(e.rtb.LineStartOf(e.rtb.TextLength()));
    e.rtb.SetSelText("*/");
    EXPECT_EQ(Letters(e.rtb, e.syn.vocab()), ColourWhole(e.rtb.Text(), e.syn.vocab()));
}

// A document switched out and back keeps its colours and its line states:
// coming back paints nothing, and the next edit colours as a fresh reading.
// One switched out in the other mode is coloured afresh when it comes back.
TEST(CompilerColouringInTheEditor, ADocumentSwitchedBackIsNotReadAgain) {
    qm::test::Editor e;
    e.syn.SetColouring(qm::POLSyntax::ColouringMode::Compiler);
    // The second line begins inside a string, so colouring from there on needs the state the first
    // line ended in.
    e.Load("x := \"a\r\nb\";\r\n/* c */ if x\r\nendif");
    const std::vector<qm::Colour> first = e.rtb.Colours();
    std::shared_ptr<qm::LiveDocument> a = e.syn.DetachDocument();
    e.Load("// other\r\nwhile y\r\nendwhile");
    std::shared_ptr<qm::LiveDocument> b = e.syn.DetachDocument();

    int paints = 0;
    // The hook is set once both loads are over, so that their painting is not counted.
    e.rtb.onSelColor = [&] { ++paints; };
    e.syn.AttachDocument(a);
    EXPECT_EQ(paints, 0) << "the document comes back coloured";
    EXPECT_EQ(e.rtb.Colours(), first);
    e.rtb.onSelColor = nullptr;
    e.syn.SetPosition(0);
    e.rtb.SetSelText("/*");
    EXPECT_EQ(Letters(e.rtb, e.syn.vocab()), ColourWhole(e.rtb.Text(), e.syn.vocab()));

    a = e.syn.DetachDocument();
    e.syn.SetColouring(qm::POLSyntax::ColouringMode::Classic);
    e.syn.SetColouring(qm::POLSyntax::ColouringMode::Compiler);
    // The mode went to Classic and back while b was away, so it returns to the mode it was
    // coloured in.
    e.syn.AttachDocument(b);
    EXPECT_EQ(Letters(e.rtb, e.syn.vocab()), ColourWhole(e.rtb.Text(), e.syn.vocab()));
    b = e.syn.DetachDocument();
    e.syn.SetColouring(qm::POLSyntax::ColouringMode::Classic);
    e.syn.AttachDocument(a);
    // The reference is a second editor left in its starting mode, which is the classic one, and
    // loaded with the same text.
    qm::test::Editor classic;
    classic.Load(e.rtb.Text());
    EXPECT_EQ(e.rtb.Colours(), classic.rtb.Colours()) << "read in the classic way again";
}
