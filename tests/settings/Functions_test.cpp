// The catalogue module between Functions.lst, the dialog's sorted list and the editor's two texts.
#include "settings/Functions.h"

#include "SettingsFakes.h"
#include "editor/Vocabulary.h"

#include <gtest/gtest.h>

namespace {

using qm::test::FakeControls;
using qm::test::MemoryDisk;
using Lines = std::vector<std::string>;

// Follows a catalogue from the bytes of its file to the sorted list in the dialog and the texts in
// the editor, and back to the file when the dialog closes. The editor keeps the file's order while
// the dialog sorts, so a load and a close may reorder the file. The Fixture's two helpers keep the
// order of calls that the module needs, and each test starts with its own disk.
const std::string ListPath = "/opt/quillmark/Functions.lst";

struct Fixture {
    MemoryDisk disk;
    FakeControls dialog;
    qm::Vocabulary editor;
    qm::Functions functions{disk, [] { return qm::platform::ProgramFilePlace{ListPath, ListPath}; }};
    Fixture() {
        functions.Dialog = [this] { return &dialog; };
        functions.Editor = &editor;
    }
    // Start-up's load and the dialog's fill, then its closing.
    void LoadAndShow() {
        functions.LoadFunctions();
        functions.ShowFunctions();
    }
    // Reading comes first because the save writes CatalogueLines, and ReadFunctions is what brings
    // the dialog's list into them.
    void Close() {
        functions.ReadFunctions();
        functions.SaveFunctions();
    }
};

TEST(Functions, TheTwoExampleEntriesReachTheEditorAndTheCountLabel) {
    Fixture f;
    f.disk.files[ListPath] =
        "MoveObjectTo(who as Character Reference,x as Integer)\r\nPlaySoundAt(sound as Integer)\r\n";
    f.LoadAndShow();
    // Two entries and the empty line after the last line break make three.
    EXPECT_EQ(f.functions.CatalogueLines.size(), 3u);
    EXPECT_EQ(f.editor.STR_Funciones(), "MoveObjectTo,PlaySoundAt");
    EXPECT_EQ(f.editor.FunctionList, (Lines{"MoveObjectTo", "PlaySoundAt"}));
    EXPECT_EQ(f.editor.SyntaxList, (Lines{"MoveObjectTo(who as Character Reference,x as Integer)",
                                          "PlaySoundAt(sound as Integer)"}));
    EXPECT_EQ(f.dialog.funcNum, "2:0");
}

TEST(Functions, UnsortedFileIsShownSortedPassedInFileOrderAndRewrittenSortedWithoutBlanks) {
    Fixture f;
    // The text mixes three kinds of line break, has blank lines and ends without a break; each
    // break must still end one entry.
    f.disk.files[ListPath] = "\r\nzeta(\r\n\r\nAlpha(a as Integer)\nbeta(\rGamma";
    f.LoadAndShow();
    EXPECT_EQ(f.dialog.list, (Lines{"Alpha(a as Integer)", "beta(", "Gamma", "zeta("}));
    EXPECT_EQ(f.editor.STR_Funciones(), "zeta,Alpha,beta,Gamma");
    EXPECT_EQ(f.dialog.funcNum, "4:0");
    f.Close();
    EXPECT_EQ(f.disk.files[ListPath], "Alpha(a as Integer)\r\nbeta(\r\nGamma\r\nzeta(\r\n");
    EXPECT_EQ(f.functions.CatalogueLines.back(), "");
}

TEST(Functions, MissingFileGivesAnEmptyCatalogueAndAnEmptyListSavesZeroBytes) {
    Fixture f;
    f.LoadAndShow();
    // An empty catalogue is one empty line, not a vector without lines.
    EXPECT_EQ(f.functions.CatalogueLines, Lines{""});
    EXPECT_EQ(f.dialog.funcNum, "0:0");
    EXPECT_EQ(f.editor.STR_Funciones(), "");
    f.Close();
    ASSERT_TRUE(f.disk.files.count(ListPath));
    EXPECT_EQ(f.disk.files[ListPath], "");
}

TEST(Functions, AFailedSaveLeavesTheOldFile) {
    Fixture f;
    f.disk.files[ListPath] = "B(\r\nA(\r\n";
    f.LoadAndShow();
    f.disk.failWrites = true;
    f.dialog.list.clear();
    EXPECT_NO_THROW(f.Close());
    EXPECT_EQ(f.disk.files[ListPath], "B(\r\nA(\r\n");
}

TEST(Functions, AnUnreadableFileIsNotReplacedByTheEmptyCatalogue) {
    Fixture f;
    f.disk.files[ListPath] = "the user's catalogue";
    f.disk.unreadable.insert(ListPath);
    f.LoadAndShow();
    EXPECT_EQ(f.dialog.funcNum, "0:0");
    f.Close();
    // A second close must not take the empty list for a change either.
    f.Close();
    EXPECT_EQ(f.disk.writes, 0);
    // An added entry is a change by the user, so from here the unread file may be replaced.
    f.dialog.AddFunctionEntry("Mine(");
    f.Close();
    EXPECT_EQ(f.disk.files[ListPath], "Mine(\r\n");
}

} // namespace
