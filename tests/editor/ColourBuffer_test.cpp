// The gap-buffered colour model against a plain vector of colours, on random edits and past its palette.
#include "editor/ColourBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace qm {
namespace {

// Checks ColourBuffer against plain vectors that hold one colour per character. Runs expands the
// buffer's runs back into such a vector, and checks on the way that they are contiguous, not empty
// and never equal to their neighbour. The random test applies each edit to both sides and compares
// them, and the other tests press on the palette: a fresh start on Assign, reuse of entries, and
// the nearest colour once all are taken.
std::vector<Colour> Runs(const ColourBuffer& buf, std::int32_t pos, std::int32_t count) {
    std::vector<Colour> out;
    buf.ForEachRun(pos, count, [&](std::int32_t start, std::int32_t length, Colour c) {
        EXPECT_EQ(start, pos + std::int32_t(out.size())) << "runs are contiguous";
        EXPECT_GT(length, 0);
        if (!out.empty()) {
            EXPECT_NE(out.back(), c) << "neighbouring runs differ";
        }
        out.insert(out.end(), std::size_t(length), c);
    });
    return out;
}

TEST(ColourBuffer, MatchesAVectorOnRandomEdits) {
    // The fixed seed repeats the same edits on each run of one build, so the step in a failure
    // message can be reached again.
    std::mt19937 rng(5);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const Colour palette[] = {0, RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0), RGB(128, 0, 128)};
    ColourBuffer buf;
    std::vector<Colour> ref;
    buf.Assign(0, 0);
    for (int step = 0; step < 8000; ++step) {
        const auto size = std::int32_t(ref.size());
        const Colour c = palette[uniform(0, 4)];
        const int op = uniform(0, 9);
        if (op < 4) {
            // Mostly near the last edit, as typing is, sometimes far away.
            const std::int32_t pos = uniform(0, size);
            const std::int32_t n = uniform(0, op == 0 ? 100 : 5);
            buf.Insert(pos, n, c);
            ref.insert(ref.begin() + pos, std::size_t(n), c);
        } else if (op < 7) {
            const std::int32_t pos = uniform(0, size);
            const std::int32_t n = uniform(0, std::min(size - pos, 10));
            buf.Erase(pos, n);
            ref.erase(ref.begin() + pos, ref.begin() + pos + n);
        } else {
            const std::int32_t pos = uniform(0, size);
            const std::int32_t n = uniform(0, size - pos);
            // Worked out before the reference is filled, or it would always be false. An empty
            // range counts as unchanged, so Fill with n = 0 must return false.
            const bool changed =
                !std::all_of(ref.begin() + pos, ref.begin() + pos + n, [&](Colour x) { return x == c; });
            EXPECT_EQ(buf.Fill(pos, n, c), changed);
            std::fill_n(ref.begin() + pos, n, c);
        }
        ASSERT_EQ(buf.Size(), std::int32_t(ref.size()));
        // The size is checked after every step, the whole content only on each 97th, since that
        // reads every character.
        if (step % 97 == 0) {
            ASSERT_EQ(buf.Range(0, buf.Size()), ref) << "step " << step;
            const std::int32_t pos = uniform(0, buf.Size());
            const std::int32_t n = uniform(0, buf.Size() - pos);
            ASSERT_EQ(Runs(buf, pos, n), std::vector<Colour>(ref.begin() + pos, ref.begin() + pos + n));
        }
    }
}

TEST(ColourBuffer, AssignKeepsEveryColourOfTheList) {
    std::vector<Colour> colours;
    // Neighbours always differ, so each run is one character long, while only 7 * 3 = 21 colours
    // occur.
    for (int i = 0; i < 1000; ++i)
        colours.push_back(RGB(std::uint8_t(i % 7), 0, std::uint8_t(i % 3)));
    ColourBuffer buf;
    buf.Assign(colours);
    EXPECT_EQ(buf.Range(0, buf.Size()), colours);
    buf.Assign(3, RGB(1, 2, 3));
    EXPECT_EQ(buf.Range(0, 3), std::vector<Colour>(3, RGB(1, 2, 3)));
    EXPECT_EQ(buf.PaletteSize(), 1u) << "a new text starts a new palette";
}

TEST(ColourBuffer, ColoursNoLongerUsedMakeRoomInThePalette) {
    // 1000 colours one after another on the same characters: at most a few are
    // ever in use, so each must come back exactly.
    ColourBuffer buf;
    buf.Assign(10, 0);
    for (int i = 1; i <= 1000; ++i) {
        // The low byte goes to red and the high byte to green, so all 1000 colours differ: 255
        // gives (255, 0, 7) and 256 gives (0, 1, 7).
        const Colour c = RGB(std::uint8_t(i & 0xFF), std::uint8_t(i >> 8), 7);
        buf.Fill(0, 10, c);
        ASSERT_EQ(buf.At(9), c) << i;
    }
    EXPECT_LE(buf.PaletteSize(), 256u);
}

TEST(ColourBuffer, WithEveryPaletteEntryInUseANewColourTakesTheNearest) {
    ColourBuffer buf;
    buf.Assign(256, 0);
    // Each character gets its own red value, so at the end 256 different colours are in use and no
    // entry can be reused.
    for (int i = 0; i < 256; ++i)
        buf.Fill(i, 1, RGB(std::uint8_t(i), 0, 0));
    ASSERT_EQ(buf.At(200), RGB(200, 0, 0));
    // RGB(101, 0, 0) differs only by 1 in blue, while its neighbours 100 and 102 differ in red as
    // well. The insert moves the others up by one, so the colour from 200 is then at 201.
    buf.Insert(0, 1, RGB(101, 0, 1));
    EXPECT_EQ(buf.At(0), RGB(101, 0, 0));
    EXPECT_EQ(buf.At(201), RGB(200, 0, 0)) << "the others keep theirs";
}

} // namespace
} // namespace qm
