// Line-break detection and conversion, and the promise that an unedited file is saved byte for byte.
#include "base/LineBreaks.h"

#include <gtest/gtest.h>

#include <random>

using qm::LineBreak;

namespace {

// The bytes run from 0 to 255 in order, so LF (10) comes before CR (13) and the two never touch.
// The string alone therefore holds one lone LF, one lone CR and no CRLF pair.
std::string AllBytes() {
    std::string s;
    // An int counter can reach 256 and end the loop; an unsigned char would wrap to 0 first.
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

TEST(LineBreaks, StyleOfTheFirstBreak) {
    const struct {
        std::string bytes;
        LineBreak fallback, expected;
    } cases[] = {
        {"a\nb", LineBreak::CRLF, LineBreak::LF},
        {"a\r\nb", LineBreak::LF, LineBreak::CRLF},
        {"\n", LineBreak::CRLF, LineBreak::LF},
        {"a\r\nb\nc", LineBreak::LF, LineBreak::CRLF},
        {"a\nb\r\nc", LineBreak::CRLF, LineBreak::LF},
        {"a\rb\nc", LineBreak::CRLF, LineBreak::LF}, // a lone CR is no break
        {"a\rb\r", LineBreak::LF, LineBreak::LF},
        {"no break", LineBreak::CRLF, LineBreak::CRLF},
        {"", LineBreak::LF, LineBreak::LF},
        {AllBytes(), LineBreak::CRLF, LineBreak::LF},
    };
    // Each row with an LF has a fallback opposite to its expected style, so returning the fallback
    // blindly would fail. Rows without an LF must give the fallback back.
    for (const auto& c : cases)
        EXPECT_EQ(qm::DetectLineBreak(c.bytes, c.fallback), c.expected) << testing::PrintToString(c.bytes);
}

TEST(LineBreaks, ConversionsBothWays) {
    const struct {
        std::string file;
        LineBreak style;
        std::string box;
    } cases[] = {
        {"a\nb\n", LineBreak::LF, "a\r\nb\r\n"},
        {"\n\n", LineBreak::LF, "\r\n\r\n"},
        {"a\rb\n", LineBreak::LF, "a\rb\r\n"},
        {"a\r\r\nb", LineBreak::CRLF, "a\r\r\nb"},
        {"a\r\nb\nc", LineBreak::CRLF, "a\r\nb\nc"},
        {std::string("\0\n\0", 3), LineBreak::LF, std::string("\0\r\n\0", 4)},
        {"", LineBreak::LF, ""},
    };
    // Under LF style each lone LF becomes CRLF for the box; under CRLF style the bytes pass
    // through, so the lone LF in "a\r\nb\nc" stays. The NUL rows give their length because a plain
    // literal would end at the first NUL.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        EXPECT_EQ(qm::FileBytesToBoxText(c.file, c.style), c.box);
        std::string inPlace = c.file;
        qm::FileBytesToBoxTextInPlace(inPlace, c.style);
        EXPECT_EQ(inPlace, c.box);
        EXPECT_EQ(qm::BoxTextToFileBytes(c.box, c.style), c.file);
    }
    // The editor's own text, written to an LF file.
    EXPECT_EQ(qm::BoxTextToFileBytes("x\r\n\ty\r\n", LineBreak::LF), "x\n\ty\n");
}

// Opening and saving without edits, as the store does it: detect, to the box, back.
std::string RoundTrip(const std::string& file, LineBreak native) {
    // The style is detected once and used in both directions; native matters only when the file
    // has no break.
    LineBreak style = qm::DetectLineBreak(file, native);
    return qm::BoxTextToFileBytes(qm::FileBytesToBoxText(file, style), style);
}

TEST(LineBreaks, EveryByteValueSurvives) {
    for (LineBreak native : {LineBreak::LF, LineBreak::CRLF}) {
        EXPECT_EQ(RoundTrip(AllBytes(), native), AllBytes());
        // The leading CRLF settles the style, so the lone LF inside AllBytes must pass through
        // without gaining a CR.
        const std::string crlf = "first\r\n" + AllBytes() + "\r\n" + AllBytes(); // lone LF and CR inside
        EXPECT_EQ(RoundTrip(crlf, native), crlf);
        const std::string lf = "first\n" + AllBytes() + "\n\t\0end";
        EXPECT_EQ(RoundTrip(lf, native), lf);
    }
}

TEST(LineBreaks, OnlyAnLfFileHoldingCrLfComesBackChanged) {
    EXPECT_EQ(RoundTrip("a\nb\r\nc", LineBreak::LF), "a\nb\nc");

    // Random texts over the bytes that matter; the exception is exactly the documented one.
    std::mt19937 random(20240229);
    // A small alphabet makes CR next to LF frequent in texts of 0 to 11 bytes, and the fixed seed
    // repeats the same texts on every run.
    const char alphabet[] = {'\r', '\n', 'a', '\0', '\t'};
    for (int n = 0; n < 5000; ++n) {
        std::string file;
        for (int len = random() % 12; len > 0; --len)
            file += alphabet[random() % std::size(alphabet)];
        for (LineBreak native : {LineBreak::LF, LineBreak::CRLF}) {
            // A loss needs both an LF as the first break and a CRLF somewhere later. The box then
            // shows both kinds alike, and saving turns both into LF.
            const bool lossy =
                qm::DetectLineBreak(file, native) == LineBreak::LF && file.find("\r\n") != std::string::npos;
            if (!lossy)
                EXPECT_EQ(RoundTrip(file, native), file) << testing::PrintToString(file);
            else
                EXPECT_EQ(RoundTrip(file, native), qm::BoxTextToFileBytes(file, LineBreak::LF));
        }
    }
}

} // namespace
