// Reading and safe replacing of files on the real disk, as every system does it.
#include "platform/FileIO.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using qm::test::AllByteValues;
using qm::test::ReadBytes;
using qm::test::TempDir;
using qm::test::WriteBytes;

namespace {

// An error message names the file and gives a reason after it.
void ExpectNamesFile(const std::string& error, const std::string& path) {
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_GT(error.size(), error.find(path) + path.size() + 2) << "no reason in: " << error;
}

// The writes share one path, so from the second on each replaces the text before it. Ten digits
// after twenty letters show that no old tail survives, and the NUL bytes show that length is
// counted, not ended at a zero.
TEST(FileIO, WritesExactlyTheBytesAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir / "x.src";
    const struct {
        std::string bytes;
    } writes[] = {
        {std::string(20, 'L')}, {"0123456789"}, {AllByteValues()}, {""}, {std::string(300000, '\0')}};
    for (const auto& w : writes) {
        SCOPED_TRACE(w.bytes.size());
        // An empty string means success; otherwise the returned text is the error message, which
        // gtest prints here.
        ASSERT_EQ(qm::platform::WriteFileSafely(path, w.bytes), "");
        EXPECT_EQ(ReadBytes(path), w.bytes);
        qm::platform::ReadResult back = qm::platform::ReadWholeFile(path);
        EXPECT_EQ(back.error, "");
        EXPECT_EQ(back.bytes, w.bytes);
        // The file itself is the one entry; a temporary left behind would make it two.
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
    // The file inside shows later that the refused write did not replace or empty the folder.
    WriteBytes(dir / "folder.src/inside", "kept");
    ExpectNamesFile(qm::platform::WriteFileSafely(folder, "text"), folder);
    ExpectNamesFile(qm::platform::ReadWholeFile(folder).error, folder);
    EXPECT_EQ(ReadBytes(dir / "folder.src/inside"), "kept");
    // Just the folder is left: the failed calls made neither "none.src" nor "no-such-folder", and
    // left no temporary.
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
    // Creating a file that is already there counts as success and leaves its content alone.
    ASSERT_EQ(qm::platform::CreateEmptyFile(path), "");
    EXPECT_EQ(ReadBytes(path), "content"); // never truncates
    // A folder counts as existing too, so a true answer does not mean that the path can be read as
    // a file.
    EXPECT_TRUE(qm::platform::FileExists(dir.path().string()));
}

} // namespace
