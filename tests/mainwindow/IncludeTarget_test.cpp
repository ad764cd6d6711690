// Finding the file an include or use line names, on a small tree of folders with its own ecompile.cfg.
#include "mainwindow/IncludeTarget.h"

#include "../platform/TempDir.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using qm::ScriptReference;

// Each row runs one line through ReferenceOnLine. The keyword matches in any case, after leading
// blanks, and needs no space before a quote. An include needs a non-empty quoted name, a use takes
// a bare one, and both need the closing semicolon. Words that only begin with a keyword, such as
// "user" and "included", give no reference.
TEST(IncludeLines, ReadsIncludeAndUseLines) {
    const struct {
        const char* line;
        bool found;
        bool isUse;
        const char* name;
    } cases[] = {
        {"include \"util\";", true, false, "util"},
        {"   Include \":combat:hooks\" ;  // why", true, false, ":combat:hooks"},
        {"include\"x.inc\";", true, false, "x.inc"},
        {"use uo;", true, true, "uo"},
        {"\tUSE  os ;", true, true, "os"},
        {"include util;", false, false, ""},
        {"include \"\";", false, false, ""},
        {"include \"a\"", false, false, ""},
        {"use;", false, false, ""},
        {"user;", false, false, ""},
        {"included \"x\";", false, false, ""},
        {"var x := 1;", false, false, ""},
    };
    for (const auto& c : cases) {
        const auto ref = qm::ReferenceOnLine(c.line);
        // ASSERT stops the test at the first disagreement, so past this point ref and c.found
        // agree. Rows that expect nothing leave at the next line, which is why their isUse and
        // name are never compared.
        ASSERT_EQ(ref.has_value(), c.found) << c.line;
        if (!ref) continue;
        EXPECT_EQ(ref->isUse, c.isUse) << c.line;
        EXPECT_EQ(ref->name, c.name) << c.line;
    }
}

// Keys are read in any case and may be parted from the value by "=", by "=" with blanks round it,
// or by a blank alone. The CR of each break must not end up in a value, and the
// OnlyCompileUpdatedScripts line must not disturb the folders.
TEST(IncludeLines, ReadsTheCompilersFolders) {
    const qm::CompilerFolders cfg = qm::ParseEcompileCfg("# comment\r\n"
                                                         "ModuleDirectory=C:\\pol\\scripts\\modules\r\n"
                                                         "includedirectory C:\\pol\\scripts\r\n"
                                                         "PolScriptRoot = C:\\pol\\scripts\r\n"
                                                         "PackageRoot=C:\\pol\\pkg\r\n"
                                                         "// PackageRoot=C:\\old\r\n"
                                                         "PackageRoot=C:\\pol\\devpkg\r\n"
                                                         "OnlyCompileUpdatedScripts=1\r\n");
    EXPECT_EQ(cfg.ModuleDirectory, "C:\\pol\\scripts\\modules");
    EXPECT_EQ(cfg.IncludeDirectory, "C:\\pol\\scripts");
    EXPECT_EQ(cfg.PolScriptRoot, "C:\\pol\\scripts");
    // PackageRoot is the key that may repeat: its values gather in file order, and the root in the
    // "//" line stays out.
    EXPECT_EQ(cfg.PackageRoot, (std::vector<std::string>{"C:\\pol\\pkg", "C:\\pol\\devpkg"}));
}

// GoogleTest builds a new fixture object for each TEST_F, so each test gets its own tree on the
// real file system and no test sees another's changes.
class IncludeTree : public ::testing::Test {
protected:
    // The members declared below are already constructed when this body runs, so dir can be used
    // here. Inside the body, fs is the std::filesystem alias and hides the member fs.
    IncludeTree() {
        namespace fs = std::filesystem;
        for (const char* folder : {"scripts/include", "scripts/modules", "pkg/systems/combat/include",
                                   "pkg/items", "devpkg/spells", "work"})
            fs::create_directories(dir.path() / folder);
        // The files are empty because only their presence and place matter. beside.inc is there
        // twice, next to the script and in the include folder, so that a lookup can show which of
        // the two wins.
        for (const char* file :
             {"work/start.src", "work/beside.inc", "scripts/include/client.inc", "scripts/shared.inc",
              "scripts/beside.inc", "scripts/modules/uo.em", "pkg/systems/combat/hooks.inc",
              "pkg/systems/combat/include/damage.inc", "devpkg/spells/spells.inc"})
            qm::test::WriteBytes(dir / file, "");
        // A package is known by the Name line of its pkg.cfg. This one lies two levels under its
        // root, so looking only at the root's direct sub-folders would miss it.
        qm::test::WriteBytes(dir / "pkg/systems/combat/pkg.cfg", "Enabled 1\r\nName combat\r\n");
        qm::test::WriteBytes(dir / "pkg/items/pkg.cfg", "Name items\r\n");
        qm::test::WriteBytes(dir / "devpkg/spells/pkg.cfg", "name   Spells\n");
        // The values hold the temporary folder's path, so the file has to be put together at run
        // time. The two PackageRoot lines let a name be looked up beyond the first root.
        qm::test::WriteBytes(dir / "ecompile.cfg", "ModuleDirectory=" + (dir / "scripts/modules") +
                                                       "\nIncludeDirectory=" + (dir / "scripts") +
                                                       "\nPolScriptRoot=" + (dir / "scripts") +
                                                       "\nPackageRoot=" + (dir / "pkg") +
                                                       "\nPackageRoot=" + (dir / "devpkg") + "\n");
        cfg = qm::ParseEcompileCfg(qm::test::ReadBytes(dir / "ecompile.cfg"));
    }
    // Every lookup starts from work/start.src, which makes work the folder "beside the script". A
    // name that is not found comes out as a std::runtime_error, not as an empty path.
    std::string Find(bool isUse, const char* name) {
        return finder.Find(ScriptReference{isUse, name}, dir / "work/start.src", cfg);
    }

    qm::test::TempDir dir;
    qm::platform::PlatformFileSystem fs;
    qm::platform::PlatformFolders folders;
    // Members are initialised in the order they are declared, so fs and folders must stay above
    // finder, which is built from them.
    qm::IncludeFinder finder{fs, folders};
    qm::CompilerFolders cfg;
};

// A name of the form ":package:file" is tried in the package's folder and in its include
// sub-folder: ":combat:damage" has no damage.inc beside pkg.cfg and ends at
// pkg/systems/combat/include/damage.inc. With an empty package name, as in "::include/client", the
// script folders are used.
TEST_F(IncludeTree, FindsEachKindOfNameWhereTheCompilerLooks) {
    const struct {
        bool isUse;
        const char* name;
        const char* path;
    } cases[] = {
        {false, "beside", "work/beside.inc"},                    // beside the script comes first
        {false, "shared", "scripts/shared.inc"},                 // then the include folder
        {false, "include/client", "scripts/include/client.inc"}, // a sub-folder of it
        {false, "shared.inc", "scripts/shared.inc"},             // an extension is kept
        {false, ":combat:hooks", "pkg/systems/combat/hooks.inc"},
        {false, ":combat:damage", "pkg/systems/combat/include/damage.inc"},
        {false, ":spells:spells", "devpkg/spells/spells.inc"}, // the second root; names in any case
        {false, "::include/client", "scripts/include/client.inc"},
        {true, "uo", "scripts/modules/uo.em"},
    };
    // Windows joins with "\\" and keeps a name's own "/": compared as paths.
    auto normal = [](const std::string& p) { return std::filesystem::path(p).lexically_normal(); };
    for (const auto& c : cases)
        EXPECT_EQ(normal(Find(c.isUse, c.name)), normal(dir / c.path)) << c.name;
}

// The message must help the user find the mistake. A plain name is reported with the extension
// that was added, "missing.inc" or "nomodule.em". An unknown package is named, and for a known
// package without the file, as with items, the whole reference is quoted.
TEST_F(IncludeTree, ANameThatIsNowhereSaysSo) {
    const struct {
        bool isUse;
        const char* name;
        const char* said; // part of the message
    } cases[] = {{false, "missing", "missing.inc"},
                 {false, ":nosuchpkg:x", "nosuchpkg"},
                 {false, ":items:x", ":items:x"},
                 {true, "nomodule", "nomodule.em"}};
    for (const auto& c : cases) {
        try {
            Find(c.isUse, c.name);
            // Reached only when Find returns; without it a name that was wrongly found would pass
            // unnoticed.
            ADD_FAILURE() << c.name << " was found";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
    }
}

} // namespace
