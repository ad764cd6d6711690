// The search memory's last ten texts, and F3, Shift+F3 and Ctrl+F3 on the editor with what they say.
#include "../editor/EditorFixture.h"

#include "mainwindow/SearchCommands.h"
#include "mainwindow/SearchMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Checks the search history as plain data, the messages made from a search's outcome, and the find
// commands run against an editor. The SearchKeys fixture hands one editor and one memory to
// SearchCommands and turns its callbacks into a list and two counters. Its tests load a text, call
// commands and read back the selection, the memory or what was said. Messages pile up from call to
// call, so the order of the calls is part of what is expected.
TEST(SearchMemory, KeepsTheLastTenNewestFirstWithoutRepeats) {
    SearchMemory memory;
    EXPECT_EQ(memory.Last(), "");
    EXPECT_FALSE(memory.Remember(""));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(memory.Remember("t" + std::to_string(i)));
    ASSERT_EQ(memory.History().size(), SearchMemory::Limit);
    EXPECT_EQ(memory.History().front(), "t11");
    EXPECT_EQ(memory.History().back(), "t2");
    // Remembering the newest text again changes nothing and answers false. t5 is already in the
    // list, so it moves to the front and the size stays at the limit.
    EXPECT_FALSE(memory.Remember("t11"));
    EXPECT_TRUE(memory.Remember("t5"));
    EXPECT_EQ(memory.Last(), "t5");
    EXPECT_EQ(memory.History().size(), SearchMemory::Limit);
    EXPECT_EQ(memory.History()[1], "t11");

    // Without the empty text and the second a, eleven different texts are left, and the cut to ten
    // drops k.
    memory.SetHistory({"a", "", "b", "a", "c", "d", "e", "f", "g", "h", "i", "j", "k"});
    EXPECT_EQ(memory.History(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
}

TEST(SearchMemory, Messages) {
    EXPECT_EQ(SearchMessage({true, false, false}, true), "");
    EXPECT_EQ(SearchMessage({true, false, true}, true), "Search wrapped to the top");
    EXPECT_EQ(SearchMessage({false, false, true}, false), "Search wrapped to the bottom");
    EXPECT_EQ(SearchMessage({false, false, false}, true), "Not found");
    EXPECT_EQ(ReplacedMessage(0), "Not found");
    EXPECT_EQ(ReplacedMessage(1), "Replaced 1 match");
    EXPECT_EQ(ReplacedMessage(100000), "Replaced 100000 matches");
}

class SearchKeys : public ::testing::Test {
protected:
    SearchKeys() {
        commands.Say = [this](const std::string& message) { said.push_back(message); };
        commands.MemoryChanged = [this] { ++changes; };
        commands.OpenFind = [this] { ++opened; };
    }
    std::pair<int, int> Selection() { return {ed.rtb.SelStart(), ed.rtb.SelLength()}; }

    test::Editor ed;
    SearchMemory memory;
    // Built from ed and memory, so it must stay declared below them: members are initialised in
    // the order of declaration.
    SearchCommands commands{ed.syn, memory};
    std::vector<std::string> said;
    int changes = 0;
    int opened = 0;
};

TEST_F(SearchKeys, F3WithoutALastSearchOpensTheDialog) {
    ed.Load("abc");
    commands.FindNext();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(said.empty());
}

TEST_F(SearchKeys, F3AndShiftF3GoFromTheCaretAndComeRound) {
    ed.Load("Foo foo FOO");
    memory.options.matchCase = false;
    memory.Remember("foo");
    // The matches start at 0, 4 and 8. From 1 the search finds 4, then 8, then wraps to 0, and
    // backwards it wraps to 8 again. A find without a wrap still says an empty text.
    ed.rtb.SetSelStart(1);
    commands.FindNext();
    EXPECT_EQ(Selection(), std::make_pair(4, 3));
    commands.FindNext();
    EXPECT_EQ(Selection(), std::make_pair(8, 3));
    commands.FindNext();
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    commands.FindPrevious();
    EXPECT_EQ(Selection(), std::make_pair(8, 3));
    EXPECT_EQ(said, (std::vector<std::string>{"", "", "Search wrapped to the top",
                                              "Search wrapped to the bottom"}));
    // With case respected only the foo at 4 matches, so the search from 8 has to wrap to reach it.
    memory.options.matchCase = true;
    commands.FindNext();
    EXPECT_EQ(said.back(), "Search wrapped to the top");
    EXPECT_EQ(Selection(), std::make_pair(4, 3));
    memory.Remember("bar");
    commands.FindNext();
    EXPECT_EQ(said.back(), "Not found");
    EXPECT_EQ(Selection(), std::make_pair(4, 3));
}

TEST_F(SearchKeys, CtrlF3SearchesForTheWordAtTheCaret) {
    ed.Load("x := CInt(a) + CInt(b)");
    ed.rtb.SetSelStart(6);
    commands.FindWord();
    EXPECT_EQ(Selection(), std::make_pair(15, 4));
    EXPECT_EQ(memory.Last(), "CInt");
    EXPECT_EQ(changes, 1);
    // The next F3 goes on with that word.
    commands.FindNext();
    EXPECT_EQ(Selection(), std::make_pair(5, 4));
    // Position 4 has the equals sign before it and a blank after it, so no word touches the caret.
    // The remembered CInt is not used in its place, or a match would be found.
    ed.rtb.SetSelStart(4);
    ed.rtb.SetSelLength(0);
    said.clear();
    commands.FindWord(); // between two blanks: nothing to search for
    EXPECT_EQ(said, std::vector<std::string>{"Not found"});
}

} // namespace
} // namespace qm
