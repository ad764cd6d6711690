// The open-document store on an in-memory disk: naming, the three ways in, saving, removing, caller errors.
#include "documents/FileManagment.h"

#include "DocumentFakes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using qm::FileError;
using qm::FileManagment;
using qm::LineBreak;
using qm::test::FakeFileSystem;
using qm::test::ScriptedDialogs;

namespace {

// Drives a FileManagment against a FakeFileSystem and ScriptedDialogs: a test puts files and
// dialog answers in place, issues store commands, then compares the records, the fake disk's bytes
// and the logged dialog calls. The fixture's OnOpen handler copies what the store announces into a
// list of Opened, so a test can check the text, name and number after the command. Document
// numbers start at 1, with slot 0 for text that no document shows, whereas filenames() and DelFile
// count tab positions from 0. Answers must be queued before the command that asks, because an
// empty queue answers as a cancel.
struct Opened {
    std::string text, filename;
    std::int32_t pos;
};

class Store : public ::testing::Test {
protected:
    explicit Store(std::string separators = "/") : fs(std::move(separators)), store(fs, dialogs) {
        connections.push_back(
            store.OnOpen.Connect([this](std::string& text, std::string& filename, std::int32_t& pos) {
                opened.push_back({text, filename, pos});
            }));
    }

    // Everything a caller can observe, to show that a failed command changed nothing.
    std::string Snapshot() const {
        // Events, dialog calls and disk bytes are not in the string, so tests check those
        // separately.
        std::string s = std::to_string(store.max()) + "|" + std::to_string(store.UnnamedCount());
        // The upper bound is inclusive because documents are numbered from 1: with two documents
        // the loop visits slot 0, then 1 and 2.
        for (std::int32_t i = 0; i <= store.max(); ++i) {
            const qm::FileEntry& e = store.Files(i);
            s += "|" + e.Path + "," + e.FileName + "," + e.Content + "," + (e.Changed ? "1" : "0") +
                 (e.Style == LineBreak::LF ? "L" : "C");
        }
        return s;
    }

    // The order of these members matters: store is built from fs and dialogs, so both must come
    // before it. Members are destroyed in reverse, so connections goes before the list the handler
    // writes to and before the store.
    FakeFileSystem fs;
    ScriptedDialogs dialogs;
    FileManagment store;
    std::vector<Opened> opened;
    std::vector<qm::Connection> connections;
};

TEST_F(Store, NewFileNamesFromTheAnswer) {
    const struct {
        std::optional<std::string> answer;
        const char* name;
    } cases[] = {
        {std::nullopt, "Unnamed0.src"}, // cancelled
        {"", "Unnamed1.src"},           {"test", "test.src"},
        {"a.src", "a.src.src"},         {" x ", " x .src"}, // used as typed
        {"", "Unnamed2.src"},
    };
    // All six answers are queued first; the fake hands them out in order, so the n-th NewFile gets
    // the n-th case.
    for (const auto& c : cases)
        dialogs.prompts.push_back(c.answer);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        store.NewFile();

    ASSERT_EQ(store.max(), 6);
    // The cancelled prompt and the two empty answers took the numbers 0, 1 and 2. The three typed
    // names took none, or the last case would not be Unnamed2.
    EXPECT_EQ(store.UnnamedCount(), 3);
    for (std::int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.filenames()[std::size_t(i)], cases[i].name);
        // An empty path is what marks a document as untitled.
        EXPECT_EQ(store.LoadPathFile(i + 1), "");
        EXPECT_EQ(opened[std::size_t(i)].filename, cases[i].name);
        EXPECT_EQ(opened[std::size_t(i)].pos, i + 1);
        EXPECT_EQ(opened[std::size_t(i)].text, "");
    }
    EXPECT_EQ(dialogs.calls[0].message, "Ingrese el nombre del nuevo archivo");
    EXPECT_EQ(dialogs.calls[0].title, "");
    EXPECT_EQ(dialogs.calls[0].initialName, "");
    EXPECT_EQ(fs.lookups, 0); // nothing is read for a new document
}

// With no path there is nothing to recognise an open document by, so the same name twice gives two
// records.
TEST_F(Store, UntitledDocumentsMayShareAName) {
    store.OpenFile("", "same.src");
    store.OpenFile("", "same.src");
    EXPECT_EQ(store.filenames(), (std::vector<std::string>{"same.src", "same.src"}));
    EXPECT_EQ(store.Files(2).Style, LineBreak::LF); // the system's, for a file that has none yet
}

TEST_F(Store, OpenDialogGivesPathAndName) {
    fs.files["/home/u/scripts/x.src"] = "print(1);";
    // The empty second answer stands for a cancelled dialog. The dialog comes up because both
    // arguments of OpenFile are empty.
    dialogs.paths = {"/home/u/scripts/x.src", ""};
    store.OpenFile("", "");
    store.OpenFile("", ""); // cancelled: nothing at all
    // Both commands asked, though just the first one added a document.
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].kind, "open");
    EXPECT_EQ(dialogs.calls[0].filter, "POL eScript (*.src)|*.src|POL Includes (*.inc)|*.inc|");
    ASSERT_EQ(store.max(), 1);
    EXPECT_EQ(store.LoadPathFile(1), "/home/u/scripts/x.src");
    EXPECT_EQ(store.filenames()[0], "x.src");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, "print(1);");
    EXPECT_EQ(opened[0].pos, 1);
}

struct NameCase {
    const char* separators;
    const char* path;
    const char* name;
};

// The separators must be known when the store is built. GetParam() can be used this early because
// gtest sets the parameter before it constructs the fixture.
class StoreNames : public Store, public ::testing::WithParamInterface<NameCase> {
protected:
    StoreNames() : Store(GetParam().separators) {}
};

TEST_P(StoreNames, NameIsTheLastPartAndTheCallersNameIsIgnored) {
    // The file is put on the fake disk first, so the open reads it and does not go down the path
    // that creates a missing file.
    fs.files[GetParam().path] = "";
    store.OpenFile(GetParam().path, "other");
    ASSERT_EQ(store.max(), 1);
    EXPECT_EQ(store.filenames()[0], GetParam().name);
    EXPECT_EQ(opened.at(0).filename, GetParam().name);
}

// The name starts after the last character that counts as a separator on that system:
// D:/dir\sub/y.inc gives y.inc when both slashes count, while /srv/a\b.src keeps its backslash
// when only the forward slash does. A path without a separator is its own name.
INSTANTIATE_TEST_SUITE_P(
    Separators, StoreNames,
    ::testing::Values(NameCase{"\\/", "D:\\dir\\x.src", "x.src"},
                      NameCase{"\\/", "D:/dir\\sub/y.inc", "y.inc"}, NameCase{"/", "/srv/pol/x.src", "x.src"},
                      NameCase{"/", "/srv/a\\b.src", "a\\b.src"}, // a name character here
                      NameCase{"/", "noslash.src", "noslash.src"}));

TEST_F(Store, OpenPathIsReselectedWithoutReading) {
    fs.files["/p/one.src"] = "1";
    fs.files["/p/two.src"] = "2";
    store.OpenFile("/p/one.src", "");
    store.OpenFile("/p/two.src", "");
    // The two opens above have already read the disk, so the count is taken here and compared
    // after the reselection.
    const int reads = fs.reads;
    store.OpenFile("/p/one.src", "");
    EXPECT_EQ(store.max(), 2);
    EXPECT_EQ(fs.reads, reads);
    // Reselecting still raises OnOpen, with the number of the existing document, so the window can
    // show it.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].pos, 1);
    EXPECT_EQ(opened[2].filename, "one.src");
}

// A document the editor keeps alive stands for the record's content until
// rich text is stored or the file is read again.
TEST_F(Store, ALiveDocumentIsTheContentUntilTextIsStoredOrReadAgain) {
    // The plain and rich texts differ so that the test can tell which one LoadFile hands out: it
    // is the rich one.
    struct Live : qm::LiveDocument {
        std::string Text() const override { return "live text"; }
        std::string TextRTF() const override { return "{\\rtf live}"; }
    };
    fs.files["/p/one.src"] = "file text";
    store.OpenFile("/p/one.src", "");
    store.SetLive(1, std::make_shared<Live>());
    EXPECT_EQ(store.LoadFile(1), "{\\rtf live}");
    EXPECT_EQ(store.Files(1).Content, "") << "no second copy of a long script";
    store.SaveFile(1, "{\\rtf stored}");
    EXPECT_EQ(store.Live(1), nullptr);
    EXPECT_EQ(store.LoadFile(1), "{\\rtf stored}");
    store.SetLive(1, std::make_shared<Live>());
    // The disk still holds the first text, since SaveFile stores into the record and does not
    // write the file. Reloading therefore drops both the live document and the rich text stored
    // before it.
    store.ReloadFile(1);
    EXPECT_EQ(store.Live(1), nullptr);
    EXPECT_EQ(store.LoadFile(1), "file text");
}

// The fake gives the two paths different inodes as well, so neither the spelling nor the file
// identity makes them one document.
TEST_F(Store, PathsDifferingInCaseAreTwoDocuments) {
    fs.files["/p/Case.src"] = "a";
    fs.files["/p/case.src"] = "b";
    store.OpenFile("/p/Case.src", "");
    store.OpenFile("/p/case.src", "");
    EXPECT_EQ(store.max(), 2);
    EXPECT_EQ(store.LoadFile(2), "b");
}

TEST_F(Store, OnOpenTextIsTheRecordsOwnContent) {
    fs.files["/p/one.src"] = "on disk";
    store.OpenFile("/p/one.src", "");
    // This changes the record and leaves the disk alone, so the handler's text shows which of the
    // two it was given.
    store.SaveFile(1, "unsaved edits");
    // What the main window does: store the editor's text under the current
    // document first, then show RTF_Text; then open more from inside the handler,
    // which grows the store while the handler still holds the reference.
    std::string seen;
    // The OpenFile calls inside the handler raise OnOpen again and come back into it. Without this
    // flag it would keep calling itself.
    bool nested = false;
    auto connection2 = store.OnOpen.Connect([&](std::string& text, std::string&, std::int32_t& pos) {
        if (nested) return;
        nested = true;
        store.SaveFile(pos, "stored just now");
        for (int i = 0; i < 64; ++i)
            store.OpenFile("", "extra.src");
        // Read after the store has grown by 64 records, so the reference must still lead to the
        // first record's content, including the text saved a moment ago. Storage that moves its
        // records as it grows would break this.
        seen = text;
    });
    store.OpenFile("/p/one.src", "");
    EXPECT_EQ(seen, "stored just now");
    EXPECT_EQ(store.max(), 65);
}

TEST_F(Store, ShortPathsAreIgnored) {
    // Drive, backslash and a.src is the shortest path that opens.
    FakeFileSystem windows("\\/");
    // The fixture's own store knows the forward slash alone, so this one is built on a disk that
    // also takes backslashes.
    FileManagment s(windows, dialogs);
    windows.files["D:\\a.src"] = "x";
    // Seven characters, one fewer than the path opened below. It is dropped before the disk is
    // asked, hence no lookup and no created file.
    s.OpenFile("D:\\a.sr", "");
    EXPECT_EQ(s.max(), 0);
    EXPECT_EQ(windows.lookups, 0);
    EXPECT_TRUE(windows.created.empty());
    s.OpenFile("D:\\a.src", "");
    EXPECT_EQ(s.max(), 1);
    EXPECT_EQ(s.LoadFile(1), "x");
}

TEST_F(Store, MissingFileIsCreatedEmpty) {
    store.OpenFile("/p/new.src", "");
    EXPECT_EQ(fs.created, std::vector<std::string>{"/p/new.src"});
    ASSERT_EQ(store.max(), 1);
    EXPECT_EQ(store.LoadFile(1), "");
    EXPECT_EQ(store.LoadPathFile(1), "/p/new.src");
}

TEST_F(Store, UnreadableFileEndsTheCommandAndAddsNothing) {
    fs.files["/p/ok.src"] = "fine";
    fs.files["/p/locked.src"] = "unreadable";
    store.OpenFile("/p/ok.src", "");
    // The successful open above was recorded too; clearing the list lets the last check show that
    // the failures announced nothing.
    opened.clear();
    const std::string before = Snapshot();
    // The two paths fail at different steps: the first exists and fails in Read, the second does
    // not exist and fails in CreateEmpty.
    for (const char* path : {"/p/locked.src", "/locked-folder/new.src"}) {
        fs.failing.insert(path);
        // Caught by hand, not with EXPECT_THROW, because the message has to name the path that
        // failed.
        try {
            store.OpenFile(path, "");
            ADD_FAILURE() << "no error for " << path;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(opened.empty());
}

TEST_F(Store, UntitledDocumentAsksOnItsFirstSaveOnly) {
    store.OpenFile("", "draft.src");
    dialogs.paths = {"/p/saved.src"};
    store.WriteFile(1, "one", false);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "save");
    EXPECT_EQ(dialogs.calls[0].title, "Save As ...");
    EXPECT_EQ(dialogs.calls[0].filter, FileManagment::Filter);
    EXPECT_EQ(dialogs.calls[0].initialName, "draft.src");
    EXPECT_EQ(store.LoadPathFile(1), "/p/saved.src");
    EXPECT_EQ(store.filenames()[0], "saved.src");
    EXPECT_EQ(fs.files["/p/saved.src"], "one");

    // The first save gave the document a path, so this one goes straight to it and the dialog
    // count stays at 1.
    store.WriteFile(1, "two", false);
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(fs.files["/p/saved.src"], "two");

    dialogs.paths = {"/p/copy.src"};
    store.WriteFile(1, "three", true); // Save As always asks
    EXPECT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].initialName, "saved.src");
    EXPECT_EQ(fs.files["/p/copy.src"], "three");
    EXPECT_EQ(fs.files["/p/saved.src"], "two");
    EXPECT_EQ(store.filenames()[0], "copy.src");
    EXPECT_EQ(store.LoadFile(1), ""); // writing never touches Content
}

TEST_F(Store, CancelledSaveDialogWritesNothing) {
    store.OpenFile("", "draft.src");
    // The mark is part of the snapshot, so the comparison also shows that a cancelled save leaves
    // the document marked as changed.
    store.SetChanged(1, true);
    const std::string before = Snapshot();
    store.WriteFile(1, "text", false);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(fs.writes, 0);
}

TEST_F(Store, WriteWithNoDocumentDoesNothing) {
    // Slot 0 is accepted and ignored, even when Save As is asked for; numbers outside the range
    // throw instead.
    store.WriteFile(0, "text", true);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(fs.writes, 0);
}

TEST_F(Store, FailedWriteKeepsTheDocumentAsItWas) {
    fs.files["/p/a.src"] = "old";
    store.OpenFile("/p/a.src", "");
    store.SaveFile(1, "{\\rtf edited}");
    store.SetChanged(1, true);
    // Both targets fail, the document's own path and the one chosen in Save As. The second shows
    // that the record does not take a new path and name unless the write succeeds.
    fs.failing.insert("/p/a.src");
    fs.failing.insert("/p/elsewhere.src");
    const std::string before = Snapshot();

    EXPECT_THROW(store.WriteFile(1, "new text", false), FileError);
    dialogs.paths = {"/p/elsewhere.src"};
    try {
        store.WriteFile(1, "new text", true);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("/p/elsewhere.src"), std::string::npos);
    }
    EXPECT_EQ(Snapshot(), before); // path, name, text and the unsaved mark all kept
    EXPECT_EQ(fs.files["/p/a.src"], "old");
}

TEST_F(Store, ChangedMarkIsClearedByOpeningAndWriting) {
    fs.files["/p/a.src"] = "x";
    store.OpenFile("/p/a.src", "");
    EXPECT_FALSE(store.Changed(1));
    store.SetChanged(1, true);
    store.OpenFile("/p/a.src", ""); // re-selecting is no reading
    EXPECT_TRUE(store.Changed(1));
    store.WriteFile(1, "y", false);
    EXPECT_FALSE(store.Changed(1));
}

TEST_F(Store, DelFileRenumbersTheLaterDocuments) {
    for (const char* name : {"A.src", "B.src", "C.src"})
        store.OpenFile("", name);
    store.SaveFile(3, "text of C");
    // DelFile takes a tab position, so 0 removes document 1. C moves from number 3 to 2 and its
    // text must move with it.
    store.DelFile(0);
    EXPECT_EQ(store.max(), 2);
    EXPECT_EQ(store.filenames(), (std::vector<std::string>{"B.src", "C.src"}));
    EXPECT_EQ(store.LoadFile(2), "text of C");
    store.DelFile(1);
    store.DelFile(0);
    EXPECT_EQ(store.max(), 0);
}

TEST_F(Store, FilenamesByTabPosition) {
    // An empty store gives a list holding one empty string, not an empty list.
    EXPECT_EQ(store.filenames(), std::vector<std::string>{""});
    store.OpenFile("", "A");
    store.OpenFile("", "B");
    EXPECT_EQ(store.filenames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Store, SlotZeroTakesTextThatNoDocumentShows) {
    store.SaveFile(0, "nobody's");
    EXPECT_EQ(store.LoadFile(0), "nobody's");
    EXPECT_EQ(store.LoadPathFile(0), "");
    EXPECT_EQ(store.max(), 0);
    EXPECT_EQ(store.filenames(), std::vector<std::string>{""});
}

TEST_F(Store, NumbersOutOfRangeThrowAndChangeNothing) {
    store.OpenFile("", "A");
    store.OpenFile("", "B");
    store.SaveFile(2, "b");
    const std::string before = Snapshot();
    // With two documents the numbers 0 to 2 are valid, so -1 and 3 lie just outside. DelFile
    // counts positions from 0, so 2 is already too large for it.
    const std::function<void()> calls[] = {
        [&] { store.LoadPathFile(-1); },
        [&] { store.LoadFile(3); },
        [&] { store.SaveFile(3, "x"); },
        [&] { store.SaveFile(-1, "x"); },
        [&] { store.WriteFile(3, "x", false); },
        [&] { store.WriteFile(-1, "x", true); },
        [&] { store.DelFile(2); },
        [&] { store.DelFile(-1); },
        [&] { store.SetChanged(3, true); },
        [&] { store.Changed(-1); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i)
        EXPECT_THROW(calls[i](), std::out_of_range) << "call " << i;
    EXPECT_EQ(Snapshot(), before);
    // The number is checked before any dialog opens, even for the Save As call with -1.
    EXPECT_TRUE(dialogs.calls.empty());

    FileManagment empty(fs, dialogs);
    EXPECT_THROW(empty.DelFile(0), std::out_of_range);
    EXPECT_THROW(empty.WriteFile(1, "x", false), std::out_of_range);
}

TEST_F(Store, TextIsBoxTextInsideAndFileBytesOnDisk) {
    fs.files["/p/unix.src"] = "a\nb\n";
    fs.files["/p/dos.src"] = "a\r\nb\nc"; // first break CR LF: a lone LF stays as it is
    store.OpenFile("/p/unix.src", "");
    store.OpenFile("/p/dos.src", "");
    // Text from an LF file gets CR LF breaks for the edit box, and the record keeps LF as the
    // style to write back.
    EXPECT_EQ(opened[0].text, "a\r\nb\r\n");
    EXPECT_EQ(store.Files(1).Style, LineBreak::LF);
    EXPECT_EQ(store.LoadFile(2), "a\r\nb\nc");
    EXPECT_EQ(store.Files(2).Style, LineBreak::CRLF);

    // Writing back unedited text must reproduce the file exactly, including the lone LF in the CR
    // LF file.
    store.WriteFile(1, store.LoadFile(1), false);
    store.WriteFile(2, store.LoadFile(2), false);
    EXPECT_EQ(fs.files["/p/unix.src"], "a\nb\n");
    EXPECT_EQ(fs.files["/p/dos.src"], "a\r\nb\nc");
    store.WriteFile(1, "x\r\ny\r\n", false); // the editor's text
    EXPECT_EQ(fs.files["/p/unix.src"], "x\ny\n");
}

// A file is one document under all its names: relative ones, "." parts,
// doubled separators, and other names of the same file (links) find the
// document it already has, and the store keeps the absolute path.
TEST_F(Store, EveryNameOfAFileFindsItsOneDocument) {
    fs.cwd = "/work/dir";
    fs.files["/work/dir/sp.src"] = "x";
    // Link gives the new name the same inode as the file, so the two stamps show one file even
    // though the paths differ.
    fs.Link("/work/dir/sp.src", "/elsewhere/link.src");
    fs.Link("/work/dir/sp.src", "/work/dir/hard.src");
    for (const char* name :
         {"./sp.src", "sp.src", "/elsewhere/link.src", "/work//dir/./hard.src", "hard.src"})
        store.OpenFile(name, "");
    EXPECT_EQ(store.max(), 1);
    EXPECT_EQ(store.LoadPathFile(1), "/work/dir/sp.src");
    EXPECT_EQ(store.filenames(), std::vector<std::string>{"sp.src"});
    // Five opens cost one read, yet each of them raised OnOpen for document 1.
    EXPECT_EQ(fs.reads, 1);
    ASSERT_EQ(opened.size(), 5u);
    for (const Opened& o : opened)
        EXPECT_EQ(o.pos, 1);
    EXPECT_EQ(store.FindOpen("/elsewhere/link.src"), 1);
    // FindOpen returns 0 when no document has the file, which is free for this because documents
    // start at 1.
    EXPECT_EQ(store.FindOpen("other.src"), 0);

    // A file that is not there yet is found by its absolute path once created.
    store.OpenFile("newer.src", "");
    ASSERT_EQ(store.max(), 2);
    EXPECT_EQ(store.LoadPathFile(2), "/work/dir/newer.src");
    store.OpenFile("./newer.src", "");
    EXPECT_EQ(store.max(), 2);
    EXPECT_EQ(opened.back().pos, 2);
}

// A file nobody may write is asked about before a save goes over it.
TEST_F(Store, SavingOverAReadOnlyFileAsksFirst) {
    fs.files["/s/locked.src"] = "keep me";
    fs.modes["/s/locked.src"] = 0444;
    store.OpenFile("/s/locked.src", "");
    // No answer is queued, so the fake says no and the file keeps its bytes. Opening the file
    // asked nothing; the question belongs to the save.
    store.WriteFile(1, "mine", false);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "read-only");
    EXPECT_EQ(dialogs.calls[0].message, "/s/locked.src");
    EXPECT_EQ(fs.files["/s/locked.src"], "keep me");
    dialogs.readOnlyOverwrites.push_back(true);
    store.WriteFile(1, "mine", false);
    EXPECT_EQ(fs.files["/s/locked.src"], "mine");
    fs.modes["/s/locked.src"] = 0644;
    store.WriteFile(1, "again", false);
    // Once the file is writable again the save goes through unasked, so the count stays at the two
    // earlier questions.
    EXPECT_EQ(dialogs.calls.size(), 2u);
}

} // namespace
