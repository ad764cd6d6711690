// The two rules that turn the executable's folder and name into AppExePath.
#include "platform/AppExePath.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Two table-driven suites check how a folder and a program name are joined into one path, the
// first by the Windows rule, the second by the POSIX rule. Each row holds the two inputs and the
// exact text expected. The rows are plain literals and no platform switch surrounds them, so both
// rules are tested on whichever system runs the tests. A last test covers the helper that ends a
// folder with a separator.
struct ExePathCase {
    const char* folder;
    const char* name;
    const char* expected;
};

class AppExePathWindowsTest : public testing::TestWithParam<ExePathCase> {};

TEST_P(AppExePathWindowsTest, BuildsFolderBackslashNameExe) {
    const ExePathCase& c = GetParam();
    EXPECT_EQ(AppExePathWindows(c.folder, c.name), c.expected);
}

// The names "q" and "exe" are shorter than the four-character suffix, so the suffix check has to
// cope with a name that has no fourth character from the end.
INSTANTIATE_TEST_SUITE_P(Cases, AppExePathWindowsTest,
                         testing::Values(ExePathCase{"C:\\Program Files\\Quillmark", "Quillmark",
                                                     "C:\\Program Files\\Quillmark\\Quillmark.exe"},
                                         // A drive root already ends in a backslash: no second one.
                                         ExePathCase{"C:\\", "Quillmark", "C:\\Quillmark.exe"},
                                         ExePathCase{"D:\\Tools\\", "q", "D:\\Tools\\q.exe"},
                                         // ".exe" in any letter case is not added again.
                                         ExePathCase{"C:\\Q", "Quillmark.exe", "C:\\Q\\Quillmark.exe"},
                                         ExePathCase{"C:\\Q", "QUILLMARK.EXE", "C:\\Q\\QUILLMARK.EXE"},
                                         ExePathCase{"C:\\Q", "Quill.ExE", "C:\\Q\\Quill.ExE"},
                                         // Only the last four characters count, and the dot is one of them.
                                         ExePathCase{"C:\\Q", "exe", "C:\\Q\\exe.exe"},
                                         ExePathCase{"C:\\Q", "q.exe.bak", "C:\\Q\\q.exe.bak.exe"},
                                         ExePathCase{"C:\\Q", "setup.ex", "C:\\Q\\setup.ex.exe"}));

class AppExePathPosixTest : public testing::TestWithParam<ExePathCase> {};

TEST_P(AppExePathPosixTest, BuildsFolderSlashNameWithoutExtension) {
    const ExePathCase& c = GetParam();
    EXPECT_EQ(AppExePathPosix(c.folder, c.name), c.expected);
}

// The name is taken as it is: "Quill.EXE" neither gains nor loses an extension here. The root "/"
// must give "/quillmark", not "//quillmark".
INSTANTIATE_TEST_SUITE_P(Cases, AppExePathPosixTest,
                         testing::Values(ExePathCase{"/usr/bin", "quillmark", "/usr/bin/quillmark"},
                                         ExePathCase{"/", "quillmark", "/quillmark"},
                                         ExePathCase{"/opt/q/", "quillmark", "/opt/q/quillmark"},
                                         ExePathCase{"/home/me/my tools", "quillmark",
                                                     "/home/me/my tools/quillmark"},
                                         ExePathCase{"/opt/q", "Quill.EXE", "/opt/q/Quill.EXE"}));

TEST(WithTrailingSeparator, AddsOneSeparatorOnlyWhenMissing) {
    // An empty folder stays empty. Adding the separator would turn "no folder" into "/", the root.
    EXPECT_EQ(WithTrailingSeparator("", '/'), "");
    EXPECT_EQ(WithTrailingSeparator("/opt/q", '/'), "/opt/q/");
    EXPECT_EQ(WithTrailingSeparator("/", '/'), "/");
    EXPECT_EQ(WithTrailingSeparator("C:\\", '\\'), "C:\\");
    EXPECT_EQ(WithTrailingSeparator("C:\\Q", '\\'), "C:\\Q\\");
}

} // namespace
} // namespace qm
