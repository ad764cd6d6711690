// The skin's caption convention and its table.
#include "mainwindow/MenuCaptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The first "|" ends the text, and a key follows only if "#" comes next: "A|B" gives the text "A"
// and no key. Later separators belong to the key, so "A|#x|#y" gives "x|#y".
TEST(MenuCaptions, SplitsTextFromTheImageKey) {
    const struct {
        const char* caption;
        const char* text;
        const char* key;
    } cases[] = {{"New|#s_Key1", "New", "s_Key1"},
                 {"Exit|#exit", "Exit", "exit"},
                 {"Select All", "Select All", ""},
                 {"-", "-", ""},
                 {"&File", "&File", ""},
                 {"A|B", "A", ""},
                 {"|#k", "", "k"},
                 {"A|#", "A", ""},
                 {"A|#x|#y", "A", "x|#y"}};
    for (const auto& c : cases) {
        const qm::SplitCaption split = qm::SplitMenuCaption(c.caption);
        EXPECT_EQ(split.text, c.text) << c.caption;
        EXPECT_EQ(split.key, c.key) << c.caption;
    }
}

TEST(MenuCaptions, EveryKeyButExitNamesAnImageOfTheList) {
    const std::set<std::string_view> images(qm::ImageListKeys.begin(), qm::ImageListKeys.end());
    // A set drops repeats, so this size also proves that the 19 keys differ from each other.
    EXPECT_EQ(images.size(), 19u);
    std::set<std::string> named;
    for (const qm::MenuCaption& c : qm::SkinCaptions) {
        const std::string key = qm::SplitMenuCaption(c.caption).key;
        if (key.empty()) continue;
        named.insert(key);
        // "exit" is the one key that may lack an image; another key missing from the list fails
        // here with its menu item named.
        if (key != "exit") {
            EXPECT_TRUE(images.count(key)) << c.item;
        }
    }
    EXPECT_FALSE(images.count("exit"));
    // s_Key16, s_Key18 and s_Key19 are in the list but no caption names them.
    for (const char* unused : {"s_Key16", "s_Key18", "s_Key19"})
        EXPECT_FALSE(named.count(unused)) << unused;
    // The list does not follow the key numbers, so an image's position can't be worked out from
    // its key.
    EXPECT_EQ(qm::ImageListKeys[9], "s_Key11");
    EXPECT_EQ(qm::ImageListKeys[11], "s_Key10");
}

} // namespace
