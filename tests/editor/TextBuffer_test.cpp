// The text buffer against a plain string under random edits, ranges across the gap included.
#include "editor/TextBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>

namespace qm {
namespace {

// One random edit of the buffer and of the string beside it: an erase, a
// few bytes typed, or now and then a paste far larger than the gap.
template <class Uniform> void RandomEdit(TextBuffer& buffer, std::string& want, Uniform& uniform) {
    // The position runs from 0 to the size inclusive, so edits at the very end, and in an empty
    // text, are part of the mix.
    const int size = int(want.size());
    const int pos = uniform(0, size);
    // About one edit in three erases, provided there is something to erase. The count stops at the
    // end of the text and may be 0, which must change nothing.
    if (uniform(0, 2) == 0 && size > 0) {
        const int count = uniform(0, std::min(size - pos, 40));
        buffer.Erase(pos, count);
        want.erase(std::size_t(pos), std::size_t(count));
    } else {
        // One byte value repeated, the zero byte included: half the time 1 to 3 of them, otherwise
        // 100 to 9000.
        const std::string bytes(std::size_t(uniform(0, 1) ? uniform(1, 3) : uniform(100, 9000)),
                                char(uniform(0, 255)));
        buffer.Insert(pos, bytes);
        want.insert(std::size_t(pos), bytes);
    }
}

TEST(TextBuffer, EditsAndRangesAgreeWithAPlainString) {
    std::mt19937 rng(5);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TextBuffer buffer;
    std::string want = "if x\r\n  print(1);\r\nendif";
    buffer.Assign(want);
    for (int round = 0; round < 3000; ++round) {
        RandomEdit(buffer, want, uniform);
        ASSERT_EQ(buffer.Size(), int(want.size()));
        // The range stays inside the text: it may start at the very end, where the count can only
        // be 0.
        const int from = uniform(0, int(want.size()));
        const int count = uniform(0, int(want.size()) - from);
        ASSERT_EQ(buffer.Range(from, count), want.substr(std::size_t(from), std::size_t(count))) << round;
        // The end of the text is a valid start for a range but has no byte to read, so At is
        // skipped there.
        if (from < int(want.size())) {
            ASSERT_EQ(buffer.At(from), want[std::size_t(from)]);
        }
    }
    EXPECT_EQ(buffer.Range(0, buffer.Size()), want);
    buffer.Assign("");
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.Range(0, 0), "");
}

TEST(TextBuffer, SharedTextStaysAsItWasWhileTheBufferGoesOnChanging) {
    // Edits at the gap, away from it, past its room, a whole new text: each
    // shared text keeps the bytes of its moment, and the buffer its own.
    std::mt19937 rng(11);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TextBuffer buffer;
    std::string want(20000, 'a');
    for (char& ch : want)
        ch = char('a' + uniform(0, 25));
    buffer.Assign(want);
    std::vector<std::pair<SharedText, std::string>> held;
    for (int round = 0; round < 400; ++round) {
        // The share is taken before this round's edit, with a copy of the string from the same
        // moment.
        if (round % 7 == 0) held.emplace_back(buffer.Share(), want);
        // Now and then the older half is let go: at round 49 eight shares are held and four are
        // dropped. Later edits then run beside fewer old shares.
        if (round % 50 == 49) held.erase(held.begin(), held.begin() + std::ptrdiff_t(held.size() / 2));
        if (round % 97 == 96) {
            want = std::string(std::size_t(uniform(0, 3000)), 'z');
            buffer.Assign(want);
        } else {
            RandomEdit(buffer, want, uniform);
        }
        ASSERT_EQ(buffer.Range(0, buffer.Size()), want) << round;
        for (const auto& [shared, then] : held)
            ASSERT_EQ(shared.bytes, then) << round;
    }
}

TEST(TextBuffer, SharingTwiceWithNoChangeBetweenCopiesNothing) {
    TextBuffer buffer;
    buffer.Assign("if x\r\nendif");
    buffer.Insert(2, "yy");
    const SharedText first = buffer.Share();
    const SharedText second = buffer.Share();
    EXPECT_EQ(first.bytes, "ifyy x\r\nendif");
    // Equal data pointers show that both shares stand on the same bytes; equal contents alone
    // would not tell a copy from the original.
    EXPECT_EQ(first.bytes.data(), second.bytes.data());
}

TEST(TextBuffer, AReaderOnAnotherThreadSeesItsTextWholeWhileTheBufferIsEdited) {
    TextBuffer buffer;
    std::string want(200000, 'q');
    buffer.Assign(want);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    for (int round = 0; round < 20; ++round) {
        SharedText shared = buffer.Share();
        const std::string then = want;
        // The thread holds its own copy of the share. The rest is captured by reference, which
        // holds because the thread is joined before this round's variables go.
        std::thread reader([&, shared] {
            while (!stop.load())
                if (shared.bytes != then) wrong.fetch_add(1);
        });
        for (int k = 0; k < 200; ++k) {
            // Multiples of two large numbers spread the edits over the text. In round 0, step 30
            // gives 237570 modulo 200031, which is position 37539.
            const std::int32_t at = std::int32_t((k * 7919 + round * 104729) % (want.size() + 1));
            buffer.Insert(at, "xy");
            want.insert(std::size_t(at), "xy");
            // After the insert the text is longer than half of the position, so there is a byte to
            // erase. The text grows by one byte a step.
            buffer.Erase(at / 2, 1);
            want.erase(std::size_t(at / 2), 1);
        }
        // The reader loops until it sees the flag, so it must be set before the join and cleared
        // again for the next round's reader. The ASSERT comes after the join because a failing one
        // returns, and destroying a thread still joinable ends the program.
        stop = true;
        reader.join();
        stop = false;
        ASSERT_EQ(buffer.Range(0, buffer.Size()), want);
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace qm
