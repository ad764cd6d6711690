// The configuration dialog's window-free rules: which chosen programs are taken, labels and argument entries.
#include "settings/ConfigRules.h"

#include <gtest/gtest.h>

// Checks the dialog's rules as plain functions, with no window open. SearchPathAccepts gets the
// row, the path, the system and the executable flag as arguments, so the rules of both systems run
// on one machine. The other functions build or split short texts. The tests share no state and may
// run in any order.
TEST(ConfigRules, SearchPathTakesTheRightProgramOnEachSystem) {
    struct Case {
        int row;
        const char* path;
        bool windows, executable, taken;
    };
    // On Windows "Client.exe" fails while the 14 characters of "C:\UO\game.exe" pass, so row 1
    // goes by length and extension and not by the program's name. Rows 0 and 2 also need the right
    // name.
    const Case cases[] = {
        // Windows: the minimum lengths reject the proposed name a cancel leaves.
        {0, "pol.exe", true, false, false},
        {0, "C:\\pol.exe", true, false, true},
        {0, "C:\\POL\\POL.EXE", true, false, true},
        {0, "C:\\POL\\polserver.exe", true, false, false},
        {1, "Client.exe", true, false, false},
        {1, "C:\\UO\\uo.exe", true, false, false}, // 12 characters
        {1, "C:\\UO\\game.exe", true, false, true},
        {1, "C:\\UO\\client", true, true, false},
        {2, "eCompile.exe", true, false, false},
        {2, "C:\\e\\eCompile.exe", true, false, true},
        // Elsewhere: the programs have no extension.
        {0, "pol", false, true, false},
        {0, "/srv/pol/pol", false, true, true},
        {0, "/srv/pol/Pol.exe", false, false, true},
        {0, "/srv/pol/pol.sh", false, true, false},
        {1, "/games/uo/client", false, true, true},
        {1, "/games/uo/notes.txt", false, false, false},
        {1, "/games/uo/Client.EXE", false, false, true},
        {2, "/srv/pol/scripts/ecompile", false, true, true},
        {2, "/srv/pol/scripts/ECOMPILE.exe", false, false, true},
        {2, "/srv/pol/scripts/ecompile2", false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::SearchPathAccepts(c.row, c.path, c.windows, c.executable), c.taken) << c.path;
    EXPECT_STREQ(qm::PathSearchOf(0, true).filter, "PoL Server (*.exe)|*.exe|");
    EXPECT_STREQ(qm::PathSearchOf(2, true).proposedName, "eCompile.exe");
}

TEST(ConfigRules, LabelsAndArgumentEntries) {
    EXPECT_EQ(qm::LabelPosText(-1, 3), "-1:3");
    EXPECT_EQ(qm::LabelPosText(2, 10), "2:10");
    EXPECT_EQ(qm::ArgumentEntry("d", "Dictionary "), "d as Dictionary ");
    // The entry is cut at " as ", so a type of two words stays whole.
    EXPECT_EQ(qm::SplitArgumentEntry("who as Character Reference"),
              (std::pair<std::string, std::string>{"who", "Character Reference"}));
    // Without " as " the whole entry is the name and the type is empty.
    EXPECT_EQ(qm::SplitArgumentEntry("bare"), (std::pair<std::string, std::string>{"bare", ""}));
}
