// What a compile replaces of the diagnostics kept, and F8's walk through the last compile's output.
#include "mainwindow/Problems.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

CompilerMessage Message(const std::string& path, int line, const std::string& text) {
    CompilerMessage m;
    m.path = path;
    m.line = line;
    m.column = 1;
    m.text = text;
    return m;
}

std::vector<std::string> Texts(const Problems& p, const std::string& path) {
    std::vector<std::string> out;
    for (const Problems::Entry& e : p.OfFile(path))
        out.push_back(e.message.text + "#" + std::to_string(e.order));
    return out;
}

TEST(Problems, ACompileReplacesWhatItCoveredAndKeepsTheRest) {
    Problems p;
    p.CompileEnded(
        {Message("/s/a.src", 2, "a1"), Message("/s/inc.inc", 1, "i1"), Message("/s/b.src", 3, "b1")}, true,
        "");
    EXPECT_EQ(Texts(p, "/s/a.src"), std::vector<std::string>{"a1#0"});
    // F5 on a.src: its own and its include's replaced, b.src's kept (no longer in the walk).
    const std::vector<std::string> changed =
        p.CompileEnded({Message("/s/inc.inc", 1, "i2")}, false, "/s/a.src");
    EXPECT_EQ(changed, (std::vector<std::string>{"/s/a.src", "/s/inc.inc"}));
    EXPECT_TRUE(Texts(p, "/s/a.src").empty());
    EXPECT_EQ(Texts(p, "/s/inc.inc"), std::vector<std::string>{"i2#0"});
    EXPECT_EQ(Texts(p, "/s/b.src"), std::vector<std::string>{"b1#-1"});
    EXPECT_EQ(p.Last().size(), 1u);
    // Compile All takes everything.
    p.CompileEnded({}, true, "");
    EXPECT_TRUE(p.Files().empty());
}

TEST(Problems, TheWalkGoesRoundBothWays) {
    Problems p;
    EXPECT_EQ(p.Step(-1, true), -1);
    p.CompileEnded({Message("/a", 1, "x"), Message("/a", 2, "y"), Message("/b", 1, "z")}, true, "");
    EXPECT_EQ(p.Step(-1, true), 0);
    EXPECT_EQ(p.Step(-1, false), 2);
    EXPECT_EQ(p.Step(2, true), 0);
    EXPECT_EQ(p.Step(0, false), 2);
    EXPECT_EQ(p.Step(1, true), 2);
}

} // namespace
} // namespace qm
