// RTF round trips, RTF of other writers, plain text and broken input.
#include "editor/Rtf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Tests WriteRtf and ReadRtf against each other and against fixed RTF sources. Text and colours
// travel as two parallel sequences with one colour per byte; FromRuns builds them from coloured
// runs, and Runs folds them back for comparison. ExpectRoundTrip writes such a pair, checks the
// bytes of the source, reads it back and expects the same text and colours. The tables of foreign
// and broken RTF also send their reading through ExpectRoundTrip, so whatever the reader returns
// must be something the writer can store.
constexpr Colour kDefault = RGB(1, 2, 3); // distinct from every colour a table below names
constexpr Colour kRed = RGB(255, 0, 0);
constexpr Colour kGreen = RGB(0, 255, 0);
constexpr Colour kBlue = RGB(0, 0, 255);
constexpr Colour kBlack = RGB(0, 0, 0);

using namespace std::string_literals;

// Equality covers both text and colour, so comparing vectors of runs fails on a wrong byte and on
// a wrong colour alike.
struct Run {
    std::string text;
    Colour colour;
    bool operator==(const Run&) const = default;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Run.
// PrintToString quotes and escapes control bytes, and the colour is shown in hex with red in the
// low byte: kRed prints as @ff, kBlue as @ff0000.
void PrintTo(const Run& r, std::ostream* os) {
    *os << testing::PrintToString(r.text) << "@" << std::hex << r.colour;
}

// Neighbouring bytes of equal colour are merged, so two runs in a row never share a colour.
// Expected lists have to be written in that merged form: two red entries side by side would not
// match.
std::vector<Run> Runs(const ColouredText& t) {
    std::vector<Run> runs;
    // Stops at the shorter of the two sequences, which hides a size mismatch; callers therefore
    // compare the sizes first.
    for (std::size_t i = 0; i < t.text.size() && i < t.colours.size(); ++i) {
        if (runs.empty() || runs.back().colour != t.colours[i]) runs.push_back({"", t.colours[i]});
        runs.back().text += t.text[i];
    }
    return runs;
}

// Inverse of Runs for merged, non-empty runs. {"ab", kRed}, {"c", kBlue} gives the text "abc" with
// the colours red, red, blue; a run with empty text adds nothing.
ColouredText FromRuns(const std::vector<Run>& runs) {
    ColouredText t;
    for (const Run& r : runs) {
        t.text += r.text;
        t.colours.insert(t.colours.end(), r.text.size(), r.colour);
    }
    return t;
}

// The ASSERT macros return from the function they stand in, which is why this returns void. A
// failure here ends only this helper, and the calling test goes on after it.
void ExpectRoundTrip(const ColouredText& in) {
    ASSERT_EQ(in.text.size(), in.colours.size());
    const std::string rtf = WriteRtf(in.text, in.colours);
    // Real readers need 7-bit source: every other byte has to be escaped.
    for (char c : rtf)
        ASSERT_TRUE((c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n')
            << "raw byte " << int((unsigned char)c);
    // A byte that lost its colour on the way would come back as kDefault and differ from what was
    // written, unless it was kDefault itself.
    const ColouredText out = ReadRtf(rtf, kDefault);
    EXPECT_EQ(out.text, in.text);
    EXPECT_EQ(out.colours, in.colours);
}

// --- Round trips ---------------------------------------------------------

struct RoundTripCase {
    // Becomes the last part of the gtest name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<Run> runs;
};

std::string AllBytes() {
    std::string s;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. The string starts with a NUL, which std::string keeps as an ordinary byte.
    for (int i = 0; i < 256; ++i)
        s += char(i);
    return s;
}

// Text with a NUL is put together from std::string literals, since converting a plain literal
// would stop at the first NUL. BreakColoursDiffer splits a CR LF pair between two colours: its
// first run ends in CR and the second begins with LF.
const RoundTripCase kRoundTrips[] = {
    {"Empty", {}},
    {"OneColour", {{"var x := 1;", kRed}}},
    {"DefaultIsNotAssumed", {{"a", kDefault}, {"b", kBlack}, {"c", 0x00FFFFFF}}},
    {"CrLfAndLoneBreaks", {{"a\r\nb\rc\nd\n\re\r\r\nf\r\n\r\n", kBlue}}},
    {"BreakColoursDiffer", {{"x\r", kRed}, {"\ny\r\n", kGreen}, {"\r\n", kBlue}}},
    {"TrailingLoneCr", {{"end\r", kGreen}}},
    {"Escapes", {{"{\\}\\par {\\rtf1 x}", kRed}, {"\\cf0 ", kGreen}}},
    // Spaces and digits right after a colour change must not be taken for a delimiter or a parameter.
    {"SpacesAndDigitsAfterColourChange", {{"a", kRed}, {"  2", kGreen}, {"3 ", kBlue}, {" \t9", kRed}}},
    {"TabsAndNul", {{"\t\t"s + '\0' + "\tx"s + '\0', kBlue}}},
};

// Without this gtest would dump the raw bytes of the struct whenever it prints the parameter.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, ReadsBackWhatWasWritten) {
    ExpectRoundTrip(FromRuns(GetParam().runs));
}

INSTANTIATE_TEST_SUITE_P(Rtf, RtfRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfRoundTripBytes, EveryByteWithItsColour) {
    ColouredText t;
    // Each byte alone in its colour, then all bytes in one run, then runs of three colours.
    for (int i = 0; i < 256; ++i) {
        t.text += char(i);
        // Red equals i, so the 256 colours all differ and the colour table gets an entry for each.
        // The cast wraps the blue part: i = 40 gives 280, stored as 24.
        t.colours.push_back(RGB(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)));
    }
    t.text += AllBytes();
    t.colours.insert(t.colours.end(), 256, kGreen);
    for (int i = 0; i < 256; ++i) {
        t.text += char(255 - i);
        // The colour changes every five bytes: i = 0 to 4 is red, 5 to 9 blue, 10 to 14 black,
        // then red again. The bytes run downwards here, so CR and LF are not neighbours and must
        // survive as lone breaks.
        t.colours.push_back((i / 5) % 3 == 0 ? kRed : (i / 5) % 3 == 1 ? kBlue : kBlack);
    }
    ExpectRoundTrip(t);
}

TEST(RtfWrite, HeaderColourTableAndRuns) {
    const ColouredText t = FromRuns({{"ab", kRed}, {"c\r\nd", kBlue}, {"e", kRed}});
    const std::string rtf = WriteRtf(t.text, t.colours);
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the source starts with this header.
    EXPECT_EQ(
        rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 MS Sans Serif;}}", 0),
        0u)
        << rtf;
    // Bold, as the editor shows the script.
    EXPECT_NE(rtf.find("\\pard\\f0\\b\\fs20"), std::string::npos) << rtf;
    // Entry 0 is auto; each colour is listed once, in order of first use.
    EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"), std::string::npos)
        << rtf;
    // A colour word appears only where the colour changes, and the space after it is its
    // delimiter, not text. The line break lies inside the blue run and so needs no new \cf, and
    // the last run goes back to entry 1.
    EXPECT_NE(rtf.find("\\cf1 ab\\cf2 c\\par\r\nd\\cf1 e}"), std::string::npos) << rtf;
}

TEST(RtfWrite, LoneBreaksAndControlBytesAreHexEscapes) {
    // \par reads back as CR LF, two bytes, so a lone CR or LF has to be written as \'0d or \'0a to
    // keep its length. The tab becomes \tab plus a delimiter space, without which the z would join
    // the control word.
    const std::string text = "a\rb\nc"s + '\0' + "\x7f\xe9\tz";
    const std::string rtf = WriteRtf(text, std::vector<Colour>(text.size(), kRed));
    EXPECT_NE(rtf.find("a\\'0db\\'0ac\\'00\\'7f\\'e9\\tab z"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\par\r\n"), std::string::npos) << rtf;
}

// An unclosed string is painted through the CR but not the LF; other readers must still see one paragraph
// mark.
TEST(RtfWrite, CrLfOfTwoColoursIsStillAParagraphMark) {
    const ColouredText t = FromRuns({{"\"abc\r", kRed}, {"\nd", kBlue}});
    const std::string rtf = WriteRtf(t.text, t.colours);
    // The paragraph mark is written in the colour of the CR, and the group after it carries the
    // LF's colour index, 2. The \* lets a reader that does not know the word skip the whole group.
    EXPECT_NE(rtf.find("\\cf1 \"abc\\par{\\*\\qmlfcf2}\r\n\\cf2 d}"), std::string::npos) << rtf;
    // Neither half of the pair may fall back to a hex escape such as \'0d or \'0a.
    EXPECT_EQ(rtf.find("\\'0"), std::string::npos) << rtf;
}

// --- RTF of other writers ------------------------------------------------

struct ReadCase {
    const char* name;
    // A std::string, not a char pointer, because some sources hold a NUL that must reach the
    // reader.
    std::string rtf;
    // Compared with the output of Runs, so neighbouring entries need different colours, and a
    // source without text expects an empty list.
    std::vector<Run> expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

const ReadCase kReads[] = {
    {"WordPad",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
     "Calibri;}}\r\n"
     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
     "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
     "\\pard\\sa200\\sl276\\slmult1\\cf1\\f0\\fs22\\lang9 red\\cf0  plain \\cf2 blue\\cf0\\par\r\n"
     "next\\par\r\n}\r\n\0"s,
     {{"red", kRed}, {" plain ", kDefault}, {"blue", kBlue}, {"\r\nnext\r\n", kDefault}}},
    {"LibreOffice",
     "{\\rtf1\\ansi\\deff3\\adeflang1025\n"
     "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}\n"
     "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\n"
     "{\\stylesheet{\\s0\\snext0\\ql\\nowidctlpar\\cf0\\kerning1\\loch\\f3\\fs24\\lang1033 Default Paragraph "
     "Style;}\n"
     "{\\*\\cs15\\snext15 Internet Link;}}\n"
     "{\\*\\generator LibreOffice/7.3.7.2$Linux_X86_64 LibreOffice_project/30$Build-2}\n"
     "{\\info{\\creatim\\yr2024\\mo1\\dy2\\hr3\\min4}{\\author Someone}{\\title A title}}\\deftab709\n"
     "\\viewscale100\n{\\*\\pgdsctbl\n{\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pgdscnxt0 Default Page Style;}}\n"
     "\\formshade\\paperh16838\\paperw11906\\margl1134\\margr1134\\margt1134\\margb1134\\sectd\\sbknone\n"
     "\\pard\\plain \\s0\\ql\\nowidctlpar{\\cf2\\loch\\f3 Hello}{\\loch\\f3  world \\u8364\\'80 and "
     "\\u-4064\\'3f}\n"
     "\\par \\pard\\plain \\s0\\ql\\line x\\tab y\\cf1 z\\par }",
     {{"Hello", kRed}, {" world \x80 and ?\r\n\r\nx\ty", kDefault}, {"z\r\n", kBlack}}},
    {"NestedGroupsRestoreColour",
     "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\cf1 a{\\cf2 b{\\cf0 c}d{\\plain "
     "e}}f}",
     {{"a", kRed}, {"b", kGreen}, {"c", kDefault}, {"d", kGreen}, {"e", kDefault}, {"f", kRed}}},
    {"ExplicitFirstEntryIsCf0",
     "{\\rtf1{\\colortbl\\red0\\green0\\blue255;\\red255;}\\cf0 a\\cf1 b\\cf7 c\\cf-1 d\\cf e}",
     {{"a", kBlue}, {"b", kRed}, {"cd", kDefault}, {"e", kBlue}}},
    {"ColourTableWithoutLastSemicolon",
     "{\\rtf1{\\colortbl;\\red0\\green255\\blue0}\\cf1 g}",
     {{"g", kGreen}}},
    {"UnicodeFallbackSkipped",
     "{\\rtf1 \\u8364\\'80x\\u233?\\u8212 -y\\u20013?}",
     {{"\x80x\xe9\x97y?", kDefault}}},
    {"Uc0AndUc2",
     "{\\rtf1\\uc0\\u233 e\\u8217 x{\\uc2\\u8220 ab\\u8221\\'94\\'94c}\\u169 d}",
     {{"\xe9"
       "e\x92x\x93\x94"
       "c\xa9"
       "d",
       kDefault}}},
    {"FallbackEndsAtBrace",
     "{\\rtf1\\uc3\\u233 a{b}c}",
     {{"\xe9"
       "bc",
       kDefault}}},
    {"SurrogatePairIsOneCharacter", "{\\rtf1 \\u-10179?\\u-8704?!}", {{"?!", kDefault}}},
    {"ControlSymbols",
     "{\\rtf1 a\\~b\\-c\\_d\\{\\}\\\\\\|\\:e}",
     {{"a\xa0"
       "bc-d{}\\e",
       kDefault}}},
    {"NamedPunctuation",
     "{\\rtf1\\lquote a\\rquote\\ldblquote b\\rdblquote\\bullet\\endash\\emdash\\enspace .}",
     {{"\x91"
       "a\x92\x93"
       "b\x94\x95\x96\x97 .",
       kDefault}}},
    {"HexBytes", "{\\rtf1 \\'41\\'e9\\'E9\\'0d\\'0a\\'00\\'7F}", {{"A\xe9\xe9\r\n\0\x7f"s, kDefault}}},
    {"SourceLineEndsIgnored", "{\\rtf1 ab\r\ncd\n\re\\par\r\nf}", {{"abcde\r\nf", kDefault}}},
    {"BackslashLineEndIsParagraph", "{\\rtf1 a\\\r\nb\\\nc}", {{"a\r\nb\r\nc", kDefault}}},
    {"OneDelimiterSpaceEaten",
     "{\\rtf1 \\b  two\\b0   three\\par\\par x}",
     {{" two  three\r\n\r\nx", kDefault}}},
    {"LiteralTab", "{\\rtf1 a\tb}", {{"a\tb", kDefault}}},
    {"UnknownWordsIgnored", "{\\rtf1\\foo12 x\\bar-5 y\\zz\\'41}", {{"xyA", kDefault}}},
    {"IgnorableDestinations",
     "{\\rtf1 a{\\*\\unknown {nested} text}b{\\*\\bkmkstart bm}c}",
     {{"abc", kDefault}}},
    {"HeaderFooterSkipped",
     "{\\rtf1{\\header \\pard\\plain head\\par}{\\footerl foot}body}",
     {{"body", kDefault}}},
    {"FieldResultKept",
     "{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{\\ul link}}}.}",
     {{"link.", kDefault}}},
    {"BinaryDataSkipped", "{\\rtf1 a{\\pict\\bin3 }{x}b\\bin2 {}c}", {{"abc", kDefault}}},
    {"PictHexSkipped", "{\\rtf1 a{\\pict\\pngblip\\picw10 89504e470d0a}b}", {{"ab", kDefault}}},
    {"SectionAndPageBreaksEndALine",
     "{\\rtf1 one\\sect two\\page three}",
     {{"one\r\ntwo\r\nthree", kDefault}}},
    {"TableCellsTabbedRowsEndALine",
     "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\trowd\\pard\\intbl c\\cell "
     "\\cell\\row d}",
     {{"a\tb\r\nc\t\r\nd", kDefault}}},
    {"TextAfterDocumentIgnored", "{\\rtf1 a}tail\0"s, {{"a", kDefault}}},
    {"StrayDestinationAtDocumentLevel", "{\\rtf1\\fonttbl x\\colortbl;y\\*z}", {{"x;yz", kDefault}}},
};

class RtfRead : public testing::TestWithParam<ReadCase> {};

TEST_P(RtfRead, TextAndColours) {
    // kDefault stands for text before any \cf and for an index the table does not define, such as
    // \cf7 or \cf-1. A bare \cf counts as \cf0, which is blue in ExplicitFirstEntryIsCf0 because
    // that table spells out its first entry.
    const ColouredText got = ReadRtf(GetParam().rtf, kDefault);
    // Has to come before Runs, which would silently cut the longer sequence.
    ASSERT_EQ(got.text.size(), got.colours.size());
    EXPECT_EQ(Runs(got), GetParam().expected);
    ExpectRoundTrip(got);
}

INSTANTIATE_TEST_SUITE_P(Rtf, RtfRead, testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Not RTF -------------------------------------------------------------

TEST(RtfPlain, NonRtfLoadsByteForByteInDefaultColour) {
    // The signature must stand at the very first byte, in lower case and complete: a leading
    // space, "{\RTF1" and "{\rt" each make the input plain text.
    const std::string cases[] = {"", "plain\r\ntext", " {\\rtf1 x}", "{\\rt", "{\\RTF1 x}", AllBytes()};
    for (const std::string& s : cases) {
        EXPECT_FALSE(LooksLikeRtf(s)) << s;
        // A different default than in the other tests, so the colour must come from the argument.
        const ColouredText got = ReadRtf(s, kGreen);
        EXPECT_EQ(got.text, s);
        EXPECT_EQ(got.colours, std::vector<Colour>(s.size(), kGreen));
    }
    // These five characters are enough; the version digit is not needed for recognition.
    EXPECT_TRUE(LooksLikeRtf("{\\rtf"));
    EXPECT_TRUE(LooksLikeRtf("{\\rtf1\\ansi x}"));
}

// --- Broken RTF ----------------------------------------------------------

std::string Repeat(std::string_view s, int n) {
    std::string r;
    // Repeats a string of several characters, such as "{x", which the std::string fill constructor
    // cannot do. With n of zero or less the result is empty.
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

const ReadCase kBad[] = {
    {"TruncatedText", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 abc", {{"abc", kRed}}},
    {"TruncatedInControlWord", "{\\rtf1 abc\\cf", {{"abc", kDefault}}},
    {"TruncatedAfterBackslash", "{\\rtf1 abc\\", {{"abc", kDefault}}},
    {"TruncatedHex", "{\\rtf1 abc\\'", {{"abc", kDefault}}},
    {"TruncatedColourTable", "{\\rtf1{\\colortbl;\\red25", {}},
    {"TruncatedInSkippedGroup", "{\\rtf1 a{\\fonttbl{\\f0 Arial;}", {{"a", kDefault}}},
    {"TruncatedInFallback", "{\\rtf1 a\\uc5\\u233 xy", {{"a\xe9", kDefault}}},
    {"MissingCloses", "{\\rtf1 a{{{b{\\cf1 c", {{"abc", kDefault}}},
    {"ExtraCloses", "{\\rtf1 a}}}b", {{"a", kDefault}}},
    {"BadHex", "{\\rtf1 \\'zz\\'4x}", {{"zz\x04x", kDefault}}},
    {"HugeParameters",
     "{\\rtf1{\\colortbl;\\red99999999999999999999;}\\cf99999999999999999999 a\\cf1 b\\u99999999999999 c"
     "\\u-99999999999 ?\\uc99999999999 \\u65 xyz{d}}",
     {{"a", kDefault}, {"b??Ad", kRed}}},
    {"HugeBin", "{\\rtf1 a\\bin99999999999999 xyz}", {{"a", kDefault}}},
    {"LongControlWord", "{\\rtf1 a\\" + std::string(100000, 'q') + " b}", {{"ab", kDefault}}},
    {"DeepNesting",
     "{\\rtf1 " + std::string(200000, '{') + "deep" + std::string(200000, '}') + "after}",
     {{"deepafter", kDefault}}},
    {"DeepNestingKeepsOuterColours",
     "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\cf1 " + Repeat("{x", 3000) +
         "\\cf2 y" + std::string(3000, '}') + "z}",
     {{std::string(3000, 'x'), kRed}, {"y", kGreen}, {"z", kRed}}},
    {"Garbage", "{\\rtf1 \x01\xff\\\xfe{\\}\\'\\u\\uc\\*}", {{"\x01\xff}", kDefault}}},
};

class RtfReadBad : public testing::TestWithParam<ReadCase> {};

TEST_P(RtfReadBad, ReturnsTheReadableText) {
    const ColouredText got = ReadRtf(GetParam().rtf, kDefault);
    ASSERT_EQ(got.text.size(), got.colours.size());
    // Text read before the damage is kept with its colour; a source that breaks off inside its
    // colour table gives no runs.
    EXPECT_EQ(Runs(got), GetParam().expected);
    ExpectRoundTrip(got);
}

INSTANTIATE_TEST_SUITE_P(Rtf, RtfReadBad, testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qm
