// The line index against the lines read off a plain string, under edits that make and break CR LF pairs.
#include "editor/LineIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

// The literal reading: a line starts at 0 and after every CR LF.
std::vector<std::int32_t> StartsOf(const std::string& text) {
    // Even an empty text has its one line at 0. "a\r\n\r\nb" gives 0, 3 and 5.
    std::vector<std::int32_t> starts{0};
    // Adding to i instead of subtracting from the unsigned size keeps an empty text from wrapping
    // around. A CR in the last place has no partner and starts no line.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') starts.push_back(std::int32_t(i) + 2);
    return starts;
}

void Edit(LineIndex& index, std::string& text, std::int32_t pos, std::int32_t removed,
          const std::string& added) {
    // The string changes first, because the neighbours handed to the index are read from the new
    // text: "\n" put at 3 in "ab\rcd" has '\r' before it and, at end = 4, 'c' after it. '\0'
    // stands for the text's edge.
    text.replace(std::size_t(pos), std::size_t(removed), added);
    const std::size_t end = std::size_t(pos) + added.size();
    index.Edited(pos, removed, added, pos > 0 ? text[std::size_t(pos) - 1] : '\0',
                 end < text.size() ? text[end] : '\0');
}

// A failed ASSERT leaves only this function, so the calling test goes on with its next edit.
void ExpectAgrees(const LineIndex& index, const std::string& text, const char* what) {
    const std::vector<std::int32_t> want = StartsOf(text);
    ASSERT_EQ(index.Lines(), std::int32_t(want.size())) << what;
    for (std::size_t line = 0; line < want.size(); ++line)
        ASSERT_EQ(index.Start(std::int32_t(line)), want[line]) << what << ", line " << line;
    std::size_t line = 0;
    for (std::int32_t pos = 0; pos <= std::int32_t(text.size()); ++pos) {
        while (line + 1 < want.size() && want[line + 1] <= pos)
            ++line;
        ASSERT_EQ(index.LineOf(pos), std::int32_t(line)) << what << ", position " << pos;
    }
}

struct EditCase {
    const char* name;
    const char* before;
    std::int32_t pos, removed;
    const char* added;
};

// Each edit makes or breaks a pair at an edge of what it touched.
const EditCase kEdgeCases[] = {
    {"LF after a lone CR", "ab\rcd", 3, 0, "\n"},
    {"CR before a lone LF", "ab\ncd", 2, 0, "\r"},
    {"text between CR and LF", "ab\r\ncd", 3, 0, "x"},
    {"break typed between CR and LF", "ab\r\ncd", 3, 0, "\r\n"},
    {"the CR of a break removed", "ab\r\ncd", 2, 1, ""},
    {"the LF of a break removed", "ab\r\ncd", 3, 1, ""},
    {"a lone CR and LF brought together", "a\rx\nb", 2, 1, ""},
    {"a break replaced by a break", "a\r\n\r\nb", 1, 4, "\r\n"},
    {"a paste of lines", "ab", 1, 0, "1\r\n2\r\n3\r\n"},
    {"lines removed at the end", "a\r\nb\r\nc", 1, 6, ""},
    {"everything replaced", "a\r\nb", 0, 4, "\r\n\r\n"},
    {"CR at the end given an LF", "a\r", 2, 0, "\n"},
};

TEST(LineIndex, EditsAtTheEdgesOfBreaksAgreeWithTheLiteralReading) {
    for (const EditCase& c : kEdgeCases) {
        std::string text = c.before;
        LineIndex index;
        index.Assign(text);
        // Checked before the edit as well, so a wrong Assign shows up apart from a wrong Edited.
        ExpectAgrees(index, text, c.name);
        Edit(index, text, c.pos, c.removed, c.added);
        ExpectAgrees(index, text, c.name);
    }
}

TEST(LineIndex, RandomEditsAnywhereAgreeWithTheLiteralReading) {
    // The fixed seed repeats the same edits on every run with the same standard library, so a
    // reported round can be reached again.
    std::mt19937 rng(25);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char alphabet[] = {'\r', '\n', 'a', '\r', '\n'};
    std::string text = "var x;\r\nif x\r\n\tprint(1);\r\nendif\r\n";
    LineIndex index;
    index.Assign(text);
    for (int round = 0; round < 4000; ++round) {
        const int size = int(text.size());
        // Edits cluster as typing does, with jumps now and then that move the pending shift both ways.
        const int pos =
            uniform(0, 9) == 0 ? uniform(0, size) : std::min(size, uniform(size / 2, size / 2 + 8));
        // About one round in four may remove something, at most 6 characters and never past the
        // end.
        const int removed = uniform(0, 3) == 0 ? uniform(0, std::min(size - pos, 6)) : 0;
        std::string added(std::size_t(uniform(0, 4)), 'x');
        for (char& ch : added)
            ch = alphabet[uniform(0, 4)];
        Edit(index, text, pos, removed, added);
        ExpectAgrees(index, text, ("round " + std::to_string(round)).c_str());
    }
}

} // namespace
} // namespace qm
