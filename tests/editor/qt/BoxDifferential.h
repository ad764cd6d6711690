// A window box against the headless box on random scripts and edits: positions, text and colours alike.
#pragma once

#include "editor/HeadlessTextBox.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qm {

// Lines of every length, empty ones in runs, lone CR and LF here and there:
// a window box finds its line starts differently for each.
inline std::string RandomScript(std::mt19937& rng, int lines) {
    // The bounds are inclusive, as uniform_int_distribution takes them.
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char alphabet[] = "abcdefghij XYZ_();:=\"\t\x80\xA0\x93";
    std::string s;
    for (int i = 0; i < lines; ++i) {
        // The break goes between lines and not after the last one, so the text can end without a
        // line break.
        if (i > 0) s += "\r\n";
        const int kind = uniform(0, 9);
        // Three lines in ten are empty, two have 1 to 3 characters and the other half 4 to 90.
        const int length = kind < 3 ? 0 : kind < 5 ? uniform(1, 3) : uniform(4, 90);
        for (int k = 0; k < length; ++k) {
            const int r = uniform(0, 199);
            // One draw in 200 gives a CR and one an LF. The array size counts the closing zero, so
            // minus 2 is the index of the last real character.
            s += r == 0 ? '\r' : r == 1 ? '\n' : alphabet[uniform(0, int(sizeof alphabet) - 2)];
        }
    }
    return s;
}

inline std::string RandomInsert(std::mt19937& rng) {
    static const char* const pieces[] = {"",         "x",    "\r\n",     "\r",   "\n",
                                         "ab\r\ncd", "\n\r", "\r\n\r\n", "word "};
    // None, one or two pieces. None, or the empty piece, turns the edit into a deletion of the
    // selection, and "\r" followed by "\n" joins into one line break.
    std::string s;
    for (int i = std::uniform_int_distribution<int>(0, 2)(rng); i > 0; --i)
        s += pieces[std::uniform_int_distribution<int>(0, 8)(rng)];
    return s;
}

// Random scripts and edits on a window box and the headless one: every answer alike.
template <class Box> void ExpectAgreesWithTheHeadlessBox() {
    std::mt19937 rng(3);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Box qt;
    HeadlessTextBox ref;
    const std::string text = RandomScript(rng, 3000);
    qt.SetText(text);
    ref.SetText(text);
    ASSERT_EQ(qt.TextLength(), ref.TextLength());
    ASSERT_EQ(qt.LineCount(), ref.LineCount());

    for (int i = 0; i < 3000; ++i) {
        // Positions go two past either end, so both boxes must also treat places outside the text
        // alike.
        const std::int32_t p = uniform(-2, ref.TextLength() + 2);
        ASSERT_EQ(qt.LineStartOf(p), ref.LineStartOf(p)) << "at " << p;
        ASSERT_EQ(qt.LineEndOf(p), ref.LineEndOf(p)) << "at " << p;
        const std::int32_t n = uniform(0, 200);
        ASSERT_EQ(qt.TextRange(p, n), ref.TextRange(p, n)) << "at " << p;
    }

    const Colour colours[] = {0, RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0)};
    for (int i = 0; i < 400; ++i) {
        const std::int32_t start = uniform(0, ref.TextLength());
        const std::int32_t length = uniform(0, 12);
        // Both boxes are driven through the RichTextBox interface, so Box must derive from it. The
        // selection may reach past the end of the text; comparing SelText shows that both cut it
        // off equally.
        for (RichTextBox* box : {static_cast<RichTextBox*>(&qt), static_cast<RichTextBox*>(&ref)}) {
            box->SetSelStart(start);
            box->SetSelLength(length);
        }
        ASSERT_EQ(qt.SelText(), ref.SelText());
        // Every third step colours the selection and the others replace it, so later edits run
        // through text that has colours of its own.
        if (i % 3 == 0) {
            const Colour c = colours[uniform(0, 3)];
            qt.SetSelColor(c);
            ref.SetSelColor(c);
        } else {
            const std::string insert = RandomInsert(rng);
            qt.SetSelText(insert);
            ref.SetSelText(insert);
            ASSERT_EQ(qt.SelStart(), ref.SelStart());
            ASSERT_EQ(qt.TextLength(), ref.TextLength());
            ASSERT_EQ(qt.LineCount(), ref.LineCount()) << "edit " << i;
            // The window starts 20 before the edit, or at 0. An insert has at most 12 bytes, so 60
            // covers it and the text on both sides of it.
            const std::int32_t from = std::max(start - 20, 0);
            ASSERT_EQ(qt.TextRange(from, 60), ref.TextRange(from, 60)) << "edit " << i;
            ASSERT_EQ(qt.ColorRange(from, 60), ref.ColorRange(from, 60)) << "edit " << i;
        }
    }
    // The checks above look near each edit; this one finds a difference left anywhere else.
    EXPECT_EQ(qt.Text(), ref.Text());
    EXPECT_EQ(qt.ColorRange(0, qt.TextLength()), ref.Colours());
}

} // namespace qm
