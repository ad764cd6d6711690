// The file store on Windows for real: drive letters and both separators, safe saving and its messages, CR LF.
#include "documents/FileManagment.h"
#include "platform/FileIO.h"
#include "platform/PlatformFileSystem.h"

#include "../../documents/DocumentFakes.h"
#include "../TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <random>

using qm::test::AllByteValues;
using qm::test::ReadBytes;
using qm::test::TempDir;
using qm::test::WriteBytes;

namespace {

// The system's own words for an error, as the messages end with them.
std::string SystemText(DWORD error) {
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = text ? text : "";
    LocalFree(text);
    while (!message.empty() && std::string_view("\r\n .").find(message.back()) != std::string_view::npos)
        message.pop_back();
    return message;
}

class Win32Store : public ::testing::Test {
protected:
    Win32Store() : store(fs, dialogs) {}

    // Opens `path`, edits it and tries to save `text`: the error, or "" on success.
    // `kept` says whether the document is as it was before a failed save.
    std::string SaveEdited(const std::string& path, const std::string& text, bool& kept) {
        store.OpenFile(path, "");
        const std::int32_t n = store.max();
        store.SaveFile(n, "{\\rtf the editor's text}");
        store.SetChanged(n, true);
        const qm::FileEntry before = store.Files(n);
        std::string error;
        try {
            store.WriteFile(n, text, false);
        } catch (const qm::FileError& e) {
            error = e.what();
        }
        const qm::FileEntry& after = store.Files(n);
        kept = after.Path == before.Path && after.FileName == before.FileName &&
               after.Content == before.Content && after.Changed == before.Changed;
        return error;
    }

    TempDir dir;
    qm::platform::PlatformFileSystem fs;
    qm::test::ScriptedDialogs dialogs;
    qm::FileManagment store;
};

TEST_F(Win32Store, PathsHaveDriveLettersAndEitherSeparatorEndsAFolder) {
    const std::string folder = dir.path().string();
    ASSERT_EQ(folder.substr(1, 2), ":\\") << folder;
    std::filesystem::create_directory(dir.path() / "sub");
    WriteBytes(dir / "sub\\back.src", "b");
    WriteBytes(dir / "sub\\fore.src", "f");
    store.OpenFile(folder + "\\sub\\back.src", "");
    store.OpenFile(folder + "\\sub/fore.src", "");
    // The same file under another spelling is the same document, kept under its full path.
    store.OpenFile(folder + "/sub/back.src", "");
    store.OpenFile(folder + "\\sub\\.\\back.src", "");
    ASSERT_EQ(store.max(), 2);
    EXPECT_EQ(store.filenames(), (std::vector<std::string>{"back.src", "fore.src"}));
    EXPECT_EQ(store.LoadPathFile(2), folder + "\\sub\\fore.src");
    EXPECT_EQ(store.LoadFile(1), "b");
    EXPECT_EQ(store.LoadFile(2), "f");
}

TEST_F(Win32Store, FilesAtADriveRootAreSavedSafely) {
    // The temporary lies beside the file, in "C:\" itself, not in "C:" (the drive's current folder).
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 2u);
    std::random_device seed;
    const std::string path = std::string(windows, 2) + "\\qm-root-" + std::to_string(seed()) + ".src";
    const std::string created = qm::platform::CreateEmptyFile(path);
    if (!created.empty()) GTEST_SKIP() << created << " (writing to a drive root needs an administrator)";
    bool kept = false;
    const std::string error = SaveEdited(path, "root\r\n", kept);
    const std::string bytes = ReadBytes(path);
    DeleteFileA(path.c_str());
    EXPECT_EQ(error, "");
    EXPECT_EQ(bytes, "root\r\n");
}

TEST_F(Win32Store, RefusedSavesNameTheFileAndTheReasonAndChangeNothing) {
    const std::string readOnly = dir / "readonly.src";
    WriteBytes(readOnly, "original read-only");
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string inMissingFolder = dir / "no such folder\\x.src";
    const struct {
        std::string path;
        DWORD reason;
    } cases[] = {{readOnly, ERROR_ACCESS_DENIED}, {inMissingFolder, ERROR_PATH_NOT_FOUND}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string expected = "Cannot write " + c.path + ": " + SystemText(c.reason);
        EXPECT_EQ(qm::platform::WriteFileSafely(c.path, "new"), expected);
    }
    bool kept = false;
    EXPECT_EQ(SaveEdited(readOnly, "new text", kept),
              "Cannot write " + readOnly + ": " + SystemText(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(kept);
    EXPECT_EQ(ReadBytes(readOnly), "original read-only");
    EXPECT_NE(GetFileAttributesA(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    // Opening a path in a folder that does not exist cannot create it: the open fails and adds nothing.
    EXPECT_THROW(store.OpenFile(inMissingFolder, ""), qm::FileError);
    EXPECT_EQ(store.max(), 1);
    // Nothing but the file itself: no temporary, no backup.
    EXPECT_EQ(dir.Entries(), 1u);
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32Store, SavingReplacesTheFileAndKeepsItsAttributes) {
    // The new text is written to a hidden temporary first; the saved file must
    // come out with its own attributes, hidden or not, whatever the temporary had.
    // Windows' ReplaceFileA is documented to keep the replaced file's attributes;
    // Wine's keeps the temporary's, so this fails there unless the save restores them.
    const DWORD kinds[] = {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_ARCHIVE,
                           FILE_ATTRIBUTE_NORMAL};
    for (const DWORD attributes : kinds) {
        SCOPED_TRACE(attributes);
        const std::string path = dir / ("kept" + std::to_string(attributes) + ".src");
        WriteBytes(path, std::string(20, 'x'));
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
        const DWORD before = GetFileAttributesA(path.c_str());
        bool kept = false;
        EXPECT_EQ(SaveEdited(path, "0123456789", kept), "");
        EXPECT_EQ(ReadBytes(path), "0123456789");
        const DWORD visible = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & visible, before & visible);
    }
    EXPECT_EQ(dir.Entries(), std::size(kinds));
}

TEST_F(Win32Store, CrLfFilesByteForByteAndNewDocumentsGetCrLf) {
    // The editor hands over CR LF; each file keeps its own breaks, and one with none takes Windows' CR LF.
    const struct {
        const char* name;
        std::string onDisk;
        std::string edited; // the editor's text to save, "" to save what was opened
        std::string written;
    } cases[] = {
        {"crlf.src", "a\r\nb\r\n", "", "a\r\nb\r\n"},
        {"all.src", "x\r\n" + AllByteValues() + "\r\n", "", "x\r\n" + AllByteValues() + "\r\n"},
        {"lf.src", "a\nb\n", "", "a\nb\n"},
        {"lf-edited.src", "a\nb\n", "a\r\nb\r\nc", "a\nb\nc"},
        {"none.src", "one line", "one line\r\ntwo", "one line\r\ntwo"},
        {"empty.src", "", "first\r\nsecond\r\n", "first\r\nsecond\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        WriteBytes(path, c.onDisk);
        store.OpenFile(path, "");
        const std::int32_t n = store.max();
        store.WriteFile(n, c.edited.empty() ? store.LoadFile(n) : c.edited, false);
        EXPECT_EQ(ReadBytes(path), c.written);
    }
    EXPECT_EQ(qm::platform::NativeLineBreak(), qm::LineBreak::CRLF);
    EXPECT_EQ(qm::platform::PathSeparators(), "\\/");
}

} // namespace
