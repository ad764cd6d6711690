// Reading and safe replacing of files on the real disk, as every system does it.
#include "platform/FileIO.h"

#include "TempDir.h"
#include "platform/Platform.h"
#include "platform/SaveNames.h"

#include <gtest/gtest.h>

using qm::test::AllByteValues;
using qm::test::ReadBytes;
using qm::test::TempDir;
using qm::test::WriteBytes;

namespace {

// An error message names the file and gives a reason after it.
void ExpectNamesFile(const std::string& error, const std::string& path) {
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The 2 leaves room for a separator such as a colon and a blank. With a 10-character path at
    // position 12, the message must be longer than 24 characters, so at least one character of
    // reason follows.
    EXPECT_GT(error.size(), error.find(path) + path.size() + 2) << "no reason in: " << error;
}

TEST(FileIO, WritesExactlyTheBytesAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir / "x.src";
    const struct {
        std::string bytes;
    } writes[] = {
        {std::string(20, 'L')}, {"0123456789"}, {AllByteValues()}, {""}, {std::string(300000, '\0')}};
    // Each round replaces the file of the round before. The step from 20 bytes to 10 would show a
    // leftover tail, and the last one checks that NUL bytes neither end nor shorten the text.
    for (const auto& w : writes) {
        SCOPED_TRACE(w.bytes.size());
        ASSERT_EQ(qm::platform::WriteFileSafely(path, w.bytes), "");
        EXPECT_EQ(ReadBytes(path), w.bytes);
        qm::platform::ReadResult back = qm::platform::ReadWholeFile(path);
        EXPECT_EQ(back.error, "");
        EXPECT_EQ(back.bytes, w.bytes);
        // The file must be the only entry in the folder after every save, not just after the last.
        EXPECT_EQ(dir.Entries(), 1u);
    }
}

TEST(FileIO, FailuresNameTheFileAndChangeNothing) {
    TempDir dir;
    const std::string missing = dir / "none.src";
    qm::platform::ReadResult r = qm::platform::ReadWholeFile(missing);
    ExpectNamesFile(r.error, missing);
    EXPECT_EQ(r.bytes, "");

    const std::string inMissingFolder = dir / "no-such-folder/x.src";
    ExpectNamesFile(qm::platform::WriteFileSafely(inMissingFolder, "text"), inMissingFolder);
    ExpectNamesFile(qm::platform::CreateEmptyFile(inMissingFolder), inMissingFolder);

    const std::string folder = dir / "folder.src";
    std::filesystem::create_directory(folder);
    // With a file inside, the folder also shows whether the failed save emptied or replaced it.
    WriteBytes(dir / "folder.src/inside", "kept");
    ExpectNamesFile(qm::platform::WriteFileSafely(folder, "text"), folder);
    ExpectNamesFile(qm::platform::ReadWholeFile(folder).error, folder);
    EXPECT_EQ(ReadBytes(dir / "folder.src/inside"), "kept");
    // The one entry is the folder itself, so the refused save left no temporary beside it.
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST(FileIO, CreateEmptyAndExists) {
    TempDir dir;
    const std::string path = dir / "new.src";
    EXPECT_FALSE(qm::platform::FileExists(path));
    ASSERT_EQ(qm::platform::CreateEmptyFile(path), "");
    EXPECT_TRUE(qm::platform::FileExists(path));
    EXPECT_EQ(ReadBytes(path), "");
    WriteBytes(path, "content");
    // Creating a file that is already there counts as success.
    ASSERT_EQ(qm::platform::CreateEmptyFile(path), "");
    EXPECT_EQ(ReadBytes(path), "content"); // never truncates
    // A folder counts as existing too, so a true result does not mean that the path can be read as
    // a file.
    EXPECT_TRUE(qm::platform::FileExists(dir.path().string()));
}

// A read that stops at the size that was checked, and says whether there was more.
TEST(FileIO, ReadAtMostStopsAtTheLimit) {
    TempDir dir;
    const std::string path = dir / "grows.src";
    WriteBytes(path, "0123456789");
    // A limit equal to the size, 10, is not "longer", while 4 is. With a limit of 0 nothing is
    // read, yet the answer must still tell that the file has content.
    const struct {
        std::uint64_t limit;
        std::string bytes;
        bool longer;
    } cases[] = {{4, "0123", true}, {10, "0123456789", false}, {11, "0123456789", false}, {0, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // Starts as the opposite of the expected answer, so the check fails if the call leaves it
        // unset.
        bool longer = !c.longer;
        const qm::platform::ReadResult r = qm::platform::ReadFileAtMost(path, c.limit, longer);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_EQ(longer, c.longer);
    }
}

// One spelling for every path: from the root, without "." parts or doubled separators.
TEST(FileIO, AbsolutePathsAreWholeAndClean) {
    TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current folder belongs to the whole process. The relative paths are resolved while it is
    // changed, and it is put back before any check.
    std::filesystem::current_path(dir.path());
    const std::string here = qm::platform::AbsolutePath(".");
    const std::string fromHere = qm::platform::AbsolutePath("./sp.src");
    const std::string plain = qm::platform::AbsolutePath("sp.src");
    std::filesystem::current_path(previous);
    // The temporary folder may itself be reached through a link, while the current folder is
    // reported with links resolved, so the expected path is made canonical.
    const std::string expected = (std::filesystem::canonical(dir.path()) / "sp.src").string();
    EXPECT_EQ(fromHere, expected);
    EXPECT_EQ(plain, expected);
    EXPECT_EQ(here, std::filesystem::canonical(dir.path()).string());
    const std::string sep(1, qm::platform::PathSeparators()[0]);
    const std::string absolute = dir / "sub";
    // Neither "sub" nor "y" below is created, so the cleaning has to work on names that are not on
    // the disk.
    EXPECT_EQ(qm::platform::AbsolutePath(absolute + sep + sep + "." + sep + "x.src"),
              absolute + sep + "x.src");
    EXPECT_EQ(qm::platform::AbsolutePath(absolute + sep + "y" + sep + ".." + sep + "x.src"),
              absolute + sep + "x.src");
    // A path that is already clean comes back unchanged.
    EXPECT_EQ(qm::platform::AbsolutePath(expected), expected);
}

// Backups that killed saves left: found by the file's name and a process that
// is gone, never those of a running process or of another file.
TEST(FileIO, StrayBackupsOfGoneProcessesAreFound) {
    TempDir dir;
    const std::string file = dir / "s.src";
    WriteBytes(file, "partial");
    // The number after "qm" is the process id and the one after the dash a counter. This id is
    // taken to belong to no running process.
    const std::string gone = dir / "s.src.qm99999999-3~";
    WriteBytes(gone, "old text");
    // Differs from the stray backup only in having a letter where the counter's digits belong, so
    // it must not be listed.
    WriteBytes(dir / "s.src.qm99999999-x~", "not a backup name");
    WriteBytes(dir / "other.src.qm99999999-0~", "another file's");
    // Built with this test's own process id, which is certainly running, so its backup must be
    // left alone.
    const std::string running = dir / qm::platform::BackupName("s.src", qm::platform::ProcessId(), 0);
    WriteBytes(running, "a save going on");
    // The result holds the full path, ready to be handed to RemoveFile.
    EXPECT_EQ(qm::platform::StrayBackupsOf(file), std::vector<std::string>{gone});
    EXPECT_EQ(qm::platform::RemoveFile(gone), "");
    EXPECT_TRUE(qm::platform::StrayBackupsOf(file).empty());
    // Removing the same file again is an error, and the message names the file.
    EXPECT_NE(qm::platform::RemoveFile(gone).find(gone), std::string::npos);
}

} // namespace
