// The call around the caret and its argument, the bold part of a signature, and the order and filter of the
// list of usable names.
#include "completion/ScriptNames.h"

#include "workspace/Declarations.h"

#include <gtest/gtest.h>

namespace {

TEST(NamesAtTheCaret, TheCallAroundTheEndAndItsArgument) {
    const struct {
        const char* code; // the text before the caret
        bool found;
        const char* name;
        int argument;
    } cases[] = {
        {"GFTextLine(gump, ", true, "GFTextLine", 1},
        {"GFTextLine(gump, Max(1, 2)", true, "GFTextLine", 1}, // a nested call's comma is its own
        {"GFTextLine(gump, Max(1, ", true, "Max", 1},
        {"x := AP_GetVital2 (who", true, "AP_GetVital2", 0},
        {"Send(who, array{1, 2, 3}, ", true, "Send", 2},
        {"Send(who, \"a, b\", ", true, "Send", 2}, // commas in a string (masked) are not counted
        {"Send(who, \"a, (b\", x", true, "Send", 2},
        {"Send(who, // a, b\n  x, ", true, "Send", 2}, // nor in a comment
        {"if (a, ", false, "", 0},                     // a keyword is no call
        {"Send(who);\nx := (1, ", false, "", 0},       // a statement ended: no call around
        {"Send(who)", false, "", 0},
        {"(1, 2)", false, "", 0},
    };
    for (const auto& c : cases) {
        const qm::CallSite call = qm::CallAtEnd(qm::MaskCode(c.code), 100);
        EXPECT_EQ(call.found, c.found) << c.code;
        if (!call.found) continue;
        EXPECT_EQ(call.name, c.name) << c.code;
        EXPECT_EQ(call.argument, c.argument) << c.code;
        EXPECT_EQ(call.nameStart, 100 + static_cast<std::int32_t>(std::string(c.code).find(c.name)))
            << c.code;
    }
}

TEST(NamesAtTheCaret, TheArgumentsPlaceInASignature) {
    const std::string s = "GFTextLine(byref gump, x := f(1, 2), text := \"a, b\")";
    auto part = [&](int i) {
        const auto [start, length] = qm::ArgumentSpan(s, i);
        return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    };
    EXPECT_EQ(part(0), "byref gump");
    EXPECT_EQ(part(1), "x := f(1, 2)");
    EXPECT_EQ(part(2), "text := \"a, b\"");
    EXPECT_EQ(qm::ArgumentSpan(s, 3).second, 0);
    EXPECT_EQ(qm::ArgumentSpan("Print", 0).second, 0);
}

TEST(NamesAtTheCaret, TheListShowsEachNameOnceLocalsFirstAndFiltersWithoutCase) {
    // No includes here: the world is the script alone.
    const std::string text = "const GF_COLOR := 1;\nfunction GFText(gump)\n  var gLocal;\n  \nendfunction\n";
    const auto caret = static_cast<std::int32_t>(text.find("  \nendfunction"));
    // ScriptWorld needs a workspace to be built; its script part is what CandidatesAt reads first.
    struct NoDisk : qm::FileSystem {
        std::string Read(const std::string&) override { return {}; }
        void WriteSafely(const std::string&, std::string_view) override {}
        void CreateEmpty(const std::string&) override {}
        bool Exists(const std::string&) override { return false; }
        qm::FileStamp Stamp(const std::string&) override { return {}; }
        std::string_view Separators() const override { return "/"; }
        qm::LineBreak NativeLineBreak() const override { return qm::LineBreak::LF; }
    } disk;
    struct NoFolders : qm::Folders {
        std::vector<std::string> Drives() override { return {"/"}; }
        std::string DriveOf(const std::string&) override { return "/"; }
        std::string DriveRoot(const std::string&) override { return "/"; }
        std::vector<qm::FolderItem> List(const std::string&) override { return {}; }
        char Separator() const override { return '/'; }
    } folders;
    qm::Workspace workspace(disk, folders);
    qm::DeclarationCache cache(disk);
    const auto world = qm::ScriptWorld::Build("/s/start.src", text, workspace, cache);

    const qm::Candidates all = qm::CandidatesAt(world, caret, {"GetVital", " gftext", "Abs"},
                                                {"GetVital(a)", "gftext(x)", "Abs(x)"});
    std::vector<std::string> names;
    for (const qm::ScriptCandidate& c : all->items)
        names.push_back(c.name);
    ASSERT_GE(names.size(), 6u);
    // The parameter and the local by name, the script's own names, the catalogue's; the catalogue's
    // " gftext" is the script's GFText and is not listed twice.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"gLocal", "gump", "GF_COLOR", "GFText", "Abs", "GetVital"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "endfunction"), 1);
    EXPECT_EQ(qm::DetailOf(all->items[3]), "(gump)");
    EXPECT_EQ(qm::DetailOf(all->items[2]), ":= 1");

    std::vector<std::string> filtered;
    for (std::int32_t row : qm::Filtered(*all, "gf"))
        filtered.push_back(all->items[static_cast<std::size_t>(row)].name);
    EXPECT_EQ(filtered, (std::vector<std::string>{"GF_COLOR", "GFText"}));
}

} // namespace
