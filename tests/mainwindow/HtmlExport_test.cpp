// The HTML export and the code page it shows bytes with.
#include "base/Cp1252.h"
#include "mainwindow/HtmlExport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

namespace {

// The text inside <pre>, tags removed and entities undone, as UTF-8.
std::string PreText(const std::string& html) {
    const std::size_t a = html.find("<pre>") + 5;
    const std::size_t b = html.find("</pre>");
    std::string inner = std::regex_replace(html.substr(a, b - a), std::regex("<[^>]*>"), "");
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (std::size_t at = inner.find(from); at != std::string::npos; at = inner.find(from, at + 1))
            inner.replace(at, std::strlen(from), to);
    }
    return inner;
}

std::string Utf8Of(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        const char32_t c = qm::Cp1252ToUnicode(b);
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace

TEST(Cp1252, EveryByteMapsToACharacterAndBack) {
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(qm::UnicodeToCp1252(qm::Cp1252ToUnicode(static_cast<unsigned char>(b))), b) << b;
    EXPECT_EQ(qm::Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(qm::Cp1252ToUnicode(0x81), U'\u0081'); // undefined in 1252: Latin-1
    EXPECT_EQ(qm::Cp1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(qm::UnicodeToCp1252(U'\u2603'), -1);
}

TEST(HtmlExport, EveryByteAppearsOnceInOrderWithItsColour) {
    std::string text;
    for (int b = 1; b < 256; ++b)
        text.push_back(char(b));
    text += "if x < 3 && \"a\" > b\r\nend";
    std::vector<qm::Colour> colours(text.size(), 0);
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = (i / 7) % 2 ? 0xFF0000 : 0x00C000;
    const std::string html = qm::WriteHtml(text, colours, "x<y>.src");
    EXPECT_EQ(PreText(html), Utf8Of(text));
    EXPECT_NE(html.find("<title>x&lt;y&gt;.src</title>"), std::string::npos);
    EXPECT_NE(html.find("<span style=\"color:#0000ff\">"), std::string::npos); // 0x00BBGGRR: blue
    EXPECT_NE(html.find("<span style=\"color:#00c000\">"), std::string::npos);
    EXPECT_NE(html.find("\r\nend"), std::string::npos); // line breaks kept as given
}

TEST(HtmlExport, RunsOfOneColourShareASpan) {
    const std::string html = qm::WriteHtml("abcd", {1, 1, 1, 2}, "t");
    EXPECT_NE(html.find(">abc</span><span style=\"color:#020000\">d</span>"), std::string::npos);
    EXPECT_EQ(PreText(qm::WriteHtml("", {}, "t")), "");
}
