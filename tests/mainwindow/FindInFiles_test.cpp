// Find in Files over a real folder tree: patterns, nested folders, binary files, bytes as the files hold
// them, open documents in their current text, links back up the tree, and what cannot be read.
#include "mainwindow/FindInFiles.h"

#include "../platform/AsNobody.h"
#include "../platform/TempDir.h"
#include "platform/FileIO.h"
#include "platform/FolderListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#if __has_include(<sys/wait.h>)
#include <sys/stat.h>
#include <unistd.h>
#define QM_POSIX_TESTS 1
#endif

namespace qm {
namespace {

using test::TempDir;
using test::WriteBytes;

// path relative to the tree -> "line:col:text" of each hit
using Listing = std::map<std::string, std::vector<std::string>>;

struct Outcome {
    Listing hits;
    FindInFilesSummary summary;
};

Outcome Search(const TempDir& dir, FindInFilesQuery query, std::vector<OpenText> open = {},
               unsigned threads = 1) {
    query.folder = dir.path().string();
    const FindInFiles search(query, std::move(open));
    std::atomic<bool> stop{false};
    Outcome out;
    const std::string root = dir.path().string() + "/";
    out.summary = search.Run(
        stop,
        [&](FileHits&& file) {
            // Relative to the tree, in one separator on every system.
            std::string relative = file.path.substr(root.size());
            std::replace(relative.begin(), relative.end(), '\\', '/');
            std::vector<std::string>& lines = out.hits[relative];
            for (const FileHit& hit : file.hits)
                lines.push_back(std::to_string(hit.line) + ":" + std::to_string(hit.column) + ":" +
                                hit.lineText);
        },
        threads);
    return out;
}

FindInFilesQuery Query(const char* needle, SearchOptions options = {}) {
    FindInFilesQuery query;
    query.needle = needle;
    query.options = options;
    return query;
}

void MakeTree(const TempDir& dir) {
    std::filesystem::create_directories(dir.path() / "pkg" / "deep");
    WriteBytes(dir / "a.src", "var x := CInt(y);\r\n// cint here, Cint there\r\n");
    WriteBytes(dir / "pkg/deep/b.inc", "x := CINT(1);\nno match\n  cint");
    WriteBytes(dir / "pkg/c.em", "CInt(x);");
    WriteBytes(dir / "pkg/notes.txt", "cint");
    // Windows-1252 bytes, in a line and in a file name.
    WriteBytes(dir / "pkg/Se\xF1or.cfg", "Elem se\xF1or\r\n{\r\n  SE\xD1OR cint\r\n}\r\n");
    std::string binary(100, 'a');
    binary[50] = '\0';
    WriteBytes(dir / "bin.src", binary + "cint");
    // Past the first 8 KB a NUL does not make a file binary.
    WriteBytes(dir / "late.src", std::string(9000, ' ') + std::string(1, '\0') + "\ncint");
}

// The name the system lists for the file whose name ends so: a Windows-1252
// byte in a name is the ANSI code page's on Windows, the byte itself elsewhere.
std::string ListedName(const std::string& folder, const std::string& ending) {
    for (const platform::FolderEntry& e : platform::ListFolder(folder).entries)
        if (e.name.size() >= ending.size() &&
            e.name.compare(e.name.size() - ending.size(), ending.size(), ending) == 0)
            return e.name;
    return "";
}

TEST(FindInFiles, SearchesTheTreeAsTheFilesHoldTheirBytes) {
    TempDir dir;
    MakeTree(dir);
    const std::string senor = "pkg/" + ListedName(dir / "pkg", "or.cfg");
    ASSERT_NE(senor, "pkg/");
    const Outcome any = Search(dir, Query("cint", {false, false}));
    EXPECT_EQ(
        any.hits,
        (Listing{
            {"a.src",
             {"1:10:var x := CInt(y);", "2:4:// cint here, Cint there", "2:15:// cint here, Cint there"}},
            {"late.src", {"2:1:cint"}},
            {senor, {"3:9:  SE\xD1OR cint"}},
            {"pkg/c.em", {"1:1:CInt(x);"}},
            {"pkg/deep/b.inc", {"1:6:x := CINT(1);", "3:3:  cint"}},
        }));
    EXPECT_EQ(any.summary.matches, 8);
    EXPECT_EQ(any.summary.filesMatched, 5);
    EXPECT_EQ(any.summary.filesSearched, 5); // notes.txt is not a script, bin.src is binary
    EXPECT_EQ(any.summary.binarySkipped, 1);
    EXPECT_TRUE(any.summary.unreadable.empty());
    EXPECT_EQ(SummaryLine(any.summary), "8 matches in 5 files (5 files searched)");

    const Outcome exact = Search(dir, Query("cint", {true, true}));
    EXPECT_EQ(exact.summary.matches, 4);
    const Outcome accented = Search(dir, Query("se\xD1or", {false, true}));
    EXPECT_EQ(accented.hits, (Listing{{senor, {"1:6:Elem se\xF1or", "3:3:  SE\xD1OR cint"}}}));

    FindInFilesQuery flat = Query("cint", {false, false});
    flat.subfolders = false;
    flat.patterns = "*.SRC; *.txt";
    EXPECT_EQ(Search(dir, flat).summary.filesSearched, 2);
}

// Several threads list the same hits in the same order, with the same counts.
TEST(FindInFiles, ThreadsFindWhatOneFinds) {
    TempDir dir;
    MakeTree(dir);
    for (int i = 0; i < 600; ++i)
        WriteBytes(dir / ("pkg/deep/f" + std::to_string(i) + ".src"),
                   std::string(std::size_t(i % 7), '\n') + "cint");
    const Outcome one = Search(dir, Query("cint", {false, false}), {}, 1);
    const Outcome four = Search(dir, Query("cint", {false, false}), {}, 4);
    EXPECT_EQ(four.hits, one.hits);
    EXPECT_EQ(SummaryLine(four.summary), SummaryLine(one.summary));
    EXPECT_EQ(one.summary.matches, 608);
    EXPECT_EQ(four.summary.binarySkipped, 1);
}

TEST(FindInFiles, OpenDocumentsAreSearchedInTheirCurrentText) {
    TempDir dir;
    MakeTree(dir);
    const FileStamp a = platform::StampOf(dir / "a.src");
    const Outcome out = Search(dir, Query("CInt"), {{a, "unsaved\r\nCInt CInt"}});
    EXPECT_EQ(out.hits.at("a.src"), (std::vector<std::string>{"2:1:CInt CInt", "2:6:CInt CInt"}));
    EXPECT_EQ(out.hits.at("pkg/c.em"), std::vector<std::string>{"1:1:CInt(x);"});
}

TEST(FindInFiles, FilePatterns) {
    struct Case {
        const char* name;
        const char* patterns;
        bool fits;
    };
    const Case cases[] = {{"start.src", "*.src;*.inc", true},
                          {"START.SRC", "*.src", true},
                          {"x.inc", " *.src ; *.inc ", true},
                          {"x.src.bak", "*.src", false},
                          {"notes.txt", "*.src;*.inc", false},
                          {"a1.src", "a?.src", true},
                          {"anything", "", true},
                          {"anything", " ; ", true}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePatterns(c.name, c.patterns), c.fits) << c.name << " / " << c.patterns;
}

#ifdef QM_POSIX_TESTS

using test::AsNobody;

TEST(FindInFiles, ALinkBackUpTheTreeIsFollowedOnce) {
    TempDir dir;
    MakeTree(dir);
    std::filesystem::create_directory_symlink(dir.path(), dir.path() / "pkg" / "deep" / "up");
    std::filesystem::create_symlink(dir.path() / "pkg" / "c.em", dir.path() / "c-link.em");
    const Outcome out = Search(dir, Query("cint", {false, false}));
    EXPECT_EQ(out.summary.matches, 8);
    EXPECT_EQ(out.summary.filesSearched, 5);
}

TEST(FindInFiles, WhatCannotBeReadIsCountedAndNamed) {
    TempDir dir;
    MakeTree(dir);
    std::filesystem::create_directory(dir.path() / "locked");
    WriteBytes(dir / "locked/hidden.src", "cint");
    WriteBytes(dir / "secret.src", "cint");
    for (const std::filesystem::path& p : std::filesystem::recursive_directory_iterator(dir.path()))
        ::chmod(p.c_str(), std::filesystem::is_directory(p) ? 0755 : 0644);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod((dir / "locked").c_str(), 0700);
    ::chmod((dir / "secret.src").c_str(), 0600);
    if (::geteuid() != 0) {
        // Without root the files are our own: take the rights from ourselves.
        ::chmod((dir / "locked").c_str(), 0);
        ::chmod((dir / "secret.src").c_str(), 0);
    }
    const std::optional<std::string> report = AsNobody([&] {
        const Outcome out = Search(dir, Query("cint", {false, false}));
        std::string r = SummaryLine(out.summary);
        for (const std::string& reason : out.summary.unreadable)
            r += "\n" + reason;
        return r;
    });
    if (!report) GTEST_SKIP() << "cannot run as an unprivileged user";
    const std::string expected = "8 matches in 5 files (5 files searched)";
    EXPECT_EQ(report->substr(0, expected.size()), expected) << *report;
    EXPECT_NE(report->find(dir / "locked"), std::string::npos) << *report;
    EXPECT_NE(report->find(dir / "secret.src"), std::string::npos) << *report;
    EXPECT_NE(report->find(std::strerror(EACCES)), std::string::npos) << *report;
}

#endif

} // namespace
} // namespace qm

namespace qm {
namespace {

// A place is named as the compiler names one, so that its link finds it:
// characters in a UTF-8 line, bytes in a Windows-1252 one.
TEST(FindInFiles, ColumnsCountAsTheCompilerCounts) {
    const TextSearch search("cint", {false, false});
    const std::vector<FileHit> utf8 = HitsIn("x\n\xC3\xA9 = cint\r\n", search);
    ASSERT_EQ(utf8.size(), 1u);
    EXPECT_EQ(utf8[0].line, 2);
    EXPECT_EQ(utf8[0].column, 5);
    EXPECT_EQ(utf8[0].lineText, "\xC3\xA9 = cint");
    const std::vector<FileHit> cp1252 = HitsIn("\xE9\xE9 = CINT", search);
    ASSERT_EQ(cp1252.size(), 1u);
    EXPECT_EQ(cp1252[0].column, 6);
    const std::vector<FileHit> none = HitsIn("", search);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace qm

namespace qm {
namespace {

TEST(FindInFiles, StartsAtTheCompilersScriptsRootElseTheFilePanelsFolder) {
    CompilerSetup configured;
    configured.cfgPath = "/pol/ecompile.cfg";
    configured.folders.PolScriptRoot = "/pol/scripts";
    EXPECT_EQ(DefaultSearchFolder(configured, "/home/me"), "/pol/scripts");
    CompilerSetup broken = configured;
    broken.problem = "Cannot read /pol/ecompile.cfg: Permission denied";
    EXPECT_EQ(DefaultSearchFolder(broken, "/home/me"), "/home/me");
    // Without a cfg the compiler's defaults are no scripts tree of the user's.
    CompilerSetup none;
    none.folders.PolScriptRoot = "/usr/bin";
    EXPECT_EQ(DefaultSearchFolder(none, "/home/me"), "/home/me");
}

} // namespace
} // namespace qm
