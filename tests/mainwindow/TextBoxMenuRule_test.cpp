// When the editor's context menu opens, as mouse events arrive from the text.
#include "mainwindow/TextBoxMenuRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// A script of mouse events: "d2" button 2 down, "u2" up, "m3" a move with buttons 3 held.
// The answer is the events after which the menu opened.
std::vector<std::string> Opened(const std::vector<std::string>& script) {
    TextBoxMenuRule rule;
    std::vector<std::string> opened;
    for (const std::string& e : script) {
        const auto b = static_cast<std::int16_t>(std::stoi(e.substr(1)));
        bool open = false;
        if (e[0] == 'm') open = rule.MouseMove(b);
        if (e[0] == 'd') rule.MouseDown(b);
        if (e[0] == 'u') open = rule.MouseUp(b);
        if (open) opened.push_back(e);
    }
    return opened;
}

using Vec = std::vector<std::string>;

TEST(TextBoxMenuRule, Cases) {
    struct Case {
        const char* name;
        Vec script, opened;
    };
    const std::vector<Case> cases = {
        {"right alone while moving opens", {"d2", "m2", "u2"}, {"m2"}},
        {"the press alone does not", {"d2"}, {}},
        {"a plain right click opens on release", {"m0", "d2", "u2"}, {"u2"}},
        {"left and right together do not", {"d1", "d2", "m3", "u2", "u1"}, {}},
        {"left joins while moving", {"d2", "d1", "m3", "u1", "u2"}, {}},
        {"right joins the held left, no move", {"d1", "d2", "u2", "u1"}, {}},
        {"left alone never", {"d1", "m1", "u1"}, {}},
        {"middle and right never", {"d4", "d2", "m6", "u2", "u4"}, {}},
        // The release went to the open menu; the next plain click still opens.
        {"release unseen after the menu", {"d2", "m2", "m0", "d2", "u2"}, {"m2", "u2"}},
        {"each move with right alone opens again", {"d2", "m2", "m2"}, {"m2", "m2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Opened(c.script), c.opened) << c.name;
}

} // namespace
} // namespace qm
