// The recent files: newest first, each once, ten at most.
#include "mainwindow/RecentFiles.h"

#include <gtest/gtest.h>

namespace {

using Paths = std::vector<std::string>;

// Twelve paths, 0 to 11, go into a list of ten, so 0 and 1 fall off the end and 2 is the oldest
// left.
TEST(RecentFiles, KeepsTheLastTenOpenedNewestFirstEachOnce) {
    qm::RecentFiles recent;
    for (int i = 0; i < 12; ++i)
        recent.Add("/s/" + std::to_string(i) + ".src");
    ASSERT_EQ(recent.Paths().size(), qm::RecentFiles::Limit);
    EXPECT_EQ(recent.Paths().front(), "/s/11.src");
    EXPECT_EQ(recent.Paths().back(), "/s/2.src");
    recent.Add("/s/5.src"); // opened again: moves to the front
    EXPECT_EQ(recent.Paths()[0], "/s/5.src");
    EXPECT_EQ(std::count(recent.Paths().begin(), recent.Paths().end(), "/s/5.src"), 1);
    EXPECT_EQ(recent.Paths().size(), qm::RecentFiles::Limit);
    // The order is now 5, 11, 10 and so on; taking out 11 moves 10 up and leaves nine.
    recent.Remove("/s/11.src");
    EXPECT_EQ(recent.Paths()[1], "/s/10.src");
    // An empty path is ignored, so the count stays at nine.
    recent.Add("");
    EXPECT_EQ(recent.Paths().size(), qm::RecentFiles::Limit - 1);

    // Blanks and repeats go before the limit counts: 13 entries become 11, and only "/k" is cut.
    recent.SetPaths({"/a", "", "/b", "/a", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j", "/k"});
    EXPECT_EQ(recent.Paths(), (Paths{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"}));
}

} // namespace
