// A script's world on a small tree: includes followed through a package and a nested include, modules used,
// each file read once until it changes, and names found nearest first.
#include "workspace/ScriptWorld.h"

#include "../platform/TempDir.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The tree is small but has the awkward cases: two includes that include each other, an include
// that pulls in a module, and a function name declared in both an include and a module.
class World : public ::testing::Test {
protected:
    World() {
        std::filesystem::create_directories(dir.path() / "scripts/include");
        std::filesystem::create_directories(dir.path() / "scripts/modules");
        std::filesystem::create_directories(dir.path() / "pkg/gumps");
        qm::test::WriteBytes(dir / "ecompile", "");
        qm::test::WriteBytes(dir / "ecompile.cfg",
                             "ModuleDirectory scripts/modules\nIncludeDirectory scripts\n"
                             "PolScriptRoot scripts\nPackageRoot pkg\n");
        qm::test::WriteBytes(dir / "pkg/gumps/pkg.cfg", "Enabled 1\nName gumps\n");
        // Includes attributes.inc, which includes this file again through its package name, so
        // following includes without remembering the files already seen would never end.
        qm::test::WriteBytes(
            dir / "pkg/gumps/gumps.inc",
            "include \"include/attributes\";\nfunction GFTextLine(byref gump, x, y, color, text)\n"
            "endfunction\nconst GF_STDCOLOR := 1890;\n");
        qm::test::WriteBytes(
            dir / "scripts/include/attributes.inc",
            "use attributes;\ninclude \":gumps:gumps\";\nfunction AP_GetVital(who, vital_name)\n"
            "endfunction\nfunction GetVital(x)\nendfunction\n");
        // GetVital is in attributes.inc as well, with other parameters, so a lookup shows which of
        // the two is preferred.
        qm::test::WriteBytes(dir / "scripts/modules/attributes.em",
                             "GetAttribute(who, name);\nGetVital(who, v);\n");
        qm::test::WriteBytes(dir / "scripts/modules/uo.em", "SendSysMessage(who, text, font := 3);\n");
        workspace.CompilerPath = [this] { return dir / "ecompile"; };
    }
    // The script's text is passed in and start.src is never written to disk; its path only gives
    // the place that includes are resolved from. Calls within one test share the same cache.
    std::shared_ptr<const qm::ScriptWorld> Build(const std::string& text) {
        return qm::ScriptWorld::Build(dir / "scripts/start.src", text, workspace, cache);
    }

    // The order matters: workspace and cache are handed fs and are built after it, and dir is
    // destroyed last.
    qm::test::TempDir dir;
    qm::platform::PlatformFileSystem fs;
    qm::platform::PlatformFolders folders;
    qm::Workspace workspace{fs, folders};
    qm::DeclarationCache cache{fs};
};

TEST_F(World, FollowsIncludesTransitivelyAndFindsNearestFirst) {
    const std::string text = "use uo;\ninclude \":gumps:gumps\";\ninclude \"nowhere\";\n"
                             "function GFTextLine(mine)\n  var GF_STDCOLOR;\n  \nendfunction\n";
    const auto world = Build(text);
    // Four files: gumps.inc, attributes.inc, attributes.em and uo.em. The mutual include adds no
    // duplicate and the script itself is not in the list.
    ASSERT_EQ(world->Files().size(), 4u);
    EXPECT_FALSE(world->Files()[0].module);                                              // gumps.inc
    EXPECT_EQ(world->Files()[1].path.find("attributes.inc") != std::string::npos, true); // through it
    // Modules come after all includes, although "use uo;" is the first line of the script.
    EXPECT_TRUE(world->Files()[2].module);
    // An include that cannot be found is noted as a problem and does not stop the rest from being
    // read.
    ASSERT_EQ(world->Problems().size(), 1u);
    EXPECT_NE(world->Problems()[0].find("nowhere"), std::string::npos);

    // Without an offset the default of -1 means no caret, so parameters and local variables are
    // not considered.
    const auto found = [&](const char* name, std::int32_t at = -1) {
        const qm::ScriptWorld::Found f = world->Find(name, at);
        return f.declaration ? std::string(f.declaration->KindName()) + " " +
                                   std::filesystem::path(f.path).filename().string() + ":" +
                                   std::to_string(f.declaration->line)
                             : std::string("none");
    };
    // The offset of the blank line inside GFTextLine, below its local variable.
    const std::int32_t body = static_cast<std::int32_t>(text.find("  \nendfunction"));
    // Names match in any case, and this one is declared in gumps.inc too.
    EXPECT_EQ(found("gftextline"), "function start.src:4");       // the script's own first
    EXPECT_EQ(found("AP_GetVital"), "function attributes.inc:3"); // an include's include
    EXPECT_EQ(found("GetVital"), "function attributes.inc:5");    // an include before a module
    EXPECT_EQ(found("GetAttribute"), "module function attributes.em:1");
    EXPECT_EQ(found("SendSysMessage"), "module function uo.em:1");
    EXPECT_EQ(found("GF_STDCOLOR"), "constant gumps.inc:4");
    EXPECT_EQ(found("GF_STDCOLOR", body), "local start.src:5"); // the local hides it in its function
    EXPECT_EQ(found("mine", body), "parameter start.src:4");
    // The same parameter is out of reach when no caret is given.
    EXPECT_EQ(found("mine"), "none");
}

TEST_F(World, AnIncludeIsReadOnceUntilItChanges) {
    Build("include \":gumps:gumps\";\n");
    // The script is not counted, since its text never comes from disk.
    EXPECT_EQ(cache.Reads(), 3u); // gumps.inc, attributes.inc, attributes.em
    const auto again = Build("include \":gumps:gumps\";\nvar edited;\n");
    // Editing the script alone reads no include again, while the script's own new variable is
    // found at once.
    EXPECT_EQ(cache.Reads(), 3u);
    EXPECT_NE(again->Find("edited").declaration, nullptr);

    // Adds a parameter and drops the constant, so that both a changed and a vanished declaration
    // show up below.
    qm::test::WriteBytes(dir / "pkg/gumps/gumps.inc", "include \"include/attributes\";\n"
                                                      "function GFTextLine(gump, x, y, color, text, more)\n"
                                                      "endfunction\n");
    const auto changed = Build("include \":gumps:gumps\";\n");
    // One more read, for gumps.inc; attributes.inc and its module did not change and still come
    // from the cache.
    EXPECT_EQ(cache.Reads(), 4u);
    EXPECT_EQ(changed->Find("GFTextLine").declaration->parameters.size(), 6u);
    // The old constant must not linger from the earlier reading.
    EXPECT_EQ(changed->Find("GF_STDCOLOR").declaration, nullptr);
}

} // namespace
