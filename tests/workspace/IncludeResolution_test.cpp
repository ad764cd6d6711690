// Finding the file an include or use line names as POL's compiler does, on a small tree of folders with
// packages (one disabled, one without an Enabled line, two of one name) and an ecompile.cfg with
// relative and absolute paths.
#include "workspace/IncludeResolver.h"
#include "workspace/Workspace.h"

#include "../platform/TempDir.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformFolders.h"
#include "workspace/ConfigText.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qm::ScriptReference;

// Keywords are read in any case and may touch the opening quote, but must be whole words: "user;"
// and "included" are no references. The closing semicolon is required and an empty name is
// refused. In rows with found false the last two columns are not compared.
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
        {"include util;", true, false, "util"}, // the compiler takes a bare name too
        {"use uo;", true, true, "uo"},
        {"\tUSE  os ;", true, true, "os"},
        {"use \"os\";", true, true, "os"},
        {"include \"\";", false, false, ""},
        {"include \"a\"", false, false, ""},
        {"include a b;", false, false, ""},
        {"use;", false, false, ""},
        {"user;", false, false, ""},
        {"included \"x\";", false, false, ""},
        {"var x := 1;", false, false, ""},
    };
    for (const auto& c : cases) {
        const auto ref = qm::ReferenceOnLine(c.line);
        // This has to be an ASSERT: with a mere EXPECT, a row that should be found but is not
        // would skip its remaining checks, and one wrongly found would be compared with
        // placeholder columns.
        ASSERT_EQ(ref.has_value(), c.found) << c.line;
        // Rows that expect no reference are done here; below this line the optional holds a value.
        if (!ref) continue;
        EXPECT_EQ(ref->isUse, c.isUse) << c.line;
        EXPECT_EQ(ref->name, c.name) << c.line;
    }
}

TEST(IncludeLines, ReadsTheCompilersFolders) {
    // The text starts with a UTF-8 byte order mark, directly before a "#" comment. Keys come in
    // mixed case and are parted from their values by a blank, by "=" or by "=" with blanks around
    // it. A key that is not a folder, as on the last line, does not disturb the others.
    const qm::CompilerFolders cfg = qm::ParseEcompileCfg("\xEF\xBB\xBF# comment\r\n"
                                                         "ModuleDirectory=C:\\pol\\scripts\\modules\r\n"
                                                         "includedirectory C:\\pol\\scripts\r\n"
                                                         "IncludeDirectory C:\\second\\is\\not\\read\r\n"
                                                         "PolScriptRoot = C:\\pol\\scripts\r\n"
                                                         "PackageRoot=C:\\pol\\pkg\r\n"
                                                         "// PackageRoot=C:\\old\r\n"
                                                         "PackageRoot \"C:\\\\pol\\\\dev pkg\"\r\n"
                                                         "OnlyCompileUpdatedScripts=1\r\n");
    EXPECT_EQ(cfg.ModuleDirectory, "C:\\pol\\scripts\\modules");
    // The first IncludeDirectory line wins, here the one with the lower-case key; a later one does
    // not replace it.
    EXPECT_EQ(cfg.IncludeDirectory, "C:\\pol\\scripts");
    EXPECT_EQ(cfg.PolScriptRoot, "C:\\pol\\scripts");
    // PackageRoot is the one key that adds up, in the order of its lines, and the root commented
    // out with "//" is not among them. Inside quotes a doubled backslash stands for one and blanks
    // are kept; the unquoted paths above keep their single backslashes as written.
    EXPECT_EQ(cfg.PackageRoot, (std::vector<std::string>{"C:\\pol\\pkg", "C:\\pol\\dev pkg"}));
}

TEST(PackageVersions, CompareNumberByNumber) {
    // The second numbers decide, 12 against 2; compared as text, "1.12" would come before "1.2".
    EXPECT_GT(qm::CompareVersions("1.12", "1.2"), 0);
    EXPECT_LT(qm::CompareVersions("0.5", "1"), 0);
    // Numbers missing at the end count as zero, so "93" equals "93.0.0".
    EXPECT_EQ(qm::CompareVersions("93", "93.0.0"), 0);
    // The first differing number settles it, 3 against 2, although the other version has more
    // parts.
    EXPECT_GT(qm::CompareVersions("1.3", "1.2.3"), 0);
}

// Brings separators and "." or ".." parts into one form so that paths built in different ways can
// be compared. It works on the text alone and does not look at the disk. A trailing separator
// survives it, so "scripts/" and "scripts" still differ.
std::string Normal(const std::string& p) {
    return std::filesystem::path(p).lexically_normal().string();
}

// The tree is built anew for each test, so a test may rewrite its files without disturbing the
// others.
class IncludeTree : public ::testing::Test {
protected:
    IncludeTree() {
        namespace fs = std::filesystem;
        // create_directories makes the parents as well: pol/pkg/systems exists only as the parent
        // of combat and has no pkg.cfg, which makes combat a nested package.
        for (const char* folder :
             {"pol/scripts/include", "pol/scripts/modules", "pol/pkg/systems/combat/include", "pol/pkg/items",
              "pol/pkg/magic", "pol/pkg/housing", "pol/pkg/.git", "pol/pkg/template", "pol/pkg/old",
              "devpkg/spells", "devpkg/guilds", "work"})
            fs::create_directories(dir.path() / folder);
        // The files are empty because only their names and places matter. Some names are there
        // twice on purpose: beside.inc next to the script and in the include folder, both.inc in
        // the package and in its include folder. The x.inc files in .git and template exist so
        // that a lookup there fails because of the folder and not for want of a file.
        for (const char* file :
             {"pol/ecompile", "work/start.src", "work/beside.inc", "pol/scripts/include/client.inc",
              "pol/scripts/shared.inc", "pol/scripts/beside.inc", "pol/scripts/modules/uo.em",
              "pol/pkg/systems/combat/hooks.inc", "pol/pkg/systems/combat/include/damage.inc",
              "pol/pkg/systems/combat/both.inc", "pol/pkg/systems/combat/include/both.inc",
              "pol/pkg/magic/spells.inc", "pol/pkg/housing/house.inc", "pol/pkg/housing/disabled.pkg",
              "pol/pkg/.git/x.inc", "pol/pkg/template/x.inc", "pol/pkg/old/guild.inc",
              "devpkg/spells/spells.inc", "devpkg/guilds/guild.inc"})
            qm::test::WriteBytes(dir / file, "");
        qm::test::WriteBytes(dir / "pol/pkg/systems/combat/pkg.cfg", "Enabled 1\r\nName combat\r\n");
        // No Enabled line at all, which has to be reported differently from a package that is
        // switched off.
        qm::test::WriteBytes(dir / "pol/pkg/items/pkg.cfg", "Name items\r\n");
        // Switched off by its own cfg; housing below says Enabled 1 but has a disabled.pkg beside
        // it, the other way to switch a package off.
        qm::test::WriteBytes(dir / "pol/pkg/magic/pkg.cfg", "Enabled 0\nName magic\n");
        qm::test::WriteBytes(dir / "pol/pkg/housing/pkg.cfg", "Enabled 1\nName housing\n");
        qm::test::WriteBytes(dir / "pol/pkg/.git/pkg.cfg", "Enabled 1\nName hidden\n");
        qm::test::WriteBytes(dir / "pol/pkg/template/pkg.cfg", "Enabled 1\nName tmpl\n");
        // Shares its name, apart from case, with the package in devpkg/guilds. Versions 1.2 and
        // 1.12 make the choice depend on comparing number by number, and the newer one sits in the
        // later root, so taking the first match would give the wrong file.
        qm::test::WriteBytes(dir / "pol/pkg/old/pkg.cfg", "Enabled 1\nName guilds\nVersion 1.2\n");
        qm::test::WriteBytes(dir / "devpkg/guilds/pkg.cfg", "Enabled 1\nName Guilds\nVersion 1.12\n");
        // A lower-case key and several blanks before the value are read like the usual form.
        qm::test::WriteBytes(dir / "devpkg/spells/pkg.cfg", "enabled 1\nname   Spells\n");
        // Relative paths start from the compiler's folder, which holds this cfg as well.
        qm::test::WriteBytes(dir / "pol/ecompile.cfg", "ModuleDirectory scripts/modules\n"
                                                       "IncludeDirectory scripts\\\n"
                                                       "PolScriptRoot ./scripts\n"
                                                       "PackageRoot pkg\n"
                                                       "PackageRoot " +
                                                           (dir / "devpkg") + "\n");
        // A function and not a fixed string: it works the path out from dir whenever the workspace
        // asks for it.
        workspace.CompilerPath = [this] { return dir / "pol/ecompile"; };
    }
    // Every lookup is made as from work/start.src, so "beside the script" means the work folder,
    // which lies outside both the include folder and the package roots.
    qm::Resolution Find(bool isUse, const char* name) {
        return workspace.Resolve(ScriptReference{isUse, name}, dir / "work/start.src");
    }

    // Members are built in this order and destroyed in reverse: workspace is handed fs and folders
    // and so must come after them, and the temporary folder goes last.
    qm::test::TempDir dir;
    qm::platform::PlatformFileSystem fs;
    qm::platform::PlatformFolders folders;
    qm::Workspace workspace{fs, folders};
};

TEST_F(IncludeTree, FindsEachKindOfNameWhereTheCompilerLooks) {
    const struct {
        bool isUse;
        const char* name;
        const char* path;
    } cases[] = {
        {false, "beside", "work/beside.inc"},                         // beside the script comes first
        {false, "shared", "pol/scripts/shared.inc"},                  // then the include folder
        {false, "include/client", "pol/scripts/include/client.inc"},  // a sub-folder of it
        {false, ":combat:hooks", "pol/pkg/systems/combat/hooks.inc"}, // a package nested in a folder
        {false, ":combat:damage", "pol/pkg/systems/combat/include/damage.inc"}, // then its include/
        {false, ":combat:both", "pol/pkg/systems/combat/both.inc"},             // the package's own first
        {false, ":COMBAT:hooks", "pol/pkg/systems/combat/hooks.inc"},           // names in any case
        {false, ":spells:spells", "devpkg/spells/spells.inc"},                  // the second, absolute root
        {false, ":guilds:guild", "devpkg/guilds/guild.inc"},                    // the newer of two versions
        {false, "::include/client", "pol/scripts/include/client.inc"},
        {true, "uo", "pol/scripts/modules/uo.em"},
    };
    for (const auto& c : cases) {
        const qm::Resolution found = Find(c.isUse, c.name);
        // A name that was not found has an empty path and fails here as well, with the resolver's
        // reason in the output. Both sides are normalised because the cfg mixes separators and
        // "./" into its paths.
        EXPECT_EQ(Normal(found.path), Normal(dir / c.path)) << c.name << ": " << found.why;
    }
    // Besides the path, the result carries a text on what was found, and it has to mention the
    // file.
    EXPECT_NE(Find(false, ":combat:both").found.find("both.inc"), std::string::npos);
}

// Each row fails for a different reason, and the message has to tell them apart: a file that is
// not there, an unknown package, a package switched off, or a name that is not of the
// :package:file form.
TEST_F(IncludeTree, ANameThatIsNowhereSaysWhy) {
    const struct {
        bool isUse;
        const char* name;
        const char* said; // part of the message
    } cases[] = {
        {false, "missing", "missing.inc"},
        {false, "shared.inc", "shared.inc.inc"}, // the compiler always adds .inc
        {false, ":nosuchpkg:x", "No package \"nosuchpkg\""},
        {false, ":items:x", "no Enabled line"},
        {false, ":magic:spells", "disabled"},
        {false, ":housing:house", "disabled"}, // disabled.pkg beside an enabled pkg.cfg
        {false, ":hidden:x", "No package"},    // a folder starting with "." is passed by
        {false, ":tmpl:x", "No package"},      // and one named template
        {false, ":combat", ":package:file"},
        {false, ":combat:nothing", "nothing.inc"},
        {true, "nomodule", "nomodule.em"},
    };
    for (const auto& c : cases) {
        const qm::Resolution found = Find(c.isUse, c.name);
        // The path must stay empty even where the file exists, as with :magic:spells and
        // :housing:house, whose packages are switched off.
        EXPECT_TRUE(found.path.empty()) << c.name << " was found: " << found.path;
        EXPECT_NE(found.why.find(c.said), std::string::npos) << c.name << ": " << found.why;
        // The message also repeats the name as it was written, colons included, so that the reader
        // can tell which line it is about.
        EXPECT_NE(found.why.find(c.name), std::string::npos) << c.name << ": " << found.why;
    }
}

TEST_F(IncludeTree, TheSetupIsTheCompilersFoldersMadeAbsolute) {
    // The expected paths all start from pol, the compiler's folder, and not from work, where the
    // script lies, or from the current directory.
    const qm::CompilerSetup setup = workspace.Setup();
    EXPECT_EQ(Normal(setup.cfgPath), Normal(dir / "pol/ecompile.cfg"));
    EXPECT_EQ(setup.problem, "");
    EXPECT_EQ(Normal(setup.folders.ModuleDirectory), Normal(dir / "pol/scripts/modules"));
    // The cfg says "scripts\", so this needs the backslash read as a separator and the trailing
    // one dropped; Normal would leave it in place.
    EXPECT_EQ(Normal(setup.folders.IncludeDirectory), Normal(dir / "pol/scripts"));
    EXPECT_EQ(Normal(setup.folders.PolScriptRoot), Normal(dir / "pol/scripts"));
    // Both PackageRoot lines have to be there before the first is indexed below.
    ASSERT_EQ(setup.folders.PackageRoot.size(), 2u);
    EXPECT_EQ(Normal(setup.folders.PackageRoot[0]), Normal(dir / "pol/pkg"));
}

TEST_F(IncludeTree, FollowsChangesOnceToldOrWhenTheCfgChanged) {
    // Declared before the connection whose handler captures it by reference, so the counter is
    // destroyed after the connection.
    int changes = 0;
    qm::Connection c = workspace.OnChanged.Connect([&] { ++changes; });
    ASSERT_TRUE(Find(false, ":combat:hooks"));
    EXPECT_EQ(changes, 1); // the first reading

    // The package index is read once: a disabled package is seen when a watcher says so.
    qm::test::WriteBytes(dir / "pol/pkg/systems/combat/pkg.cfg", "Enabled 0\r\nName combat\r\n");
    // The cfg on disk already says Enabled 0, but the answer still comes from the index read
    // earlier.
    EXPECT_TRUE(Find(false, ":combat:hooks"));
    // This is the call a watcher makes; it drops the old answer, so the next lookup sees the
    // package switched off.
    workspace.Changed(dir / "pol/pkg/systems/combat/pkg.cfg");
    EXPECT_FALSE(Find(false, ":combat:hooks"));
    // The change and the lookup after it count as one notification together, not two.
    EXPECT_EQ(changes, 2);
    const auto watched = workspace.WatchedPaths();
    // The folder between the root and the package is watched too, although it has no pkg.cfg
    // itself. The entries are compared as they stand, so the workspace has to return them in
    // normalised form.
    EXPECT_NE(std::find(watched.begin(), watched.end(), Normal(dir / "pol/pkg/systems")), watched.end());

    // ecompile.cfg itself is looked at on every question.
    qm::test::WriteBytes(dir / "pol/ecompile.cfg", "ModuleDirectory elsewhere\nPolScriptRoot scripts\n");
    // Nobody called Changed this time. Modules are now looked for in "elsewhere", which does not
    // exist, so uo is no longer found.
    EXPECT_FALSE(Find(true, "uo"));
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(Find(false, ":spells:spells")); // no package roots any more
}

TEST(CompilerSetup, FindsTheCfgAsTheCompilerDoes) {
    qm::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "bin");
    std::filesystem::create_directories(dir.path() / "conf");
    // Two relative paths and one absolute path, to show which of them depend on the base folder.
    qm::test::WriteBytes(dir / "conf/alt.cfg", "ModuleDirectory modules\nIncludeDirectory " + (dir / "inc") +
                                                   "\nPolScriptRoot scripts\n");
    qm::platform::PlatformFileSystem fs;
    // Stands in for the environment. The lambda below holds it by reference, so the test sets and
    // erases variables between calls without touching those of the process.
    std::map<std::string, std::string> variables;
    std::vector<std::pair<std::string, std::string>> asked;
    const std::string compilerFolder = dir / "bin";
    // Relative paths from the folder the system's rule gives, here the cfg's.
    qm::CompilerEnvironment env{[&](const char* name) -> std::optional<std::string> {
                                    // Looked up with find so that an unset variable stays nullopt;
                                    // operator[] would add it with an empty value.
                                    auto it = variables.find(name);
                                    if (it == variables.end()) return std::nullopt;
                                    return it->second;
                                },
                                [&](const std::string& cfgFolder, const std::string& compiler) {
                                    // Records what the reader passes in, and the returned folder
                                    // becomes the base for the relative paths of the cfg.
                                    asked.emplace_back(cfgFolder, compiler);
                                    return cfgFolder;
                                },
                                [](std::string_view p) { return std::filesystem::path(p).is_absolute(); }};

    // No cfg: the compiler's defaults.
    qm::CompilerSetup setup = qm::ReadCompilerSetup(dir / "bin/ecompile", fs, env);
    EXPECT_EQ(setup.cfgPath, "");
    // A missing cfg is reported, yet the folders below are filled in all the same: the compiler's
    // own folder and no package roots.
    EXPECT_NE(setup.problem.find("ecompile.cfg"), std::string::npos) << setup.problem;
    EXPECT_EQ(Normal(setup.folders.ModuleDirectory), Normal(compilerFolder));
    EXPECT_EQ(Normal(setup.folders.PolScriptRoot), Normal(compilerFolder));
    EXPECT_TRUE(setup.folders.PackageRoot.empty());
    // Without a cfg this variable supplies the include folder, and PolScriptRoot follows it
    // instead of staying at the compiler's folder.
    variables["ECOMPILE_PATH_INC"] = dir / "inc";
    setup = qm::ReadCompilerSetup(dir / "bin/ecompile", fs, env);
    EXPECT_EQ(Normal(setup.folders.IncludeDirectory), Normal(dir / "inc"));
    EXPECT_EQ(Normal(setup.folders.PolScriptRoot), Normal(dir / "inc"));

    // ECOMPILE_CFG_PATH comes first, even with an ecompile.cfg beside the compiler; a relative
    // one is taken from the compiler's folder, where it runs.
    qm::test::WriteBytes(dir / "bin/ecompile.cfg", "ModuleDirectory beside\n");
    variables["ECOMPILE_CFG_PATH"] = "../conf/alt.cfg";
    setup = qm::ReadCompilerSetup(dir / "bin/ecompile", fs, env);
    // From bin, "../conf/alt.cfg" leads to conf/alt.cfg.
    EXPECT_EQ(Normal(setup.cfgPath), Normal(dir / "conf/alt.cfg"));
    // Calling back() on an empty vector is undefined, so the test has to stop here if the rule was
    // never asked.
    ASSERT_FALSE(asked.empty());
    // The cfg's folder is passed first and the compiler's second; swapped, relative paths would
    // start from the wrong one.
    EXPECT_EQ(Normal(asked.back().first), Normal(dir / "conf"));
    EXPECT_EQ(Normal(asked.back().second), Normal(compilerFolder));
    EXPECT_EQ(Normal(setup.folders.ModuleDirectory), Normal(dir / "conf/modules"));
    // The cfg gives this path in absolute form and ECOMPILE_PATH_INC still names the same folder,
    // so the two agree here.
    EXPECT_EQ(Normal(setup.folders.IncludeDirectory), Normal(dir / "inc"));

    // A variable that names a file which is not there is reported under that file's name, even
    // though bin/ecompile.cfg exists.
    variables["ECOMPILE_CFG_PATH"] = dir / "conf/none.cfg";
    setup = qm::ReadCompilerSetup(dir / "bin/ecompile", fs, env);
    EXPECT_NE(setup.problem.find("none.cfg"), std::string::npos) << setup.problem;

    variables.erase("ECOMPILE_CFG_PATH");
    setup = qm::ReadCompilerSetup(dir / "bin/ecompile", fs, env);
    // With the variable gone the cfg beside the compiler is used, and "beside" is taken from bin.
    EXPECT_EQ(Normal(setup.folders.ModuleDirectory), Normal(dir / "bin/beside"));
    // ECOMPILE_PATH_INC is still set at this point, but it has no say once a cfg has been read.
    EXPECT_EQ(Normal(setup.folders.IncludeDirectory), Normal(compilerFolder)); // no key: where it runs

    // With no compiler path at all the reader reports a problem in its result.
    EXPECT_NE(qm::ReadCompilerSetup("", fs, env).problem, "");
}

} // namespace
