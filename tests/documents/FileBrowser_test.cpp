// The file panel's browser on an in-memory tree: drives, SetDir/GetDir, the folder lines, the file list and
// its icons, and moves that fail.
#include "documents/FileBrowser.h"

#include "FolderFakes.h"
#include "platform/FileError.h"

#include <gtest/gtest.h>

using qm::FileBrowser;
using qm::FileError;
using qm::FolderItem;
using qm::test::FakeFolders;

namespace {

// Moves a FileBrowser through an in-memory folder tree, first with Windows drives, then with
// mounted volumes. The helpers turn what the panel shows into one string, so a refused move is
// checked by comparing the text before and after. A test builds the browser on the fake folders,
// moves with SetDir, ChooseDrive or ChooseFolder, and may alter the tree in between, as another
// program would on disk. The pattern test at the end calls a static method and needs no tree.
std::vector<FolderItem> Files(std::initializer_list<const char*> names) {
    std::vector<FolderItem> items;
    for (const char* n : names)
        items.push_back({n, false});
    return items;
}

// Writes one line per folder: a space per level, the name, a star on the current folder, then "="
// and the path. The current folder at depth 1 reads " scripts*=d:\scripts".
std::string Lines(const FileBrowser& browser) {
    std::string s;
    for (const qm::FolderLine& line : browser.FolderList())
        s += std::string(line.depth, ' ') + line.name + (line.isCurrent ? "*" : "") + "=" + line.path + "\n";
    return s;
}

// Everything the panel shows, to see that a failed move changed nothing.
std::string Snapshot(const FileBrowser& browser) {
    std::string s = browser.Drive() + "|" + browser.GetDir() + "|" + Lines(browser);
    for (const std::string& f : browser.FileList())
        s += f + ",";
    return s;
}

class WindowsBrowser : public ::testing::Test {
protected:
    WindowsBrowser() : folders('\\', {"c:", "d:"}) {
        // Root folders carry the trailing separator in their key, deeper folders do not.
        folders.tree["c:\\"] = {{"Windows", true}, {"boot.ini", false}};
        folders.tree["d:\\"] = {{"scripts", true}};
        // Unsorted, in mixed case, with a foreign extension and two folders among the files, so
        // that sorting and filtering both have work to do.
        folders.tree["d:\\scripts"] = {{"a.src", false}, {"c.txt", false}, {"b.inc", false},
                                       {"X.SRC", false}, {"pkg", true},    {"Art", true}};
        folders.tree["d:\\scripts\\pkg"] = Files({"deep.inc"});
    }
    FakeFolders folders;
};

TEST_F(WindowsBrowser, StartsOnTheFirstDrivesRoot) {
    FileBrowser browser(folders);
    EXPECT_EQ(browser.Drive(), "c:");
    EXPECT_EQ(browser.GetDir(), "c:\\");
    EXPECT_EQ(Lines(browser), "c:\\*=c:\\\n Windows=c:\\Windows\n");
    // boot.ini lies in this folder but matches neither *.src nor *.inc.
    EXPECT_TRUE(browser.FileList().empty());
}

TEST_F(WindowsBrowser, SetDirTrimsAndTakesTheDriveFromThePath) {
    FileBrowser browser(folders);
    int changes = 0;
    auto c = browser.OnChange.Connect([&] { ++changes; });
    browser.SetDir("   d:\\scripts  ");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(browser.Drive(), "d:");
    EXPECT_EQ(browser.GetDir(), "d:\\scripts");
    // The ancestors, then the sub-folders one level deeper, sorted without case.
    EXPECT_EQ(Lines(browser),
              "d:\\=d:\\\n scripts*=d:\\scripts\n  Art=d:\\scripts\\Art\n  pkg=d:\\scripts\\pkg\n");

    const std::string before = Snapshot(browser);
    // Blank input is empty once trimmed: it neither moves the browser nor raises OnChange.
    for (const char* nothing : {"", "     "})
        browser.SetDir(nothing);
    EXPECT_EQ(Snapshot(browser), before);
    EXPECT_EQ(changes, 1);
}

TEST_F(WindowsBrowser, ListsScriptsOfEitherCaseWithTheirIcons) {
    FileBrowser browser(folders);
    browser.SetDir("d:\\scripts\\");
    EXPECT_EQ(browser.GetDir(), "d:\\scripts"); // no trailing separator
    // Sorted without case: in plain byte order X.SRC would come first, as capitals precede small
    // letters.
    EXPECT_EQ(browser.FileList(), (std::vector<std::string>{"a.src", "b.inc", "X.SRC"}));

    // The last three letters decide, without case and without asking for a dot: "src" alone gets
    // 1, while "rc" is too short and "a.srcx" ends differently, so both get 2.
    const struct {
        const char* name;
        std::int32_t image;
    } icons[] = {{"a.src", 1}, {"X.SRC", 1}, {"x.Src", 1}, {"b.inc", 2},
                 {"src", 1},   {"rc", 2},    {"a.srcx", 2}};
    for (const auto& c : icons)
        EXPECT_EQ(FileBrowser::ImageOf(c.name), c.image) << c.name;
}

TEST_F(WindowsBrowser, JoinsFolderAndNameWithOneSeparator) {
    FileBrowser browser(folders);
    browser.SetDir("d:\\scripts");
    EXPECT_EQ(browser.PathOf("a.src"), "d:\\scripts\\a.src");
    // A root already ends in a separator, so joining must not add a second one.
    browser.SetDir("d:\\");
    EXPECT_EQ(browser.PathOf("a.src"), "d:\\a.src");
}

TEST_F(WindowsBrowser, AFailedMoveLeavesEverythingAsItWas) {
    FileBrowser browser(folders);
    browser.SetDir("d:\\scripts");
    const std::string before = Snapshot(browser);
    int changes = 0;
    auto c = browser.OnChange.Connect([&] { ++changes; });

    // Locked only now, because the browser starts on this very folder and has to read it first.
    // The three moves then fail through a missing drive, an unreadable root and a missing folder.
    folders.unreadable.insert("c:\\");
    EXPECT_THROW(browser.SetDir("e:\\missing"), FileError);
    EXPECT_THROW(browser.ChooseDrive("c:"), FileError);
    EXPECT_THROW(browser.ChooseFolder("d:\\gone"), FileError);
    EXPECT_EQ(Snapshot(browser), before);
    EXPECT_EQ(changes, 0);
}

TEST_F(WindowsBrowser, APickedDriveReturnsToItsLastFolder) {
    FileBrowser browser(folders);
    // Goes from c: straight to a folder on d:, which must count as d:'s last folder just as a move
    // within the drive would.
    browser.ChooseFolder("d:\\scripts\\pkg");
    browser.ChooseDrive("c:");
    EXPECT_EQ(browser.GetDir(), "c:\\");
    browser.ChooseDrive("d:");
    EXPECT_EQ(browser.GetDir(), "d:\\scripts\\pkg");
    EXPECT_EQ(browser.FileList(), std::vector<std::string>{"deep.inc"});

    // That folder went away meanwhile: the drive's root.
    browser.ChooseDrive("c:");
    // Only the folder's own entry goes; d:\scripts still lists "pkg", so the loss shows when the
    // folder itself is read.
    folders.tree.erase("d:\\scripts\\pkg");
    browser.ChooseDrive("d:");
    EXPECT_EQ(browser.GetDir(), "d:\\");
}

TEST_F(WindowsBrowser, RefreshShowsWhatChangedOnDisk) {
    FileBrowser browser(folders);
    browser.SetDir("d:\\scripts\\pkg");
    folders.tree["d:\\scripts\\pkg"].push_back({"new.src", false});
    browser.Refresh();
    EXPECT_EQ(browser.FileList(), (std::vector<std::string>{"deep.inc", "new.src"}));
}

TEST(PosixBrowser, MountedVolumesAreDrives) {
    FakeFolders folders('/', {"/", "/media/usb"});
    folders.tree["/"] = {{"home", true}, {"media", true}};
    // /home and /home/me have no entries of their own in the tree, yet both must appear as
    // ancestor lines below.
    folders.tree["/home/me/scripts"] = Files({"start.src", "README"});
    folders.tree["/media/usb/pol"] = Files({"UPPER.INC"});
    FileBrowser browser(folders);
    EXPECT_EQ(browser.Drive(), "/");

    browser.SetDir(" /home/me/scripts/ ");
    EXPECT_EQ(browser.Drive(), "/");
    EXPECT_EQ(browser.GetDir(), "/home/me/scripts");
    EXPECT_EQ(Lines(browser), "/=/\n home=/home\n  me=/home/me\n   scripts*=/home/me/scripts\n");
    EXPECT_EQ(browser.PathOf("start.src"), "/home/me/scripts/start.src");

    // Both "/" and "/media/usb" are beginnings of this path; the longer one is its drive.
    browser.SetDir("/media/usb/pol");
    EXPECT_EQ(browser.Drive(), "/media/usb");
    // Letter case is ignored as on Windows: X.SRC and UPPER.INC are scripts here too.
    EXPECT_EQ(browser.FileList(), std::vector<std::string>{"UPPER.INC"});
}

TEST(FilePattern, MatchesEachPartIgnoringCase) {
    // The whole name must match one part: "a.src.bak" fails "*.src". A star may stand for nothing,
    // as in ".src", and "?" for exactly one character. Empty parts are skipped, so ";;x;" still
    // finds "x" and an empty pattern matches nothing. The \xe9 byte is negative where char is
    // signed and must pass through the case folding unharmed.
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.src", "*.src;*.inc", true},
        {"A.SRC", "*.src;*.inc", true},
        {"b.Inc", "*.src;*.inc", true},
        {"c.txt", "*.src;*.inc", false},
        {"src", "*.src;*.inc", false},
        {".src", "*.src;*.inc", true},
        {"a.src.bak", "*.src", false},
        {"a.b.src", "*.src", true},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"x", ";;x;", true},
        {"x", "", false},
        {"\xe9.src", "*.SRC", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileBrowser::MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

} // namespace
