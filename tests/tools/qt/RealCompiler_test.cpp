// The Output: panel with POL's own compiler on a real scripts tree whose ecompile.cfg uses relative paths:
// skipped where the compiler or the tree is not there (QM_ECOMPILE, QM_ECOMPILE_DEMO).
#include "tools/qt/ShellControlWidget.h"

#include "../../platform/TempDir.h"
#include "../ToolFakes.h"
#include "platform/Processes.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace qm {
namespace {

namespace fs = std::filesystem;

// Runs the panel against a real compiler in a temporary copy of a scripts tree. SetUp builds the
// copy, a test starts a compile through panel.Shell(), and AwaitEnd keeps the event loop going
// until the run is over. Only then are the panel's text, its message places and the error counts
// gathered in `ends` compared.
class RealCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp at once and the test body does not run. The checks come before the
        // copying because fs::copy throws when its source is missing.
        if (platform::ShellRunsBatchFiles())
            GTEST_SKIP() << "the shell runs Compile.bat in a console of its own";
        if (!fs::exists(QM_ECOMPILE)) GTEST_SKIP() << "no compiler at " << QM_ECOMPILE;
        if (!fs::exists(fs::path(QM_ECOMPILE_DEMO) / "ecompile.cfg"))
            GTEST_SKIP() << "no scripts tree at " << QM_ECOMPILE_DEMO;
        // The tree with the compiler beside its ecompile.cfg, as POL keeps them.
        fs::copy(QM_ECOMPILE_DEMO, tree, fs::copy_options::recursive);
        // Has to follow the copy of the tree, which creates the folder this file goes into.
        fs::copy_file(QM_ECOMPILE, compiler);
        // Compile.bat gets a folder apart from the compiler's, so a compile that ran in the batch
        // file's folder would not find ecompile.cfg there.
        fs::create_directories(dir / "program");
    }
    bool AwaitEnd() {
        return QTest::qWaitFor([this] { return !panel.Running(); }, 60000);
    }
    std::string Text() const { return panel.OutPut()->toPlainText().toStdString(); }
    // file:line:col of every message.
    std::set<std::string> Places() const {
        // A set drops the order and any repeats, so an include reported by several scripts counts
        // as one place. Paths are cut to the tree: an error in its scripts/include/broken.inc at
        // 2:10 becomes "scripts/include/broken.inc:2:10".
        std::set<std::string> places;
        for (const CompilerMessage& m : panel.Messages())
            places.insert(fs::path(m.path).lexically_relative(tree).string() + ":" + std::to_string(m.line) +
                          ":" + std::to_string(m.column));
        return places;
    }

    // The order of these members matters: the paths are built from `dir`, the recorder inside the
    // panel keeps a reference to `log`, and the connection needs the panel.
    test::TempDir dir;
    std::string tree = dir / "pol";
    std::string compiler = dir / "pol/ecompile";
    std::vector<std::string> log;
    ShellControlWidget panel{[this] { return dir / "program/Compile.bat"; },
                             std::make_unique<test::RecordingProcesses>(log)};
    std::vector<std::int32_t> ends;
    Connection end = panel.OnCompileEnd.Connect([this](std::int32_t& errors) { ends.push_back(errors); });
};

// The script's one error lies in a file it includes, so the place names the include and not the
// script handed over.
TEST_F(RealCompilerTest, AScriptCompilesWithTheCfgBesideTheCompiler) {
    panel.Shell().Compile(compiler, tree + "/scripts/usesbroken.src");
    ASSERT_TRUE(AwaitEnd());
    EXPECT_EQ(Text().find("Unable to use module"), std::string::npos) << Text();
    EXPECT_EQ(Places(), std::set<std::string>{"scripts/include/broken.inc:2:10"}) << Text();
    EXPECT_EQ(ends, std::vector<std::int32_t>{1});

    // The counts pile up from run to run; without clearing, the comparison with {0} below would
    // still see the 1.
    ends.clear();
    panel.Shell().Compile(compiler, tree + "/scripts/good.src");
    ASSERT_TRUE(AwaitEnd());
    EXPECT_NE(Text().find("exit status 0"), std::string::npos) << Text();
    EXPECT_EQ(ends, std::vector<std::int32_t>{0});
}

TEST_F(RealCompilerTest, CompileAllShowsEveryBrokenScript) {
    panel.Shell().Compile(compiler, std::vector<std::string>{"-A", "-b"});
    ASSERT_TRUE(AwaitEnd());
    const std::set<std::string> expected = {
        "scripts/unknownfunc.src:4:12", "scripts/include/broken.inc:2:10",
        "scripts/syntaxerr.src:5:3",    "scripts/syntaxerr.src:7:5",
        "scripts/warn.src:9:3",         "scripts/warn.src:3:24",
    };
    EXPECT_EQ(Places(), expected) << Text();
    // Six places but a count of 4: warnings are listed among the messages and left out of the
    // error count.
    EXPECT_EQ(ends, std::vector<std::int32_t>{4});
    // A compiled file in the package folder shows that the errors elsewhere did not keep this
    // script from being compiled.
    EXPECT_TRUE(fs::exists(tree + "/pkg/testpkg/pkgscript.ecl"));
}

} // namespace
} // namespace qm
