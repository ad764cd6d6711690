// The text buffer against a plain string under random edits, ranges across the gap included.
#include "editor/TextBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qm {
namespace {

// Applies the same random inserts and erases to a TextBuffer and to a std::string that serves as
// the reference. Each round compares the size, one random range and, unless that range starts at
// the end, one byte; the whole content is compared last.
TEST(TextBuffer, EditsAndRangesAgreeWithAPlainString) {
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 rng(5);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TextBuffer buffer;
    std::string want = "if x\r\n  print(1);\r\nendif";
    buffer.Assign(want);
    for (int round = 0; round < 3000; ++round) {
        const int size = int(want.size());
        const int pos = uniform(0, size);
        if (uniform(0, 2) == 0 && size > 0) {
            // Position may equal the size, which leaves a count of 0 and tests an empty erase at
            // the end.
            const int count = uniform(0, std::min(size - pos, 40));
            buffer.Erase(pos, count);
            want.erase(std::size_t(pos), std::size_t(count));
        } else {
            // Now and then a paste far larger than the gap.
            const std::string bytes(std::size_t(uniform(0, 1) ? uniform(1, 3) : uniform(100, 9000)),
                                    char(uniform(0, 255)));
            buffer.Insert(pos, bytes);
            want.insert(std::size_t(pos), bytes);
        }
        ASSERT_EQ(buffer.Size(), int(want.size()));
        const int from = uniform(0, int(want.size()));
        const int count = uniform(0, int(want.size()) - from);
        ASSERT_EQ(buffer.Range(from, count), want.substr(std::size_t(from), std::size_t(count))) << round;
        if (from < int(want.size())) {
            // At is asked only for positions below the size.
            ASSERT_EQ(buffer.At(from), want[std::size_t(from)]);
        }
    }
    EXPECT_EQ(buffer.Range(0, buffer.Size()), want);
    // Assigning an empty text must drop the old content.
    buffer.Assign("");
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.Range(0, 0), "");
}

} // namespace
} // namespace qm
