// The document store on the real disk: what is read is what is written, byte for byte.
#include "documents/FileManagment.h"
#include "platform/PlatformFileSystem.h"

#include "../documents/DocumentFakes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using qm::FileError;
using qm::FileManagment;
using qm::test::AllByteValues;
using qm::test::ReadBytes;
using qm::test::TempDir;
using qm::test::WriteBytes;

namespace {

class DiskStore : public ::testing::Test {
protected:
    DiskStore() : store(fs, dialogs) {}

    // Open, then save what the editor was handed, unedited.
    void OpenAndSaveUnedited(const std::string& path) {
        std::string shown;
        connections.push_back(
            store.OnOpen.Connect([&](std::string& text, std::string&, std::int32_t&) { shown = text; }));
        store.OpenFile(path, "");
        store.WriteFile(store.max(), shown, false);
    }

    TempDir dir;
    qm::platform::PlatformFileSystem fs;
    qm::test::ScriptedDialogs dialogs;
    FileManagment store;
    std::vector<qm::Connection> connections;
};

TEST_F(DiskStore, UneditedFilesAreWrittenBackByteForByte) {
    const std::string cases[] = {
        "ab\r\ncd",
        AllByteValues(),                    // LF file: lone CR and NUL inside
        "x\r\n" + AllByteValues() + "\r\n", // CR LF file: a lone LF inside
        "a\r\nb\nc",                        // mixed, first break CR LF
        std::string("\t\0\n\n\0", 5),
        "",
        "no break at all",
        std::string(100000, '\n') + AllByteValues(),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const std::string path = dir / ("case" + std::to_string(i) + ".src");
        WriteBytes(path, cases[i]);
        OpenAndSaveUnedited(path);
        EXPECT_EQ(ReadBytes(path), cases[i]);
    }
}

TEST_F(DiskStore, SixBytesAreSixCharacters) {
    const std::string path = dir / "six.src";
    WriteBytes(path, "ab\r\ncd");
    store.OpenFile(path, "");
    EXPECT_EQ(store.LoadFile(1), "ab\r\ncd");
}

TEST_F(DiskStore, MixedFileStartingWithLfIsWrittenWithLf) {
    const std::string path = dir / "mixed.src";
    WriteBytes(path, "a\nb\r\nc");
    OpenAndSaveUnedited(path);
    EXPECT_EQ(ReadBytes(path), "a\nb\nc");
}

TEST_F(DiskStore, ShorterTextLeavesNothingOfTheOldFile) {
    const std::string path = dir / "short.src";
    WriteBytes(path, std::string(20, 'x'));
    store.OpenFile(path, "");
    store.WriteFile(1, "0123456789", false);
    EXPECT_EQ(ReadBytes(path), "0123456789");
    store.WriteFile(1, "", false);
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(DiskStore, EightCharacterPathsOpenSevenAreIgnored) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    store.OpenFile("abcd.src", ""); // 8 characters: created, since it is not there
    store.OpenFile("abc.src", "");  // 7: not even looked at
    std::filesystem::current_path(cwd);
    EXPECT_EQ(store.max(), 1);
    EXPECT_EQ(store.filenames()[0], "abcd.src");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "abcd.src"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "abc.src"));
}

TEST_F(DiskStore, MissingFileIsCreatedEmpty) {
    const std::string path = dir / "new.src";
    store.OpenFile(path, "");
    EXPECT_EQ(store.LoadFile(1), "");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(DiskStore, UnreadablePathIsAFileErrorAndAddsNothing) {
    const std::string folder = dir / "looks-like.src";
    std::filesystem::create_directory(folder);
    try {
        store.OpenFile(folder, "");
        ADD_FAILURE() << "a folder was opened as a file";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
    }
    EXPECT_EQ(store.max(), 0);
}

// The same file open under two spellings of its path: the second save no
// longer silently wins over the first, it asks.
// The same file under a second spelling is the same document, so no two
// copies of it can overwrite each other.
TEST_F(DiskStore, TheSameFileUnderTwoSpellingsIsOneDocument) {
    const std::string path = dir / "x.src";
    WriteBytes(path, "old");
    store.OpenFile(path, "");
    store.OpenFile(dir.path().string() + "/./x.src", "");
    ASSERT_EQ(store.max(), 1);
    store.WriteFile(1, "first", false);
    EXPECT_EQ(ReadBytes(path), "first");
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(DiskStore, StampsTellAnotherProgramsWriteAndReplacement) {
    const std::string path = dir / "s.src";
    EXPECT_FALSE(fs.Stamp(path).exists);
    WriteBytes(path, "one");
    const qm::FileStamp first = fs.Stamp(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 3u);
    EXPECT_EQ(fs.Stamp(path), first);
    WriteBytes(path, "two!"); // in place: same identity, new size
    const qm::FileStamp second = fs.Stamp(path);
    EXPECT_EQ(second.inode, first.inode);
    EXPECT_NE(second, first);
    fs.WriteSafely(path, "four"); // replaced by a new file
    EXPECT_NE(fs.Stamp(path), second);
}

// ./sp.src, sp.src, a symbolic link, a hard link and a path through a linked
// folder's parent all name one file: one document, under its absolute path.
TEST_F(DiskStore, OneDocumentForEveryNameOfAFile) {
    const std::filesystem::path root = std::filesystem::canonical(dir.path());
    const std::string file = (root / "sp.src").string();
    WriteBytes(file, "x := 1;\n");
    std::error_code error;
    std::filesystem::create_directory(root / "sub");
    std::filesystem::create_symlink(root / "sp.src", root / "link.src", error);
    const bool links = !error;
    std::filesystem::create_hard_link(root / "sp.src", root / "hard.src", error);
    const bool hardLinks = !error;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    store.OpenFile("./sp.src", "");
    store.OpenFile("sp.src", "");
    store.OpenFile("sub/../sp.src", "");
    std::filesystem::current_path(previous);
    if (links) store.OpenFile((root / "link.src").string(), "");
    if (hardLinks) store.OpenFile((root / "hard.src").string(), "");
    EXPECT_EQ(store.max(), 1);
    EXPECT_EQ(store.LoadPathFile(1), file);
    EXPECT_EQ(store.FindOpen((root / "sub" / ".." / "sp.src").string()), 1);
    if (!links || !hardLinks) GTEST_SKIP() << "links cannot be made in " << root;
}

// Another program writes text of the same length into the file and puts its
// modification time back: the save still asks before overwriting it, while a
// file only touched (its time put back on the same text) asks nothing.
TEST_F(DiskStore, SameSizeAndTimeWithOtherTextIsNoticed) {
    const std::string path = dir / "s.src";
    WriteBytes(path, "alpha\n");
    store.OpenFile(path, "");
    const auto time = std::filesystem::last_write_time(path);
    {
        std::fstream inPlace(path, std::ios::binary | std::ios::in | std::ios::out);
        inPlace.write("omega\n", 6);
    }
    std::filesystem::last_write_time(path, time);
    store.WriteFile(1, "mine\n", false); // cancelled at the question
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "overwrite");
    EXPECT_EQ(ReadBytes(path), "omega\n");

    dialogs.overwrites.push_back(true);
    store.WriteFile(1, "mine\n", false);
    EXPECT_EQ(ReadBytes(path), "mine\n");
    const std::size_t asked = dialogs.calls.size();
    const qm::FileStamp saved = fs.Stamp(path);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path));
    if (fs.Stamp(path).modified != saved.modified)
        GTEST_SKIP() << "setting a time here is coarser than the time the system keeps";
    store.WriteFile(1, "again\n", false);
    EXPECT_EQ(dialogs.calls.size(), asked);
    EXPECT_EQ(ReadBytes(path), "again\n");
}

} // namespace
