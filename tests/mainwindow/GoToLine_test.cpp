// Where Go to Line puts the caret.
#include "mainwindow/GoToLine.h"

#include <gtest/gtest.h>

namespace {

TEST(GoToLine, StartOfEachLineCountingCrLfAsTwo) {
    const std::string_view text = "ab\r\ncde\r\n\r\nf";
    const struct {
        std::int32_t line;
        std::int32_t start;
    } cases[] = {{1, 0}, {2, 4}, {3, 9}, {4, 11}, {5, 11}, {1000, 11}, {0, 0}, {-3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(qm::LineStartPosition(text, c.line), c.start) << c.line;
    EXPECT_EQ(qm::LineCount(text), 4);

    // A text ending in a break has an empty last line.
    EXPECT_EQ(qm::LineStartPosition("a\r\n", 2), 3);
    EXPECT_EQ(qm::LineCount("a\r\n"), 2);
    EXPECT_EQ(qm::LineCount(""), 1);
    // Lone breaks are lines of their own too.
    EXPECT_EQ(qm::LineStartPosition("a\nb\rc", 3), 4);
    EXPECT_EQ(qm::LineCount("a\nb\rc"), 3);
}

} // namespace
