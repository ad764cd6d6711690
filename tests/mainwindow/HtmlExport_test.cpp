// The HTML export and the code page it shows bytes with, against pages written out in full.
#include "base/Cp1252.h"
#include "mainwindow/HtmlExport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stops inside the title element; the title text goes between this and Style.
const std::string Head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
// Closes the title and ends with the opening pre tag, with no newline after it, so the script's
// first character follows directly.
const std::string Style =
    "</title>\n<style>pre { font-family: \"MS Sans Serif\", monospace; font-size: 9.75pt; font-weight: bold; "
    "tab-size: 4; -moz-tab-size: 4; }</style>\n</head>\n<body>\n<pre>";
const std::string Tail = "</pre>\n</body>\n</html>\n";

// The whole page for a title and a body, both as they must appear in it.
std::string Page(const std::string& title, const std::string& body) {
    // Nothing is escaped here, so callers pass entities and spans ready made.
    return Head + title + Style + body + Tail;
}

} // namespace

// A round trip over all 256 values also proves that no two bytes share a character, the undefined
// ones included.
TEST(Cp1252, EveryByteMapsToACharacterAndBack) {
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(qm::UnicodeToCp1252(qm::Cp1252ToUnicode(static_cast<unsigned char>(b))), b) << b;
    // 0x80 is the euro sign in Windows-1252, where Latin-1 has a control character; 0xE9 is the
    // same in both.
    EXPECT_EQ(qm::Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(qm::Cp1252ToUnicode(0x81), U'\u0081'); // undefined in 1252: Latin-1
    EXPECT_EQ(qm::Cp1252ToUnicode(0xE9), U'\u00E9');
    // The snowman is not in the code page. The answer -1 lies outside 0 to 255, so it cannot be
    // mistaken for a byte.
    EXPECT_EQ(qm::UnicodeToCp1252(U'\u2603'), -1);
}

TEST(HtmlExport, AShortScriptGivesExactlyThisPage) {
    const std::string text = "if <a> & \"b\"\r\nend";
    // WriteHtml takes one colour per byte of the text, line break bytes included.
    std::vector<qm::Colour> colours(text.size(), qm::RGB(0, 0, 255));
    // Indexes 2 to 11 run from the space after "if" to the closing quote, so the green run begins
    // with a space and the line break at 12 and 13 falls to the second blue run.
    for (std::size_t i = 2; i < 12; ++i)
        colours[i] = qm::RGB(0, 0xC0, 0);
    // The title is escaped like the body. The line break stays as raw CR LF inside its span, where
    // pre shows it, and does not split the run.
    EXPECT_EQ(qm::WriteHtml(text, colours, "x<y>&\"z\".src"),
              Head + "x&lt;y&gt;&amp;&quot;z&quot;.src" + Style +
                  "<span style=\"color:#0000ff\">if</span>"
                  "<span style=\"color:#00c000\"> &lt;a&gt; &amp; &quot;b&quot;</span>"
                  "<span style=\"color:#0000ff\">\r\nend</span>" +
                  Tail);
}

// The input holds the 128 bytes from 0x80 to 0xFF once each in ascending order, and the expected
// literal has one line per byte in the same order.
TEST(HtmlExport, BytesAboveAsciiAreTheirWindows1252CharactersInUtf8) {
    std::string text;
    // The counter is an int because an unsigned char would wrap to 0 after 0xFF and the loop would
    // not end.
    for (int b = 0x80; b < 0x100; ++b)
        text.push_back(char(b));
    // Up to 0x9F the characters are scattered over Unicode and take two or three bytes, except the
    // undefined 81, 8D, 8F, 90 and 9D, which become C2 and the byte itself. From 0xA0 to 0xBF it
    // is again C2 and the same byte; from 0xC0 on it is C3 and the byte less 0x40, so E9 gives C3
    // A9.
    const std::string utf8 = "\xE2\x82\xAC"
                             "\xC2\x81"
                             "\xE2\x80\x9A"
                             "\xC6\x92"
                             "\xE2\x80\x9E"
                             "\xE2\x80\xA6"
                             "\xE2\x80\xA0"
                             "\xE2\x80\xA1"
                             "\xCB\x86"
                             "\xE2\x80\xB0"
                             "\xC5\xA0"
                             "\xE2\x80\xB9"
                             "\xC5\x92"
                             "\xC2\x8D"
                             "\xC5\xBD"
                             "\xC2\x8F"
                             "\xC2\x90"
                             "\xE2\x80\x98"
                             "\xE2\x80\x99"
                             "\xE2\x80\x9C"
                             "\xE2\x80\x9D"
                             "\xE2\x80\xA2"
                             "\xE2\x80\x93"
                             "\xE2\x80\x94"
                             "\xCB\x9C"
                             "\xE2\x84\xA2"
                             "\xC5\xA1"
                             "\xE2\x80\xBA"
                             "\xC5\x93"
                             "\xC2\x9D"
                             "\xC5\xBE"
                             "\xC5\xB8"
                             "\xC2\xA0"
                             "\xC2\xA1"
                             "\xC2\xA2"
                             "\xC2\xA3"
                             "\xC2\xA4"
                             "\xC2\xA5"
                             "\xC2\xA6"
                             "\xC2\xA7"
                             "\xC2\xA8"
                             "\xC2\xA9"
                             "\xC2\xAA"
                             "\xC2\xAB"
                             "\xC2\xAC"
                             "\xC2\xAD"
                             "\xC2\xAE"
                             "\xC2\xAF"
                             "\xC2\xB0"
                             "\xC2\xB1"
                             "\xC2\xB2"
                             "\xC2\xB3"
                             "\xC2\xB4"
                             "\xC2\xB5"
                             "\xC2\xB6"
                             "\xC2\xB7"
                             "\xC2\xB8"
                             "\xC2\xB9"
                             "\xC2\xBA"
                             "\xC2\xBB"
                             "\xC2\xBC"
                             "\xC2\xBD"
                             "\xC2\xBE"
                             "\xC2\xBF"
                             "\xC3\x80"
                             "\xC3\x81"
                             "\xC3\x82"
                             "\xC3\x83"
                             "\xC3\x84"
                             "\xC3\x85"
                             "\xC3\x86"
                             "\xC3\x87"
                             "\xC3\x88"
                             "\xC3\x89"
                             "\xC3\x8A"
                             "\xC3\x8B"
                             "\xC3\x8C"
                             "\xC3\x8D"
                             "\xC3\x8E"
                             "\xC3\x8F"
                             "\xC3\x90"
                             "\xC3\x91"
                             "\xC3\x92"
                             "\xC3\x93"
                             "\xC3\x94"
                             "\xC3\x95"
                             "\xC3\x96"
                             "\xC3\x97"
                             "\xC3\x98"
                             "\xC3\x99"
                             "\xC3\x9A"
                             "\xC3\x9B"
                             "\xC3\x9C"
                             "\xC3\x9D"
                             "\xC3\x9E"
                             "\xC3\x9F"
                             "\xC3\xA0"
                             "\xC3\xA1"
                             "\xC3\xA2"
                             "\xC3\xA3"
                             "\xC3\xA4"
                             "\xC3\xA5"
                             "\xC3\xA6"
                             "\xC3\xA7"
                             "\xC3\xA8"
                             "\xC3\xA9"
                             "\xC3\xAA"
                             "\xC3\xAB"
                             "\xC3\xAC"
                             "\xC3\xAD"
                             "\xC3\xAE"
                             "\xC3\xAF"
                             "\xC3\xB0"
                             "\xC3\xB1"
                             "\xC3\xB2"
                             "\xC3\xB3"
                             "\xC3\xB4"
                             "\xC3\xB5"
                             "\xC3\xB6"
                             "\xC3\xB7"
                             "\xC3\xB8"
                             "\xC3\xB9"
                             "\xC3\xBA"
                             "\xC3\xBB"
                             "\xC3\xBC"
                             "\xC3\xBD"
                             "\xC3\xBE"
                             "\xC3\xBF";
    // 0x00BBGGRR: red in the low byte.
    EXPECT_EQ(qm::WriteHtml(text, std::vector<qm::Colour>(text.size(), 0x0000FF), "t"),
              Page("t", "<span style=\"color:#ff0000\">" + utf8 + "</span>"));
}

// The apostrophe, the control characters and 0x7F are among the characters that must pass through
// unchanged.
TEST(HtmlExport, AsciiIsWrittenAsItIsButForTheFourMarkupCharacters) {
    std::string text;
    // Starting at 1 leaves out the NUL and puts each character at the index one below its code:
    // the quote, 0x22, sits at 0x21.
    for (int b = 1; b < 0x80; ++b)
        text.push_back(char(b));
    // Each piece resumes one past the character replaced before it. After the quote at 0x21 come
    // three characters from 0x22, then the ampersand at 0x25; 0x15 characters from 0x26 reach up
    // to the less-than sign at 0x3B, and the single one at 0x3C is the equals sign.
    const std::string expected = text.substr(0, 0x21) + "&quot;" + text.substr(0x22, 3) + "&amp;" +
                                 text.substr(0x26, 0x15) + "&lt;" + text.substr(0x3C, 1) + "&gt;" +
                                 text.substr(0x3E);
    // These four pin down the indexes the pieces above were cut at, so a slip in the offsets shows
    // here and not as a puzzling page mismatch.
    ASSERT_EQ(text[0x21], '"');
    ASSERT_EQ(text[0x25], '&');
    ASSERT_EQ(text[0x3B], '<');
    ASSERT_EQ(text[0x3D], '>');
    EXPECT_EQ(qm::WriteHtml(text, std::vector<qm::Colour>(text.size(), 0), "t"),
              Page("t", "<span style=\"color:#000000\">" + expected + "</span>"));
}

TEST(HtmlExport, RunsOfOneColourShareASpan) {
    // Neighbouring equal colours join, and a change closes one span and opens the next with
    // nothing between. Colour 1 has only its low byte set, which is red, hence #010000.
    const std::string html = qm::WriteHtml("abcd", {1, 1, 1, 2}, "t");
    EXPECT_EQ(html,
              Page("t", "<span style=\"color:#010000\">abc</span><span style=\"color:#020000\">d</span>"));
    // An empty text yields an empty pre element, without even an empty span.
    EXPECT_EQ(qm::WriteHtml("", {}, "t"), Page("t", ""));
}
