// The recolour span and the seven colouring passes: edge cases, and the engine against the literal reference.
#include "ColourReference.h"
#include "ColourTestSupport.h"

#include "editor/ColourEngine.h"
#include "editor/HeadlessTextBox.h"
#include "editor/Vocabulary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using qm::ColourEngine;
using qm::ColourSpan;
using qm::HeadlessTextBox;
using qm::Vocabulary;
using namespace qm::testing;

namespace {

// Compares the fast ColourEngine with a reference that takes the colouring passes literally, by
// giving two headless text boxes the same text, caret and vocabulary and checking the colour of
// each character. Tables with hand-written results pin both to the edge cases, and random scripts
// and vocabularies from Generator look for the rest. The last tests hold ColourLines against
// ColorText run over the same whole span, for very long texts and for runs of edits. Both boxes
// need the same edits before a comparison. The generators start from fixed seeds, so a failure can
// be run again.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        if (!out.empty()) out += "\r\n";
        out += line;
    }
    return out;
}

struct ColourCase {
    const char* what;
    std::string text;
    std::vector<std::string> functions;
    // A letter in braces gives the colour of what follows: N normal, R keyword, F function, O
    // operator, S string, C comment. A mark stands at the start of each line and wherever the
    // colour changes, so a string that runs over a break shows {S} twice.
    std::string styled; // lines joined by \n
};

} // namespace

TEST(ColourEngine, ColoursEdgeCasesLikeTheLiteralPasses) {
    // Strings cover the operators inside them, and comments cover strings. In the open-string row
    // the quotes pair in text order across the break: the first and second make one string, the s
    // between the second and third is normal, and the third has no partner and paints to the end.
    const ColourCase cases[] = {
        {"a keyword inside a word, before a bracket, before a digit, after an underscore",
         "fortune for( endfor1 x_if",
         {},
         "{N}fortune {R}for{O}({N} {R}endfor{N}1 x_if"},
        {"case is ignored", "IF If iF", {}, "{R}IF{N} {R}If{N} {R}iF"},
        {"a function needs the bracket right behind it, not a word boundary before it",
         "MyPrint( Print (",
         {"Print"},
         "{N}My{F}Print{O}({N} Print {O}("},
        {"a function entry keeps the space after the comma, so only text with that space matches",
         "x Move( xMove(",
         {"Print", " Move"},
         "{N}x{F} Move{O}({N} xMove{O}("},
        {"a longer keyword and a shorter one at the same place",
         "dowhile do while",
         {},
         "{R}dowhile{N} {R}do{N} {R}while"},
        {"an open string pairs with the next line's quotes, so the string there is not painted",
         Lines({"a := \"open;", "b := \"s\" + 1;"}),
         {},
         "{N}a {O}:={N} {S}\"open;\n{S}b := \"{N}s{S}\" + 1;"},
        {"a line comment inside a string paints from there to the line end",
         "x := \"a//b\"; y",
         {},
         "{N}x {O}:={N} {S}\"a{C}//b\"; y"},
        {"a block comment over three lines paints only its markers",
         Lines({"/* if", "x + 1", "*/ y"}),
         {},
         "{C}/*{N} {R}if\n{N}x {O}+{N} 1\n{C}*/{N} y"},
        {"a line comment ends at its line",
         Lines({"if // if (x)", "endif"}),
         {},
         "{R}if{N} {C}// if (x)\n{R}endif"},
        {"the search resumes behind each occurrence, so aa in aaa( is not followed by a bracket",
         "aaa( aaaa(",
         {"aa"},
         "{N}aaa{O}({N} aa{F}aa{O}("},
        {"bytes above 127 are not word characters",
         "if\xC9if \xC9IF\xE9",
         {},
         "{R}if{N}\xC9{R}if{N} \xC9{R}IF{N}\xE9"},
        {"bytes above 127 compare exactly, only ASCII letters fold",
         "\xE9t( \xC9T(",
         {"\xC9t"},
         "{N}\xE9t{O}({N} {F}\xC9T{O}("},
        {"tabs separate words", "\tfor\tx\t", {}, "{N}\t{R}for{N}\tx\t"},
    };
    for (const ColourCase& c : cases) {
        const Vocabulary v = DefaultVocabulary(c.functions);
        HeadlessTextBox fast, literal;
        ColourEngine engine;
        OpenDocument(fast, c.text, v, &engine);
        OpenDocument(literal, c.text, v, nullptr);
        // Pins the engine and the reference to the hand-written answer one by one. Two that shared
        // a mistake would still agree in the random tests below.
        EXPECT_EQ(Styled(fast, v), c.styled) << c.what;
        EXPECT_EQ(Styled(literal, v), c.styled) << c.what << " (reference)";
    }
}

TEST(ColourEngine, EmptyTextGivesAnEmptySpanAndPaintsNothing) {
    HeadlessTextBox box;
    const ColourSpan span = qm::SpanToRecolour(box, 0);
    EXPECT_EQ(span.start, 0);
    EXPECT_EQ(span.end, 0);
    EXPECT_FALSE(span.pastEnd);
    const Vocabulary v = DefaultVocabulary();
    ColourEngine engine;
    OpenDocument(box, "", v, &engine);
    EXPECT_EQ(engine.LastPaintCount(), 0u);
}

// Eight lines "abcd": line k starts at 0-based 6(k-1), so its span is 6(k-1)+1 .. 6(k-1)+4.
TEST(ColourEngine, SpanCoversTheLinesBetweenBothCarets) {
    const std::string text = Lines({"abcd", "abcd", "abcd", "abcd", "abcd", "abcd", "abcd", "abcd"});
    // Eight lines of four characters and seven breaks of two: 32 + 14 = 46. The positions in the
    // table rest on it.
    ASSERT_EQ(text.size(), 46u);
    struct Case {
        const char* what;
        std::int32_t lastCaret, caret;
        // 1-based first and last characters, both included. ToSpan turns them into a 0-based start
        // and an end that is not included: 13 and 16 become 12 and 16. The 47 in one row is one
        // past the 46 characters, so there the end is held at 46 and pastEnd is set.
        std::int32_t r, e;
    } const cases[] = {
        {"typing on line 3 with the last caret on line 7 recolours line 3", 38, 14, 13, 16},
        {"typing on line 7 with the last caret on line 3 recolours lines 3 to 7", 14, 38, 13, 40},
        {"a caret at the start of line 3 brings line 2 in", 12, 12, 7, 16},
        {"a caret at the start of the text", 0, 0, 1, 4},
        {"a last caret beyond the end, after a deletion, runs to the end of the text", 60, 14, 13, 47},
        {"the whole text when the last caret is 0 and the caret at the end", 0, 46, 1, 46},
        {"a caret between CR and LF ends the range at the next line's end", 17, 17, 13, 22},
        {"a caret at the end of line 3, just before its CR", 16, 16, 13, 16},
        {"a caret just after the LF of line 3 brings line 3 in", 18, 18, 13, 22},
    };
    for (const Case& c : cases) {
        HeadlessTextBox box;
        box.SetText(text);
        box.SetSelStart(c.caret);
        const ColourSpan span = qm::SpanToRecolour(box, c.lastCaret);
        const ColourSpan want = qm::reference::ToSpan({c.r, c.e}, box.TextLength());
        EXPECT_EQ(span.start, want.start) << c.what;
        EXPECT_EQ(span.end, want.end) << c.what;
        EXPECT_EQ(span.pastEnd, want.pastEnd) << c.what;
        const qm::reference::LiteralSpan literal = qm::reference::Span(text, c.lastCaret, c.caret);
        EXPECT_EQ(literal.r, c.r) << c.what << " (reference)";
        EXPECT_EQ(literal.e, c.e) << c.what << " (reference)";
    }
}

TEST(ColourEngine, TypingRecoloursOnlyTheSpanAndLeavesOtherLinesAlone) {
    const Vocabulary v = DefaultVocabulary();
    const std::string text = Lines({"if x", "if y", "if z"});
    HeadlessTextBox box;
    box.SetText(text);
    // Stale colours everywhere; recolour line 2 as typing there would.
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    // No text here has a quote, so whatever still shows {S} afterwards has not been touched.
    box.SetSelColor(v.RGB_STRING);
    box.SetSelStart(8);
    ColourEngine engine;
    Recolour(box, 8, v, &engine);
    EXPECT_EQ(Styled(box, v), "{S}if x\n{R}if{N} y\n{S}if z");
}

TEST(ColourEngine, ADeletionLeavingTheLastCaretBeyondTheEndRecoloursToTheEnd) {
    const Vocabulary v = DefaultVocabulary();
    HeadlessTextBox box;
    box.SetText(Lines({"if a", "if b", "if c"}));
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    box.SetSelColor(v.RGB_STRING);
    const std::int32_t lastCaret = box.TextLength(); // 16, recorded after the last colouring
    box.SetSelStart(10);
    // The six characters from 10 on are the break and the four of the last line, which leaves 10
    // of the 16.
    box.SetSelLength(6);
    box.SetSelText(""); // the last line and its break go; the caret stays at 10, the new end
    const ColourSpan span = qm::SpanToRecolour(box, lastCaret);
    EXPECT_EQ(span.start, 6);
    EXPECT_EQ(span.end, 10);
    EXPECT_TRUE(span.pastEnd) << "the literal range ends at 11, the CR appended to the text";
    ColourEngine engine;
    Recolour(box, lastCaret, v, &engine);
    EXPECT_EQ(Styled(box, v), "{S}if a\n{R}if{N} b");
}

TEST(ColourEngine, FollowsTheVocabularyWhenItChanges) {
    Vocabulary v = DefaultVocabulary({"Print"});
    Vocabulary other = DefaultVocabulary({"Move"});
    other.SetSTR_PalabrasClaves("x");
    const std::string text = "if Print(x) Move(y)";
    ColourEngine engine; // one engine, so its matchers are reused and must be rebuilt
    HeadlessTextBox box;
    OpenDocument(box, text, v, &engine);
    EXPECT_EQ(Styled(box, v), "{R}if{N} {F}Print{O}({N}x{O}){N} Move{O}({N}y{O})");
    OpenDocument(box, text, other, &engine);
    EXPECT_EQ(Styled(box, other), "{N}if Print{O}({R}x{O}){N} {F}Move{O}({N}y{O})");
    // The same Vocabulary object that the engine has already used now has other lists, so knowing
    // it by its address would not be enough.
    v.SetSTR_Funciones("Move");
    // Without operators the brackets turn normal, but Move is still found, as the bracket behind
    // it is looked for in the text.
    v.SetSTR_Operadores("");
    OpenDocument(box, text, v, &engine);
    EXPECT_EQ(Styled(box, v), "{R}if{N} Print(x) {F}Move{N}(y)");
    // Colours are read on every call.
    v.RGB_RESERVED = v.RGB_STRING;
    // Of the vocabulary only a colour has changed since the last call, so matchers kept from then
    // must not bring the old colour along.
    OpenDocument(box, "if", v, &engine);
    EXPECT_EQ(box.ColorAt(0), v.RGB_STRING);
}

namespace {

// Scripts and vocabularies drawn from few characters, so that entries overlap
// each other and themselves, sit inside words, strings and comments, and meet
// line ends.
class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // Both ends are included, and lo must not be above hi. The standard leaves the distribution's
    // method to the library, so a seed is sure to give the same script only under the same one.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    // The list must not be empty, as the upper bound would then be -1. The result refers into the
    // list and lives no longer than it.
    template <class T> const T& Pick(const std::vector<T>& items) {
        return items[std::size_t(Uniform(0, int(items.size()) - 1))];
    }

    std::string Entry(const std::string& alphabet, int maxLen) {
        std::string e;
        const int len = Uniform(0, maxLen);
        for (int k = 0; k < len; ++k)
            e += alphabet[std::size_t(Uniform(0, int(alphabet.size()) - 1))];
        return e;
    }

    std::vector<std::string> Entries(const std::string& alphabet, int count, int maxLen) {
        std::vector<std::string> out;
        for (int k = 0; k < count; ++k)
            out.push_back(Entry(alphabet, maxLen));
        return out;
    }

    // Starts from the default lists and replaces each with a chance of its own, except the
    // functions, which are drawn anew each time. The alphabets leave out the character their list
    // is joined with, so a drawn entry is not split: a blank may be part of a keyword but not of
    // an operator.
    Vocabulary RandomVocabulary(const std::vector<std::string>& catalogue) {
        Vocabulary v;
        v.SetDefaults();
        if (Chance(70)) {
            std::vector<std::string> kw = Entries("aAbdo_[1 (/\xE9", Uniform(0, 8), 4);
            // do begins dowhile, a begins aa, and aa overlaps itself in aaa, so several entries
            // can match at one place.
            if (Chance(50)) kw.insert(kw.end(), {"do", "dowhile", "a", "aa"});
            v.SetSTR_PalabrasClaves(Join(kw, ","));
        }
        std::vector<std::string> fn = Entries("aAbdo_`1 (\"\xE9", Uniform(0, 8), 4);
        if (Chance(50))
            fn.insert(fn.end(), catalogue.begin(), catalogue.begin() + Uniform(0, int(catalogue.size())));
        if (Chance(30)) fn.insert(fn.end(), {"aa", "aba", "Target", "target"});
        v.SetSTR_Funciones(Join(fn, ","));
        if (Chance(50)) v.SetSTR_Operadores(Join(Entries("aA(=:/*!\"\t\r\n\xE9", Uniform(0, 8), 3), " "));
        if (Chance(40)) {
            std::vector<std::string> cm = Entries("/*a\"\r\n(", Uniform(0, 3), 3);
            v.SetSTR_Commentarios(Join(cm, ","));
        }
        if (Chance(50)) {
            // Few distinct colours, so that classes share one.
            const qm::Colour palette[] = {0, 1, 2};
            v.RGB_RESERVED = palette[Uniform(0, 2)];
            v.RGB_FUNCTIONS = palette[Uniform(0, 2)];
            v.RGB_OPERATORS = palette[Uniform(0, 2)];
            v.RGB_STRING = palette[Uniform(0, 2)];
            v.RGB_COMMENT = palette[Uniform(0, 2)];
            v.RGB_NORMAL = palette[Uniform(0, 2)];
        }
        return v;
    }

    // Draws 0 to 4, half of them, take a fixed piece, 5 to 8 take an entry from one of the
    // vocabulary's lists, and 9 makes a word of random letters. An empty list falls through to the
    // random word, so Pick is not called on it.
    std::string Script(const Vocabulary& v, int tokens) {
        // Pieces listed twice, such as the quote and the line break, come twice as often. CR and
        // LF also stand alone here, so that half breaks occur.
        static const std::vector<std::string> pieces = {
            " ",    " ",    "\r\n", "\r\n", "\t", "\"", "\"", "//", "/*",    "*/", "(",
            ")",    ":=",   ";",    "_",    "1",  "42", "a",  "A",  "b",     "aa", "x_if",
            "\xC9", "\xE9", "\x80", "\r",   "\n", "[",  "`",  "z{", "\r\r\r"};
        std::string out;
        for (int k = 0; k < tokens; ++k) {
            const int kind = Uniform(0, 9);
            std::string piece;
            if (kind <= 4)
                piece = Pick(pieces);
            else if (kind == 5 && !v.KeywordList.empty())
                piece = Pick(v.KeywordList);
            else if (kind == 6 && !v.FunctionList.empty())
                piece = Pick(v.FunctionList) + (Chance(60) ? "(" : "");
            else if (kind == 7 && !v.OperatorList.empty())
                piece = Pick(v.OperatorList);
            else if (kind == 8 && !v.CommentList.empty())
                piece = Pick(v.CommentList);
            else
                piece = Entry("abcdefgoirtuwAEFIO", 6);
            // Flipping bit 0x20 changes the case of an ASCII letter: a, 0x61, becomes A, 0x41. The
            // range check keeps it off other bytes, where it would make a different character,
            // such as a tab out of a closing bracket.
            for (char& ch : piece)
                if (Chance(20) && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
                    ch = char(ch ^ 0x20);
            out += piece;
        }
        return out;
    }

    // Colours the boxes already have before a recolour, unlike any class colour.
    void PreColour(HeadlessTextBox& a, HeadlessTextBox& b) {
        const std::int32_t n = a.TextLength();
        // An empty text has no start to draw, hence the test on n. Start and length are drawn once
        // for both boxes, so they get the same stretch, which may reach beyond the end.
        for (int k = 0; k < 6 && n > 0; ++k) {
            const std::int32_t start = Uniform(0, n - 1), length = Uniform(1, 20);
            for (HeadlessTextBox* box : {&a, &b}) {
                box->SetSelStart(start);
                box->SetSelLength(length);
                box->SetSelColor(qm::Colour(0x100 + k));
            }
        }
    }

private:
    // Every draw moves this one state on, so adding or reordering a draw changes what a seed gives
    // after it.
    std::mt19937 rng_;
};

std::vector<std::string> SomeCatalogue() {
    std::vector<std::string> names = ReadLines(std::string(QM_TEST_DATA_DIR) + "/golden/functions.txt");
    if (names.empty())
        names = {"Print", "SendSysMessage", "GetObjProperty", "SetObjProperty", "Target", "Distance"};
    return names;
}

// A box that counts a position between CR and LF to the line after the pair,
// as one whose lines are paragraphs may; the span must not depend on it.
class NextLineBox : public HeadlessTextBox {
public:
    // In ab CR LF cd, position 3 lies between the two. The answer is 4, the start of cd, and
    // LineEndOf below answers with the end of cd.
    std::int32_t LineStartOf(std::int32_t pos) const override {
        return BetweenCrAndLf(pos) ? pos + 1 : HeadlessTextBox::LineStartOf(pos);
    }
    std::int32_t LineEndOf(std::int32_t pos) const override {
        return HeadlessTextBox::LineEndOf(BetweenCrAndLf(pos) ? pos + 1 : pos);
    }

private:
    bool BetweenCrAndLf(std::int32_t pos) const {
        const std::string t = Text();
        // Position 0 has nothing before it and one at the text's length nothing after it, so both
        // are ruled out before t is read.
        return pos >= 1 && std::size_t(pos) < t.size() && t[std::size_t(pos) - 1] == '\r' &&
               t[std::size_t(pos)] == '\n';
    }
};

} // namespace

TEST(ColourEngine, SpanMatchesTheLiteralStepsOnRandomTexts) {
    Generator gen(7);
    const Vocabulary v = DefaultVocabulary();
    for (int round = 0; round < 400; ++round) {
        const std::string text = gen.Script(v, gen.Uniform(0, 40));
        HeadlessTextBox box;
        NextLineBox other;
        box.SetText(text);
        other.SetText(text);
        const auto T = std::int32_t(text.size());
        for (int k = 0; k < 20; ++k) {
            const std::int32_t caret = gen.Uniform(0, T);
            const std::int32_t lastCaret = gen.Chance(10) ? T + gen.Uniform(1, 5) : gen.Uniform(0, T);
            // Worked out once from the plain text, so both boxes are held to one answer even where
            // they disagree about the line of a position.
            const ColourSpan want = qm::reference::ToSpan(qm::reference::Span(text, lastCaret, caret), T);
            // The cast gives both pointers one type, which the braced list needs; calls still
            // reach the overrides in NextLineBox.
            for (HeadlessTextBox* b : {&box, static_cast<HeadlessTextBox*>(&other)}) {
                b->SetSelStart(caret);
                const ColourSpan got = qm::SpanToRecolour(*b, lastCaret);
                ASSERT_EQ(got.start, want.start)
                    << "text [" << text << "] last " << lastCaret << " caret " << caret;
                ASSERT_EQ(got.end, want.end)
                    << "text [" << text << "] last " << lastCaret << " caret " << caret;
                ASSERT_EQ(got.pastEnd, want.pastEnd)
                    << "text [" << text << "] last " << lastCaret << " caret " << caret;
            }
        }
    }
}

TEST(ColourEngine, ColoursLikeTheLiteralPassesOnRandomScriptsAndVocabularies) {
    const std::vector<std::string> catalogue = SomeCatalogue();
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Generator gen(seed);
        const Vocabulary v = gen.Chance(20) ? DefaultVocabulary(catalogue) : gen.RandomVocabulary(catalogue);
        ColourEngine engine; // kept across the recolours of this vocabulary
        const std::string text = gen.Script(v, gen.Uniform(0, 300));
        HeadlessTextBox fast, literal;
        fast.SetText(text);
        literal.SetText(text);
        // Gives characters outside a later span colours that must survive, since a recolour may
        // touch only its span.
        gen.PreColour(fast, literal);
        const auto T = std::int32_t(text.size());
        for (int k = 0; k < 6; ++k) {
            // The first round covers the whole text, as opening a document does. Later rounds
            // recolour parts on top of what earlier ones left, so the two boxes must stay equal
            // throughout.
            const std::int32_t caret = k == 0 ? T : gen.Uniform(0, T);
            const std::int32_t lastCaret = k == 0 ? 0 : gen.Uniform(0, T + 3);
            fast.SetSelStart(caret);
            literal.SetSelStart(caret);
            Recolour(fast, lastCaret, v, &engine);
            Recolour(literal, lastCaret, v, nullptr);
            ASSERT_EQ(fast.Colours(), literal.Colours())
                << "seed " << seed << " round " << k << "\nkeywords [" << v.STR_PalabrasClaves()
                << "]\nfunctions [" << v.STR_Funciones() << "]\noperators [" << v.STR_Operadores()
                << "]\ncomments [" << v.STR_Commentarios() << "]\ntext [" << text << "]\nengine:\n"
                << Styled(fast, v) << "\nreference:\n"
                << Styled(literal, v);
        }
    }
}

TEST(ColourEngine, ColoursLikeTheLiteralPassesOnChunksThatOverhangTheBox) {
    // ColorText paints through the box: what falls beyond its end is dropped,
    // including a one-character block marker at the chunk's end painting two.
    Generator gen(99);
    for (int round = 0; round < 200; ++round) {
        Vocabulary v = DefaultVocabulary();
        // Line breaks and a plain letter serve as comment markers here. Pick returns a reference
        // into the temporary list, which lives until the setter has returned.
        v.SetSTR_Commentarios(
            gen.Pick(std::vector<std::string>{"//,\n,*/", "//,/*,\n", "\r,/*,*/", "a,\r,\n", "\r\r,/*,*/"}));
        v.SetSTR_Operadores(gen.Chance(50) ? "\n \r" : "( )");
        std::string chunk = gen.Script(v, gen.Uniform(0, 30)) + "\r\n";
        HeadlessTextBox fast, literal;
        // Either the front part of the chunk, so that the chunk can reach beyond the box, or the
        // chunk with a little more behind it.
        const std::string text = gen.Chance(50)
                                     ? chunk.substr(0, std::size_t(gen.Uniform(0, int(chunk.size()))))
                                     : chunk + gen.Script(v, gen.Uniform(0, 5));
        fast.SetText(text);
        literal.SetText(text);
        const std::int32_t base = gen.Uniform(1, 4);
        // The engine is handed the lines without the break the chunk ends in.
        const std::string_view lines = std::string_view(chunk).substr(0, chunk.size() - 2);
        // From a 1-based place to a 0-based span: base 3 and ten characters give 2 to 12. The end
        // is not cut to the box's length.
        const ColourSpan span{base - 1, base - 1 + std::int32_t(lines.size()), false};
        ColourEngine engine;
        engine.ColorText(fast, span, std::string(lines), v);
        qm::reference::ColorText(literal, chunk, base, v);
        ASSERT_EQ(fast.Colours(), literal.Colours())
            << "comments [" << v.STR_Commentarios() << "] chunk [" << chunk << "] base " << base;
    }
}

TEST(ColourEngine, ColoursLikeTheLiteralPassesOnTheCorpus) {
    const std::filesystem::path corpus = std::filesystem::path(QM_CORPUS_DIR) / "classicdistro";
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    const Vocabulary v = DefaultVocabulary(SomeCatalogue());
    // One engine goes through all the files, so anything wrongly kept from one would show in the
    // next.
    ColourEngine engine;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = BoxTextOfFile(entry.path().string());
        HeadlessTextBox fast, literal;
        OpenDocument(fast, text, v, &engine);
        OpenDocument(literal, text, v, nullptr);
        ASSERT_EQ(fast.Colours(), literal.Colours()) << entry.path();
        ++files;
    }
    // A corpus folder without files would otherwise pass without one comparison.
    EXPECT_GT(files, 0);
}

namespace {

// A script of long lines: the generator's pieces with few of their line breaks
// kept, and in some scripts no line comments, so that strings and block
// markers reach far.
std::string LongLines(Generator& gen, const Vocabulary& v, std::size_t size, bool lineComments) {
    std::string out;
    while (out.size() < size)
        out += gen.Script(v, 1);
    if (!lineComments)
        for (std::size_t at = out.find("//"); at != std::string::npos; at = out.find("//", at))
            out.erase(at, 1);
    // Keeps about one break in a thousand. In the others the LF becomes a blank and the CR stays,
    // so positions and length do not change.
    for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 1))
        if (gen.Uniform(0, 999) >= 1) out[at + 1] = ' ';
    return out;
}

} // namespace

TEST(ColourEngine, AScriptOfManyLinesColouredAsItOpensComesOutAsColouringItWholeWouldLeaveIt) {
    // Opening: the caret at the end, the whole script recoloured. Among the
    // generator's scripts one with a string left open over a line break far
    // into it, one word without a break in it longer than a piece is read,
    // and one with no line comments, so that strings and block markers reach far.
    const std::vector<std::string> catalogue = SomeCatalogue();
    for (unsigned seed = 1; seed <= 9; ++seed) {
        Generator gen(seed * 104729u);
        const Vocabulary v = seed % 3 == 0 ? DefaultVocabulary(catalogue) : gen.RandomVocabulary(catalogue);
        std::string text;
        // The limit drawn on each pass is at least 300000, so the text has no fewer characters
        // when the loop ends.
        while (text.size() < std::size_t(gen.Uniform(300000, 900000)))
            text += gen.Script(v, 1);
        // Taking out one slash and searching again at the same place also breaks up longer runs:
        // three slashes become two, then one.
        if (seed % 4 == 1)
            for (std::size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at))
                text.erase(at, 1);
        if (seed == 2) text.insert(text.size() / 5, "\"left open\r\n" + std::string(400000, ' ') + "\"");
        if (seed == 5) text.insert(text.size() / 3, " " + std::string(600000, 'w') + " ");
        HeadlessTextBox fast, whole;
        for (HeadlessTextBox* box : {&fast, &whole}) {
            box->SetText(text);
            box->SetSelStart(box->TextLength());
        }
        const ColourSpan span = qm::SpanToRecolour(fast, 0);
        // With the last caret at 0 and the caret at the end the span has to be the whole text, or
        // the comparison would leave part of it out.
        ASSERT_EQ(span.Length(), fast.TextLength());
        ColourEngine opening, plain;
        opening.ColourLines(fast, span, v);
        // ColourLines above has to bring the span to the normal colour itself. For ColorText that
        // is done here, as a separate step before it.
        whole.PaintRange(span.start, span.Length(), v.RGB_NORMAL);
        plain.ColorText(whole, span, whole.TextRange(span.start, span.Length()), v);
        ASSERT_EQ(fast.Colours(), whole.Colours()) << "seed " << seed;
    }
}

TEST(ColourEngine, AnEditedLongLineComesOutAsColouringItWholeWouldLeaveIt) {
    // The editor's keystroke: an edit, then the span recoloured by an engine
    // that remembers its last colouring of long lines; beside it the same box
    // cleared and coloured whole over the same span. Edits are typing runs,
    // jumps, deletions over many characters and line breaks; now and then the
    // caret recorded after the colouring moves, or a change is coloured twice.
    const std::vector<std::string> catalogue = SomeCatalogue();
    int partial = 0, defaultSteps = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        Generator gen(seed * 7919u);
        const bool defaults = seed % 3 == 0;
        const Vocabulary v = defaults ? DefaultVocabulary(catalogue) : gen.RandomVocabulary(catalogue);
        const std::string text = LongLines(gen, v, std::size_t(gen.Uniform(30000, 80000)), seed % 4 != 1);
        HeadlessTextBox fast, whole;
        // Both live through all the steps of a seed. remembering meets each edit with what it kept
        // from the step before, while plain is handed the whole span each time.
        ColourEngine remembering, plain;
        for (HeadlessTextBox* box : {&fast, &whole}) {
            box->SetText(text);
            box->SetSelStart(box->TextLength());
        }
        std::int32_t lastCaret = 0;
        std::int32_t at = gen.Uniform(0, fast.TextLength());
        for (int step = 0; step < 150; ++step) {
            const std::int32_t length = fast.TextLength();
            // Step 0 colours the untouched text, which gives the engine something to remember.
            // Later about one step in 25 makes no edit, so the same text is coloured again.
            if (step > 0 && !gen.Chance(4)) {
                // Four edits in ten jump to a new place. The others go on where the last one
                // ended, as typing does.
                if (gen.Chance(40)) at = gen.Uniform(0, length);
                at = std::clamp(at, 0, length);
                // Held to what is left of the text. One edit in ten may take out up to 3000
                // characters, and any breaks among them.
                const std::int32_t removed =
                    std::min(length - at, gen.Chance(10) ? gen.Uniform(0, 3000) : gen.Uniform(0, 3));
                std::string added = gen.Chance(30) ? std::string() : gen.Script(v, gen.Uniform(1, 3));
                if (gen.Chance(2)) added = "\r\n";
                for (HeadlessTextBox* box : {&fast, &whole}) {
                    box->SetSelStart(at);
                    box->SetSelLength(removed);
                    box->SetSelText(added);
                }
                at += std::int32_t(added.size());
                if (gen.Chance(10)) lastCaret = gen.Uniform(0, fast.TextLength() + 2);
            }
            const ColourSpan span = qm::SpanToRecolour(fast, lastCaret);
            remembering.ColourLines(fast, span, v);
            whole.PaintRange(span.start, span.Length(), v.RGB_NORMAL);
            plain.ColorText(whole, span, whole.TextRange(span.start, span.Length()), v);
            ASSERT_EQ(fast.Colours(), whole.Colours())
                << "seed " << seed << " step " << step << " span " << span.start << ".." << span.end
                << "\nkeywords [" << v.STR_PalabrasClaves() << "]\nfunctions [" << v.STR_Funciones()
                << "]\noperators [" << v.STR_Operadores() << "]\ncomments [" << v.STR_Commentarios() << "]";
            // Step 0 has no earlier colouring to draw on, so it does not count. Eight of the 24
            // seeds use the default vocabulary, with 149 later steps each: 1192 in all, of which
            // more than 298 must be partial.
            if (defaults && step > 0) {
                ++defaultSteps;
                // A step is partial when less than a quarter of the span was read again: 9999
                // characters of 40000 count, 10000 do not.
                if (remembering.LastReadCount() * 4 < std::size_t(span.Length())) ++partial;
            }
            // The caret as it stands after this colouring is the last caret for the next span.
            lastCaret = fast.SelStart();
        }
    }
    // With the shipped vocabulary most keystrokes read a small part of the line again.
    EXPECT_GT(partial, defaultSteps / 4);
}
