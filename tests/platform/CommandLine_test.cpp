// The command-line tail: the one file path start-up opens, from a raw Windows line or from split arguments.
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <set>

namespace qm {
namespace {

struct TailCase {
    const char* commandLine;
    const char* expected;
};

class WindowsCommandTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(WindowsCommandTailTest, KeepsEverythingAfterTheProgramToken) {
    const TailCase& c = GetParam();
    EXPECT_EQ(WindowsCommandTail(c.commandLine), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandTailTest,
    testing::Values(
        // What the file association passes: a quoted program and an unquoted path with blanks.
        TailCase{"\"C:\\Program Files\\Quillmark\\quillmark.exe\" C:\\My Scripts\\a b.src",
                 "C:\\My Scripts\\a b.src"},
        TailCase{"quillmark.exe C:\\x.src", "C:\\x.src"}, TailCase{"quillmark.exe", ""},
        TailCase{"\"C:\\Program Files\\q.exe\"", ""}, TailCase{"", ""},
        // Quotes, inner runs of blanks and trailing blanks of the tail are the user's.
        TailCase{"quillmark.exe    \"C:\\a b\\x.src\"  ", "\"C:\\a b\\x.src\"  "},
        TailCase{"q.exe a  b", "a  b"}, TailCase{"q.exe\t\tC:\\x.src", "C:\\x.src"},
        // A quote inside the token does not end it; the first blank outside quotes does.
        TailCase{"C:\\\"Program Files\"\\q.exe C:\\x.src", "C:\\x.src"}));

TEST(JoinArguments, RejoinsWhatTheShellSplitWithSingleSpaces) {
    EXPECT_EQ(JoinArguments({}), "");
    EXPECT_EQ(JoinArguments({"/home/me/x.src"}), "/home/me/x.src");
    // An unquoted path with a blank typed in a shell arrives as two arguments.
    EXPECT_EQ(JoinArguments({"/home/me/my", "scripts/x.src"}), "/home/me/my scripts/x.src");
    // A quoted one arrives whole and stays as it was.
    EXPECT_EQ(JoinArguments({"/home/me/my  scripts/x.src"}), "/home/me/my  scripts/x.src");
    EXPECT_EQ(JoinArguments({"a", "b", "c"}), "a b c");
}

TEST(FilesToOpen, MakesPathsAbsoluteAndOpensSeveralFilesEachWhenTheTailIsNone) {
    const std::set<std::string> existing = {"/work/a.src", "/work/b.src", "/work/my scripts.src",
                                            "/abs/c.src"};
    const auto isFile = [&](const std::string& path) { return existing.count(path) > 0; };
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> files;
    } cases[] = {
        {{}, {}},
        // Short relative names are made absolute, existing or not.
        {{"a.src"}, {"/work/a.src"}},
        {{"new.src"}, {"/work/new.src"}},
        {{"sub/./x.src"}, {"/work/sub/./x.src"}},
        {{"/abs/c.src"}, {"/abs/c.src"}},
        // The joined tail wins when it is a file.
        {{"my", "scripts.src"}, {"/work/my scripts.src"}},
        // Several existing files, as "open with" passes them: each in order.
        {{"b.src", "a.src", "/abs/c.src"}, {"/work/b.src", "/work/a.src", "/abs/c.src"}},
        // Not all of them exist: the joined tail, as one path.
        {{"a.src", "missing.src"}, {"/work/a.src missing.src"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(JoinArguments(c.arguments));
        EXPECT_EQ(FilesToOpen(c.arguments, "/work", isFile), c.files);
    }
    EXPECT_EQ(FilesToOpen({"a.src"}, "/", isFile), std::vector<std::string>{"/a.src"});
}

} // namespace
} // namespace qm
