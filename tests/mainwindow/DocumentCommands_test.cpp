// The documents as the user works them, on the headless editor and a disk in memory: open, switch, close,
// save, unsaved edits, export.
#include "mainwindow/DocumentCommands.h"

#include "../documents/DocumentFakes.h"
#include "../editor/EditorFixture.h"
#include "ScriptedPrompts.h"
#include "ScriptedRecoveryPrompts.h"
#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "editor/Rtf.h"
#include "mainwindow/ExportCommand.h"
#include "mainwindow/ScriptExport.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

using Answer = DocumentPrompts::Answer;

// Keeps just the last path and the last title shown, since the tests ask what the user sees after
// a step, not how often it was redrawn.
class RecordingView : public DocumentView {
public:
    void ShowPath(const std::string& p) override { path = p; }
    void ShowTitle(const std::string& t) override { title = t; }
    std::string path, title;
};

// The title shows this alone without a document, and otherwise this, " - " and the caption, with a
// star when the document has unsaved edits.
constexpr const char* Product = "Quillmark v1.0.0 Beta 2";

// Drives DocumentCommands with a real store and tab strip and the headless editor over a disk in
// memory. User answers come from queues: a test pushes the path, prompt or answer first and then
// calls the command that takes it, and in these tests an empty queue acts as a cancel or a no.
// Results are read from the editor, strip, store, view and fs. Tab labels count from 0, while
// store positions and GetTab() count from 1.
class DocumentsTest : public ::testing::Test {
protected:
    DocumentsTest() {
        documents.configPath = Path("Config.cfg");
        documents.functionsPath = Path("Functions.lst");
    }

    static std::string Path(const std::string& name) { return "/scripts/" + name; }
    std::string Make(const std::string& name, const std::string& bytes) {
        fs.files[Path(name)] = bytes;
        return Path(name);
    }
    // at() throws for a missing file, which fails the test, where operator[] would quietly create
    // an empty one.
    std::string OnDisk(const std::string& path) { return fs.files.at(path); }
    void Open(const std::string& path) {
        dialogs.paths.push_back(path);
        documents.FileOpen();
    }
    void New() {
        // Without an answer text the document gets a default name, Unnamed0.src for the first one.
        dialogs.prompts.push_back(std::nullopt);
        documents.FileNew();
    }
    // Opens name holding `bytes`, which leaves the caret at its end.
    std::string OpenNew(const std::string& name, const std::string& bytes) {
        const std::string path = Make(name, bytes);
        Open(path);
        return path;
    }

    test::ProbeTextBox& Box() { return editor.rtb; }
    // Typed at the caret, as keys would.
    void Type(const std::string& text) { editor.rtb.SetSelText(text); }
    // Needed before typing at the end after a tab click, because switching leaves the caret at 0.
    void ToEnd() { editor.rtb.SetSelStart(editor.rtb.TextLength()); }
    void ClickTab(int label) { tabs.ClickLabel(label); }
    // The platform's order: the click first, then the double click.
    void DoubleClickTab(int label) {
        tabs.ClickLabel(label);
        tabs.DoubleClickLabel(label);
    }
    std::vector<std::string> Captions() { return tabs.Captions(); }
    // LoadFile hands out rich text, also for the document now in the editor, so it is read back
    // into plain text for the comparison.
    std::string StoredText(std::int32_t pos) { return ReadRtf(store.LoadFile(pos)).text; }

    // The complete state without a document: an empty, disabled editor, a bare title, and each
    // label of the strip disabled in the plain button colour. A leftover from a closed document
    // would show up in one of these.
    void ExpectNoDocument() {
        EXPECT_FALSE(editor.syn.Enabled());
        EXPECT_EQ(Box().Text(), "");
        EXPECT_EQ(tabs.GetTab(), 0);
        EXPECT_EQ(store.max(), 0);
        EXPECT_EQ(view.path, "");
        EXPECT_EQ(view.title, Product);
        for (int i = 0; i < MultiTab::LabelCount; ++i) {
            EXPECT_FALSE(tabs.Tabs(i).Enabled) << i;
            EXPECT_EQ(tabs.Tabs(i).BackColour, MultiTab::ButtonFace) << i;
        }
    }

    test::FakeFileSystem fs;
    test::ScriptedDialogs dialogs;
    test::ScriptedPrompts prompts;
    FileManagment store{fs, dialogs};
    test::Editor editor;
    MultiTab tabs;
    RecordingView view;
    // Built from the members above it, so it must stay declared after them; it is also destroyed
    // before them, while they are still alive.
    DocumentCommands documents{store, editor.syn, tabs, fs, view, prompts};
};

TEST_F(DocumentsTest, OpenShowsTheFileColouredWithTheCaretAtTheEnd) {
    editor.syn.SetEnabled(false);
    const std::string path = OpenNew("a.src", "if x\n  y := 1;\nendif\n");
    EXPECT_TRUE(editor.syn.Enabled());
    EXPECT_EQ(Box().Text(), "if x\r\n  y := 1;\r\nendif\r\n");
    EXPECT_EQ(Box().SelStart(), Box().TextLength());
    const Colour reserved = editor.syn.vocab().RGB_RESERVED;
    EXPECT_EQ(Box().ColorRange(0, 2), (std::vector<Colour>{reserved, reserved}));
    EXPECT_EQ(Box().ColorRange(17, 5), std::vector<Colour>(5, reserved));
    EXPECT_EQ(Box().ColorRange(3, 1), std::vector<Colour>{editor.syn.vocab().RGB_NORMAL});
    // The editor holds the shown document; the store keeps no second copy.
    EXPECT_EQ(store.Files(1).Content, "");
    EXPECT_NE(store.Live(1), nullptr);
    EXPECT_EQ(tabs.GetTab(), 1);
    EXPECT_EQ(tabs.Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(view.path, path);
    EXPECT_EQ(view.title, std::string(Product) + " - a.src");
    EXPECT_FALSE(store.Changed(1));
}

// A script opened after a longer one is coloured once, with exactly the colours
// of one colouring of the whole text: the load's own change would colour the
// old document's span, all of which the refresh colours again.
TEST_F(DocumentsTest, AShorterScriptOpenedAfterALongerOneIsColouredOnce) {
    const auto script = [](int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += i % 3 ? "  var x := \"s\" + Foo(1); // note\n" : "if (y == 2)\n  /* c */ endif\n";
        return text;
    };
    OpenNew("long.src", script(1000));
    int fills = 0;
    // Installed after the long script is open, so it counts the colourings of the second open
    // alone.
    Box().onSelColor = [&] { ++fills; };
    OpenNew("short.src", script(900));

    // The yardstick: the same text in a fresh editor, with the caret at the end as after an open,
    // coloured by one Refresh. Its counter goes in after SetText, so loading the text does not
    // count. More fills in the first editor would mean that some span was coloured more than once.
    test::Editor once;
    once.rtb.SetText(Box().Text());
    int onceFills = 0;
    once.rtb.onSelColor = [&] { ++onceFills; };
    once.syn.SetPosition(once.rtb.TextLength());
    once.syn.Refresh();
    EXPECT_EQ(fills, onceFills);
    EXPECT_EQ(Box().Colours(), once.rtb.Colours());
}

// A failure in the middle of opening (here the editor runs out of memory with
// half the text loaded) leaves nothing behind: no new document, and the one
// shown before back in the editor as it was, so that a later tab click or save
// cannot store the broken text over it.
TEST_F(DocumentsTest, AFailureInTheMiddleOfOpeningLeavesEverythingAsItWas) {
    const std::string a = OpenNew("a.src", "if x\nalpha\n");
    Type("zz");
    // An unsaved edit and a selection away from the end give the recovery something to lose: text,
    // star, colours, caret and selection are compared afterwards.
    Box().SetSelStart(3);
    Box().SetSelLength(2);
    const std::vector<Colour> colours = Box().Colours();
    const std::string big = Make("big.src", std::string(5000, 'b'));
    // Plays the failure: half of the text goes in through SetTextPlain, which does not run this
    // hook again, and then the load throws, so the editor really holds broken text at that moment.
    Box().onSetText = [&](std::string_view text) {
        Box().SetTextPlain(text.substr(0, text.size() / 2));
        throw std::bad_alloc();
    };
    Open(big);
    Box().onSetText = nullptr;

    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], "Cannot open " + big + ": there is not enough memory to show it");
    EXPECT_EQ(store.max(), 1);
    EXPECT_EQ(tabs.GetTab(), 1);
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src*"});
    EXPECT_EQ(tabs.Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(Box().Text(), "if x\r\nalpha\r\nzz");
    EXPECT_EQ(Box().Colours(), colours);
    EXPECT_EQ(Box().SelStart(), 3);
    EXPECT_EQ(Box().SelLength(), 2);
    EXPECT_TRUE(store.Changed(1));
    EXPECT_EQ(view.path, a);
    EXPECT_EQ(view.title, std::string(Product) + " - a.src*");

    // The proof that no broken text stayed behind: were it in the editor or the store, clicking
    // the tab and saving would write it over the file.
    ClickTab(0);
    documents.FileSave();
    EXPECT_EQ(OnDisk(a), "if x\nalpha\nzz");
}

// A file whose text would take more memory than is left is refused before it
// is read, with its size and the limit in the message.
TEST_F(DocumentsTest, AFileTooLargeForTheMemoryLeftIsRefusedBeforeReading) {
    // With 20 bytes of memory per byte of file and 100000 left, 6000 bytes need 120000 and are
    // refused, while the 4000 bytes below need 80000 and fit. The message divides by 1024 and
    // rounds to one decimal: 5.9, 117.2 and 97.7 KB.
    documents.memoryPerByte = 20;
    documents.availableMemory = [] { return std::optional<std::uint64_t>(100000); };
    const std::string a = OpenNew("a.src", "alpha\n");
    const std::string big = Make("big.src", std::string(6000, 'b'));
    const int reads = fs.reads;
    Open(big);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0],
              "Cannot open " + big +
                  ": its 5.9 KB would take about 117.2 KB of memory, and only 97.7 KB are left");
    EXPECT_EQ(fs.reads, reads);
    EXPECT_EQ(store.max(), 1);
    EXPECT_EQ(Box().Text(), "alpha\r\n");
    EXPECT_EQ(view.path, a);

    OpenNew("fits.src", std::string(4000, 'f'));
    EXPECT_EQ(store.max(), 2);
}

// A file that another program appends to while it is read is taken no further
// than the size that was checked; what it grew to is checked again, and refused
// like any other file too large, with the other document's edit kept.
TEST_F(DocumentsTest, AFileGrowingWhileItIsReadIsCheckedAgainAtItsNewSize) {
    documents.memoryPerByte = 20;
    documents.availableMemory = [] { return std::optional<std::uint64_t>(100000); };
    const std::string a = OpenNew("a.src", "alpha\n");
    ToEnd();
    Type("typed");
    const std::string log = Make("log.src", std::string(1000, 'l'));
    fs.growsWhileRead[log] = std::string(100000, 'g');
    Open(log);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0].rfind("Cannot open " + log + ": its ", 0), 0u) << prompts.errors[0];
    EXPECT_NE(prompts.errors[0].find("of memory, and only 97.7 KB are left"), std::string::npos);
    EXPECT_EQ(store.max(), 1);
    EXPECT_EQ(Box().Text(), "alpha\r\ntyped");
    EXPECT_TRUE(store.Changed(1));

    // Growing a little, it is read as far as it was checked each time.
    const std::string small = Make("small.src", std::string(100, 's'));
    fs.growsWhileRead[small] = "more";
    Open(small);
    ASSERT_EQ(store.max(), 2);
    EXPECT_EQ(Box().Text().substr(0, 100), std::string(100, 's'));
    EXPECT_LE(Box().Text().size(), 100u + 4 * 4);
}

// The text document costs about as much per line as per byte: a file of short
// lines that its bytes alone would let in is refused by its lines.
TEST_F(DocumentsTest, AFileOfManyShortLinesIsRefusedByItsLines) {
    documents.memoryPerByte = 20;
    documents.memoryPerLine = 136;
    documents.availableMemory = [] { return std::optional<std::uint64_t>(100000); };
    OpenNew("a.src", "alpha\n");
    ToEnd();
    Type("typed");
    const std::string breaks = Make("breaks.src", std::string(2000, '\n'));
    const std::string statements = Make("statements.src", [] {
        std::string s;
        for (int i = 0; i < 500; ++i) // 80000 by its bytes alone
            s += "x := 1;\n";
        return s;
    }());
    for (const std::string& path : {breaks, statements}) {
        SCOPED_TRACE(path);
        prompts.errors.clear();
        Open(path);
        ASSERT_EQ(prompts.errors.size(), 1u);
        EXPECT_EQ(prompts.errors[0].rfind("Cannot open " + path + ": its ", 0), 0u) << prompts.errors[0];
        EXPECT_EQ(store.max(), 1);
        EXPECT_EQ(Box().Text(), "alpha\r\ntyped");
    }
    // The same bytes in few lines fit.
    OpenNew("long.src", std::string(2000, 'x') + "\n");
    EXPECT_EQ(store.max(), 2);
}

// A need and a limit that round alike are not put as "about 2.8 KB, and only
// 2.8 KB are left".
TEST_F(DocumentsTest, AMemoryRefusalNeverRoundsTheNeedDownToTheLimit) {
    documents.memoryPerByte = 1;
    documents.availableMemory = [] { return std::optional<std::uint64_t>(2867); }; // 2.7998 KB
    const std::string big = Make("big.src", std::string(2900, 'b'));               // 2.832 KB
    Open(big);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0],
              "Cannot open " + big + ": its 2.8 KB would take more than the 2.8 KB of memory that are left");
}

// The tab strip has room for so many documents; one more is refused before
// the editor is touched.
TEST(DocumentsRoom, OneDocumentMoreThanTheTabStripHoldsIsRefused) {
    test::FakeFileSystem fs;
    test::ScriptedDialogs dialogs;
    FileManagment store{fs, dialogs};
    for (std::int32_t i = 0; i < MultiTab::MaxDocuments; ++i)
        store.OpenFile("", "n.src");
    test::Editor editor;
    MultiTab tabs;
    RecordingView view;
    test::ScriptedPrompts prompts;
    DocumentCommands documents{store, editor.syn, tabs, fs, view, prompts};
    // A marker: if the refusal came after the editor had been cleared or loaded, this text would
    // be gone.
    editor.rtb.SetTextPlain("kept");
    dialogs.prompts.push_back(std::string("one-more"));
    documents.FileNew();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], "Cannot open one-more.src: the tab strip holds no more than " +
                                     std::to_string(MultiTab::MaxDocuments) + " documents");
    EXPECT_EQ(store.max(), MultiTab::MaxDocuments);
    EXPECT_EQ(editor.rtb.Text(), "kept");
}

// Another program changes the file while it is open: a save asks before
// overwriting that change; a file deleted meanwhile is simply written.
TEST_F(DocumentsTest, SavingOverAFileChangedOnDiskAsksFirst) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("mine");
    // Now both sides have changed: the editor holds an edit and the disk other bytes. Without a
    // queued answer the save must leave both as they are.
    fs.ChangeBehindTheBack(a, "theirs\n");
    documents.FileSave(); // the question is cancelled
    ASSERT_EQ(dialogs.calls.back().kind, "overwrite");
    EXPECT_EQ(dialogs.calls.back().message, a);
    EXPECT_EQ(OnDisk(a), "theirs\n");
    EXPECT_TRUE(store.Changed(1));

    dialogs.overwrites.push_back(true);
    documents.FileSave();
    EXPECT_EQ(OnDisk(a), "alpha\nmine");
    EXPECT_FALSE(store.Changed(1));
    // Our own save is no change by another program.
    const std::size_t asked = dialogs.calls.size();
    Type("!");
    documents.FileSave();
    EXPECT_EQ(dialogs.calls.size(), asked);
    EXPECT_EQ(OnDisk(a), "alpha\nmine!");

    fs.ChangeBehindTheBack(a, "replaced\n", true);
    documents.FileSave();
    EXPECT_EQ(dialogs.calls.back().kind, "overwrite");
    // With the file gone there is no foreign change to protect, so the save writes it anew
    // although no consent is queued.
    fs.files.erase(a);
    documents.FileSave();
    EXPECT_EQ(OnDisk(a), "alpha\nmine!");
}

// Coming back to the window: a shown document whose file changed is reloaded,
// silently when it holds no edits, else only when the user agrees.
TEST_F(DocumentsTest, ReturningToTheWindowReloadsAFileChangedOnDisk) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Box().SetSelStart(2);
    documents.WindowActivated(); // nothing changed
    EXPECT_EQ(Box().SelStart(), 2);
    fs.ChangeBehindTheBack(a, "if x\nbeta\n");
    documents.WindowActivated();
    EXPECT_TRUE(prompts.reloadsAsked.empty());
    EXPECT_EQ(Box().Text(), "if x\r\nbeta\r\n");
    EXPECT_EQ(Box().ColorRange(0, 2), std::vector<Colour>(2, editor.syn.vocab().RGB_RESERVED));
    EXPECT_EQ(Box().SelStart(), 2);
    EXPECT_FALSE(store.Changed(1));
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src"});

    Type("mine");
    fs.ChangeBehindTheBack(a, "gamma\n");
    documents.WindowActivated(); // kept: the script says no
    EXPECT_EQ(prompts.reloadsAsked, std::vector<std::string>{a});
    EXPECT_EQ(Box().Text(), "ifmine x\r\nbeta\r\n");
    documents.WindowActivated(); // the same change is not asked about again
    EXPECT_EQ(prompts.reloadsAsked.size(), 1u);
    // A save over it that is cancelled writes nothing, and settles nothing anew.
    documents.FileSave();
    EXPECT_EQ(OnDisk(a), "gamma\n");
    documents.WindowActivated();
    EXPECT_EQ(prompts.reloadsAsked.size(), 1u);
    fs.ChangeBehindTheBack(a, "delta\n");
    prompts.reloads.push_back(true);
    documents.WindowActivated();
    EXPECT_EQ(prompts.reloadsAsked.size(), 2u);
    EXPECT_EQ(Box().Text(), "delta\r\n");
    EXPECT_FALSE(store.Changed(1));
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src"});
}

// A reload keeps the caret on its line and column when another program
// lengthened a line above it, and on the last line there is when lines went.
TEST_F(DocumentsTest, AReloadKeepsTheCaretsLineAndColumn) {
    const std::string a = OpenNew("a.src", "one\ntwo\nthree\n");
    Box().SetSelStart(Box().PositionOfLine(2) + 3);
    fs.ChangeBehindTheBack(a, "one, made longer\ntwo\nthree\n");
    documents.WindowActivated();
    EXPECT_EQ(Box().LineIndexOf(Box().SelStart()), 2);
    EXPECT_EQ(Box().SelStart() - Box().LineStartOf(Box().SelStart()), 3);
    fs.ChangeBehindTheBack(a, "x");
    documents.WindowActivated();
    EXPECT_EQ(Box().SelStart(), 1);
}

// A file replaced by something that cannot be loaded (a folder, a pipe, a
// file too large) is reported once for that change: dismissing the message
// re-activates the window, which must not raise it again, and the other
// document can still be reached and saved.
TEST_F(DocumentsTest, AChangeOnDiskThatCannotBeLoadedIsReportedOnce) {
    const std::string e1 = OpenNew("e1.src", "one\n");
    ToEnd();
    Type("typed");
    const std::string e2 = OpenNew("e2.src", "two\n");
    ClickTab(0);
    fs.ChangeBehindTheBack(e2, "", true);
    fs.failing.insert(e2);
    ClickTab(1);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find(e2), std::string::npos) << prompts.errors[0];
    for (int i = 0; i < 3; ++i)
        documents.WindowActivated();
    EXPECT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(Box().Text(), "two\r\n");
    ClickTab(0);
    EXPECT_EQ(Box().Text(), "one\r\ntyped");
    documents.FileSave();
    EXPECT_EQ(OnDisk(e1), "one\ntyped");
    EXPECT_EQ(prompts.errors.size(), 1u);

    // A later change of the file is looked at afresh.
    ClickTab(1);
    fs.failing.erase(e2);
    fs.ChangeBehindTheBack(e2, "three\n");
    documents.WindowActivated();
    EXPECT_EQ(Box().Text(), "three\r\n");
}

// Text of the same length written in place with the old time put back: only
// the change time moved, and the text read again tells the change from a mere
// touch. A save then asks before overwriting it; a touch asks nothing.
TEST_F(DocumentsTest, SameSizeAndTimeButNewTextIsNoticed) {
    const std::string s = OpenNew("s.src", "alpha\n");
    fs.ChangeKeepingTheTime(s, "omega\n");
    documents.WindowActivated();
    EXPECT_EQ(Box().Text(), "omega\r\n"); // unchanged here: reloaded

    ToEnd();
    Type("mine");
    fs.ChangeKeepingTheTime(s, "OMEGA\n");
    documents.FileSave(); // asked, and cancelled
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "overwrite");
    EXPECT_EQ(OnDisk(s), "OMEGA\n");

    // Touched only: the same text, nothing to ask.
    dialogs.overwrites.push_back(true);
    documents.FileSave();
    const std::size_t asked = dialogs.calls.size();
    fs.ChangeKeepingTheTime(s, OnDisk(s));
    Type("!");
    documents.FileSave();
    EXPECT_EQ(dialogs.calls.size(), asked);
    EXPECT_EQ(OnDisk(s), "omega\nmine!");
}

// A file deleted or renamed by another program: said on return, the
// document counts as unsaved, and closing it asks first.
TEST_F(DocumentsTest, AFileGoneFromTheDiskLeavesAnUnsavedDocument) {
    const std::string a = OpenNew("a.src", "alpha\n");
    fs.files.erase(a);
    documents.WindowActivated();
    EXPECT_EQ(view.path, a + DocumentCommands::GoneNote);
    EXPECT_TRUE(store.Changed(1));
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src*"});
    EXPECT_EQ(tabs.Tabs(0).ToolTip, a + DocumentCommands::GoneNote);
    EXPECT_EQ(Box().Text(), "alpha\r\n");
    // No undo leads back to a text on disk: the mark stays.
    Type("x");
    Box().Undo();
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src*"});
    documents.FileDelete(); // Cancel
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"a.src"});
    EXPECT_EQ(store.max(), 1);
    // Saved, it is there again, and its tab says no more that it is gone.
    documents.FileSave();
    EXPECT_EQ(OnDisk(a), "alpha\n");
    EXPECT_EQ(tabs.Tabs(0).ToolTip, a);
    fs.files.erase(a);
    documents.WindowActivated();
    EXPECT_EQ(view.path, a + DocumentCommands::GoneNote); // a second time gone is said again
    prompts.answers.push_back(Answer::Save);
    documents.FileDelete();
    EXPECT_EQ(store.max(), 0);
    EXPECT_EQ(OnDisk(a), "alpha\n");
}

// A document in the background is checked when it is shown, not only when
// the window is activated again.
TEST_F(DocumentsTest, ADocumentIsCheckedWhenItIsShown) {
    const std::string a = OpenNew("a.src", "alpha\n");
    OpenNew("b.src", "beta\n");
    fs.ChangeBehindTheBack(a, "changed\n");
    ClickTab(0);
    EXPECT_EQ(Box().Text(), "changed\r\n");
    // Only its mode changed: the text stays, the panel says so.
    fs.Chmod(a, 0444);
    ClickTab(1);
    ClickTab(0);
    EXPECT_EQ(view.path, a + " (now read-only: another program changed its permissions)");
    EXPECT_EQ(Box().Text(), "changed\r\n");
    ClickTab(1);
    ClickTab(0);
    EXPECT_EQ(view.path, a); // said once
}

// A save killed while it rewrote a file in place left the old text in a
// backup beside it: opening the file offers it. Restored, it is the document's
// unsaved text over the file's own (undo goes back to the file); either way
// the backup goes once decided, and Later keeps it for the next open.
TEST_F(DocumentsTest, ABackupAKilledSaveLeftIsOfferedAtTheNextOpen) {
    test::ScriptedRecoveryPrompts recovery;
    documents.recoveryPrompts = &recovery;
    const std::string a = Make("a.src", "partial");
    const std::string backup = Make("a.src.qm4242-0~", "whole old text\n");
    fs.strayBackups[a] = {backup};

    Open(a); // Later
    EXPECT_EQ(recovery.asked, std::vector<std::string>{a + " <- " + backup});
    EXPECT_EQ(Box().Text(), "partial");
    EXPECT_TRUE(fs.files.count(backup));
    documents.FileDelete();

    recovery.answers.push_back(RecoveryPrompts::Choice::Restore);
    Open(a);
    EXPECT_EQ(Box().Text(), "whole old text\r\n");
    EXPECT_TRUE(store.Changed(1));
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src*"});
    EXPECT_FALSE(fs.files.count(backup));
    EXPECT_EQ(OnDisk(a), "partial");
    Box().Undo();
    EXPECT_EQ(Box().Text(), "partial");
    Box().Redo();
    documents.FileSave();
    EXPECT_EQ(OnDisk(a), "whole old text\n");
    prompts.answers.push_back(Answer::Discard);
    documents.FileDelete();

    fs.files[backup] = "older";
    recovery.answers.push_back(RecoveryPrompts::Choice::Discard);
    Open(a);
    EXPECT_EQ(Box().Text(), "whole old text\r\n");
    EXPECT_FALSE(store.Changed(1));
    EXPECT_FALSE(fs.files.count(backup));
    EXPECT_EQ(recovery.asked.size(), 3u);
    // Shown again while open: nothing is asked.
    Open(a);
    EXPECT_EQ(recovery.asked.size(), 3u);
}

// Ctrl+Tab and Ctrl+Shift+Tab go round the documents as clicks on their tabs
// would, turning the strip's page so that the shown document's tab is on it.
TEST_F(DocumentsTest, NextAndPreviousDocumentGoRoundTurningThePage) {
    for (int i = 0; i < 8; ++i)
        OpenNew("f" + std::to_string(i) + ".src", "text " + std::to_string(i));
    ASSERT_EQ(tabs.GetTab(), 8);
    Type("!"); // kept in the store when switching away
    // Starts at document 8, the last: next wraps to 1, and further on previous wraps from 1 to 8.
    // Page 0 reaches up to document 6 and page 1 begins with 7, so the step from 7 to 6 turns the
    // page back.
    const struct {
        bool next;
        std::int32_t shown;
        std::int16_t page;
    } steps[] = {{true, 1, 0}, {true, 2, 0}, {false, 1, 0}, {false, 8, 1}, {false, 7, 1}, {false, 6, 0}};
    for (const auto& step : steps) {
        if (step.next)
            documents.NextDocument();
        else
            documents.PreviousDocument();
        SCOPED_TRACE(step.shown);
        EXPECT_EQ(tabs.GetTab(), step.shown);
        EXPECT_EQ(tabs.ScrollValue(), step.page);
        // The strip reuses its labels on each page, so the remainder gives the label: document 7
        // lies on the first label of page 1.
        EXPECT_EQ(tabs.Tabs((step.shown - 1) % MultiTab::LabelCount).BackColour, MultiTab::Magenta);
        EXPECT_EQ(view.path, Path("f" + std::to_string(step.shown - 1) + ".src"));
    }
    // The "!" typed before the round left the editor when document 1 was shown, so it must have
    // been stored at that switch.
    EXPECT_EQ(StoredText(8), "text 7!");
    documents.NextDocument();
    EXPECT_EQ(Box().Text(), "text 6");
}

TEST_F(DocumentsTest, TabsCarryTheFullPathAsToolTip) {
    const std::string a = OpenNew("gumps.inc", "a\n");
    // The same file name in another folder: the captions are equal, so the tool tip is what tells
    // the two tabs apart.
    fs.files["/other/gumps.inc"] = "b\n";
    Open("/other/gumps.inc");
    New();
    EXPECT_EQ(tabs.Tabs(0).Caption, tabs.Tabs(1).Caption);
    EXPECT_EQ(tabs.Tabs(0).ToolTip, a);
    EXPECT_EQ(tabs.Tabs(1).ToolTip, "/other/gumps.inc");
    EXPECT_EQ(tabs.Tabs(2).ToolTip, "Unnamed0.src"); // no path yet
}

// Switching keeps each document whole in its record: nothing is written out as
// rich text or read back, and what is shown and stored stays as a load of the
// rich text would give it.
TEST_F(DocumentsTest, SwitchingKeepsTheDocumentsWholeAndWritesNoRichText) {
    OpenNew("a.src", "if a\nendif");
    OpenNew("b.src", "while b\nendwhile");
    ClickTab(0);
    Box().SetSelStart(4);
    Type(" and c");
    const std::vector<Colour> colours = Box().ColorRange(0, Box().TextLength());
    Box().rtfWrites = 0;
    for (int round = 0; round < 3; ++round) {
        ClickTab(1);
        EXPECT_EQ(Box().Text(), "while b\r\nendwhile");
        EXPECT_NE(store.Live(1), nullptr);
        EXPECT_EQ(store.Live(1)->Text(), "if a and c\r\nendif");
        ClickTab(0);
    }
    EXPECT_EQ(Box().rtfWrites, 0) << "a switch writes no rich text";
    EXPECT_EQ(Box().Text(), "if a and c\r\nendif");
    EXPECT_EQ(Box().ColorRange(0, Box().TextLength()), colours);
    EXPECT_EQ(Box().SelStart(), 10) << "the caret stands where it was left, behind the typing";
    EXPECT_EQ(Captions()[0], "a.src*");
    EXPECT_EQ(StoredText(2), "while b\r\nendwhile") << "rich text is still there when asked for";
    EXPECT_EQ(StoredText(1), "if a and c\r\nendif");
}

std::string Lines(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += "line " + std::to_string(i) + "\n";
    return out;
}

// Every peer keeps a document's caret, selection and the line at the top of
// its view across switches: Ctrl+PgUp and Ctrl+PgDn must not throw the caret
// back to line 1.
TEST_F(DocumentsTest, ASwitchKeepsEachDocumentsCaretSelectionAndTopLine) {
    OpenNew("a.src", Lines(200));
    OpenNew("b.src", Lines(200));
    ClickTab(0);
    Box().SetSelStart(Box().PositionOfLine(120) + 2);
    Box().SetSelLength(7);
    Box().SetFirstVisibleLine(110);
    ClickTab(1);
    Box().SetSelStart(Box().PositionOfLine(30));
    Box().SetFirstVisibleLine(25);
    for (int round = 0; round < 2; ++round) {
        ClickTab(0);
        EXPECT_EQ(Box().SelStart(), Box().PositionOfLine(120) + 2);
        EXPECT_EQ(Box().SelLength(), 7);
        EXPECT_EQ(Box().FirstVisibleLine(), 110);
        // The next edit is coloured from there, not from the top.
        EXPECT_EQ(editor.syn.LastCaret, Box().SelStart());
        documents.NextDocument();
        EXPECT_EQ(Box().SelStart(), Box().PositionOfLine(30));
        EXPECT_EQ(Box().SelLength(), 0);
        EXPECT_EQ(Box().FirstVisibleLine(), 25);
    }
    // Opened again, an open document comes back where it was left too.
    Open(Path("a.src"));
    EXPECT_EQ(Box().SelStart(), Box().PositionOfLine(120) + 2);
    EXPECT_EQ(Box().FirstVisibleLine(), 110);
}

// As in Kate and VS Code: undo back to the saved text clears the mark (tab and
// title), redo away from it sets it again; a save moves the point.
TEST_F(DocumentsTest, UndoBackToTheSavedTextClearsTheChangedMark) {
    OpenNew("a.src", "alpha\n");
    Type("x");
    EXPECT_EQ(Captions()[0], "a.src*");
    Box().Undo();
    EXPECT_EQ(Captions()[0], "a.src");
    EXPECT_EQ(view.title.back(), 'c') << view.title;
    Box().Redo();
    EXPECT_EQ(Captions()[0], "a.src*");
    EXPECT_EQ(view.title.back(), '*');
    documents.FileSave();
    EXPECT_EQ(Captions()[0], "a.src");
    Box().Undo(); // away from the saved text, to the one read
    EXPECT_EQ(Captions()[0], "a.src*");
    Box().Redo();
    EXPECT_EQ(Captions()[0], "a.src");
    // The mark follows the document it belongs to across a switch.
    Type("y");
    OpenNew("b.src", "beta\n");
    ClickTab(0);
    Box().Undo();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src"}));
}

TEST_F(DocumentsTest, AScriptThatBeginsLikeRichTextOpensAsText) {
    // Judged by its first characters, this would pass for rich text, and a load as such would drop
    // the braces and control words.
    const std::string text = "{\\rtf1 {\\b not} rich}\r\nif x\r\n";
    const std::string path = OpenNew("r.src", text);
    EXPECT_EQ(Box().Text(), text);
    // Saved unedited, it is still the same file.
    documents.FileSave();
    EXPECT_EQ(OnDisk(path), text);
    // Once shown its store text is rich text, and switching back keeps it as text.
    OpenNew("b.src", "beta\n");
    ClickTab(0);
    EXPECT_EQ(Box().Text(), text);
}

TEST_F(DocumentsTest, ACancelledOpenDialogAddsNothing) {
    editor.syn.SetEnabled(false);
    documents.FileOpen(); // the script has no path: cancelled
    ExpectNoDocument();
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(DocumentsTest, OpeningAnOpenFileShowsItsUnsavedEditsWithTheCaretAtTheEnd) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("one");
    // The shown document itself: what is in the editor is kept.
    Open(a);
    // A second open of the same path adds no document and does not read the file over the edits.
    EXPECT_EQ(store.max(), 1);
    EXPECT_EQ(Box().Text(), "alpha\r\none");
    EXPECT_EQ(Box().SelStart(), Box().TextLength());

    OpenNew("b.src", "beta\n");
    // A tab click would leave the caret at 0; opening puts it at the end, even when the document
    // is already open and just has to be switched to.
    Open(a);
    EXPECT_EQ(store.max(), 2);
    EXPECT_EQ(tabs.GetTab(), 1);
    EXPECT_EQ(Box().Text(), "alpha\r\none");
    EXPECT_EQ(Box().SelStart(), Box().TextLength());
    EXPECT_EQ(view.path, a);
    EXPECT_EQ(tabs.Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src*", "b.src"}));
    EXPECT_EQ(OnDisk(a), "alpha\n");
}

// As in every editor, a file opened while it is open is only shown: nothing is
// written out and read back (for a long script megabytes of rich text), and
// what the user typed can still be taken back.
TEST_F(DocumentsTest, OpeningAnOpenFileWritesNoRichTextAndKeepsItsUndo) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("one");
    OpenNew("b.src", "beta\n");
    ClickTab(0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "shown" : "behind another");
        Box().rtfWrites = 0;
        Open(a);
        EXPECT_EQ(Box().rtfWrites, 0);
        EXPECT_EQ(Box().Text(), "alpha\r\none");
        ClickTab(1);
    }
    ClickTab(0);
    Box().Undo();
    EXPECT_EQ(Box().Text(), "alpha\r\n");
    EXPECT_EQ(Captions()[0], "a.src");
}

struct CloseCase {
    const char* what;
    int label;   // the tab closed
    bool byMenu; // File > Delete after clicking it, else a double click
    int shown;   // the document shown afterwards (0-based among f0..f2)
    int caret;   // where it was left: at its end, where opening put it
    int tab;
    std::vector<std::string> captions;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.what; }
};

class ClosingTest : public DocumentsTest, public ::testing::WithParamInterface<CloseCase> {};

// After the opens f2 is shown, so clicking the first or middle tab is a real switch. Closing the
// first document shows its successor, closing the middle or last one its predecessor, and later
// tabs move up: closing f1 leaves f0 at 1 and f2 at 2.
TEST_P(ClosingTest, ShowsTheRightDocumentWithTheCaretWhereItBelongs) {
    const CloseCase& c = GetParam();
    const char* texts[] = {"first\nline", "second\nline", "third\nline"};
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(OpenNew("f" + std::to_string(i) + ".src", texts[i]));
    if (c.byMenu) {
        ClickTab(c.label);
        documents.FileDelete();
    } else {
        DoubleClickTab(c.label);
    }
    EXPECT_TRUE(prompts.asked.empty()); // unchanged documents close unasked
    EXPECT_EQ(store.max(), 2);
    EXPECT_EQ(Captions(), c.captions);
    EXPECT_EQ(tabs.GetTab(), c.tab);
    EXPECT_EQ(tabs.Tabs(c.tab - 1).BackColour, MultiTab::Magenta);
    EXPECT_EQ(store.Files(c.tab).Content, ""); // shown: the editor holds it
    std::string expected = texts[c.shown];
    // One replace is enough because each text has exactly one line break, which the editor shows
    // as \r\n.
    expected.replace(expected.find('\n'), 1, "\r\n");
    EXPECT_EQ(Box().Text(), expected);
    EXPECT_EQ(Box().SelStart(), c.caret);
    EXPECT_EQ(view.path, paths[std::size_t(c.shown)]);
    EXPECT_TRUE(editor.syn.Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingTest,
    ::testing::Values(CloseCase{"FirstByDoubleClick", 0, false, 1, 12, 1, {"f1.src", "f2.src"}},
                      CloseCase{"FirstByMenu", 0, true, 1, 12, 1, {"f1.src", "f2.src"}},
                      CloseCase{"MiddleByDoubleClick", 1, false, 0, 11, 1, {"f0.src", "f2.src"}},
                      CloseCase{"LastByMenu", 2, true, 1, 12, 2, {"f0.src", "f1.src"}},
                      CloseCase{"LastByDoubleClick", 2, false, 1, 12, 2, {"f0.src", "f1.src"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DocumentsTest, ClosingTheOnlyDocumentEmptiesAndDisablesTheEditor) {
    OpenNew("a.src", "alpha\n");
    documents.FileDelete();
    ExpectNoDocument();
    documents.FileDelete(); // nothing left to close
    ExpectNoDocument();

    New();
    EXPECT_TRUE(editor.syn.Enabled());
    EXPECT_EQ(Captions(), std::vector<std::string>{"Unnamed0.src"});
    DoubleClickTab(0);
    ExpectNoDocument();
}

TEST_F(DocumentsTest, NewWithNoDocumentThenNewAgainNumbersTheDefaultNames) {
    New();
    EXPECT_TRUE(editor.syn.Enabled());
    EXPECT_EQ(tabs.GetTab(), 1);
    EXPECT_EQ(view.path, ""); // never saved
    EXPECT_EQ(view.title, std::string(Product) + " - Unnamed0.src");
    Type("abc");
    New();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Unnamed0.src*", "Unnamed1.src"}));
    EXPECT_EQ(tabs.GetTab(), 2);
    EXPECT_EQ(Box().Text(), "");
    EXPECT_EQ(StoredText(1), "abc");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].message, FileManagment::NewFilePrompt);

    dialogs.prompts.push_back("named");
    documents.FileNew();
    EXPECT_EQ(Captions().back(), "named.src");
}

TEST_F(DocumentsTest, SaveWritesTheFileBackInItsOwnLineBreaks) {
    const std::string lf = OpenNew("lf.src", "if x\n\ty := \"s\";\nendif\n");
    documents.FileSave();
    EXPECT_EQ(OnDisk(lf), "if x\n\ty := \"s\";\nendif\n");
    EXPECT_EQ(dialogs.calls.size(), 1u); // the Open dialog only: it has a path

    const std::string crlf = OpenNew("crlf.src", "a\r\nb");
    documents.FileSave();
    EXPECT_EQ(OnDisk(crlf), "a\r\nb");

    // Goes back to the first file, so that the save must use that document's own line breaks and
    // not those of the file opened last: the editor holds \r\n and the disk gets \n.
    ClickTab(0);
    ToEnd();
    Type("z");
    EXPECT_EQ(Captions()[0], "lf.src*");
    documents.FileSave();
    EXPECT_EQ(OnDisk(lf), "if x\n\ty := \"s\";\nendif\nz");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"lf.src", "crlf.src"}));
    EXPECT_EQ(tabs.Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(view.title, std::string(Product) + " - lf.src");
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(DocumentsTest, SaveAsRenamesTheTabAtOnceAndKeepsThePanelUntilShownAgain) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("!");
    const std::string c = Path("c.src");
    dialogs.paths.push_back(c);
    documents.FileSaveAs();
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].kind, "save");
    EXPECT_EQ(dialogs.calls[1].initialName, "a.src");
    EXPECT_EQ(OnDisk(c), "alpha\n!");
    EXPECT_EQ(OnDisk(a), "alpha\n");
    EXPECT_EQ(Captions(), std::vector<std::string>{"c.src"});
    EXPECT_EQ(tabs.Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(view.title, std::string(Product) + " - c.src");
    EXPECT_EQ(view.path, a);
    ClickTab(0);
    EXPECT_EQ(view.path, c);

    // An untitled document asks for a path on its first plain Save.
    New();
    Type("new");
    const std::string n = Path("n.src");
    dialogs.paths.push_back(n);
    documents.FileSave();
    EXPECT_EQ(OnDisk(n), "new");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"c.src", "n.src"}));
}

TEST_F(DocumentsTest, AnEditMarksTheTabAndTheTitleUntilSaved) {
    OpenNew("a.src", "alpha\n");
    OpenNew("b.src", "beta\n");
    ClickTab(0);
    ClickTab(1); // switching documents is no edit
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src"}));
    EXPECT_EQ(view.title, std::string(Product) + " - b.src");

    Type("x");
    EXPECT_TRUE(store.Changed(2));
    EXPECT_FALSE(store.Changed(1));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src*"}));
    EXPECT_EQ(tabs.Tabs(1).Caption, "b.src*");
    EXPECT_EQ(tabs.Tabs(1).BackColour, MultiTab::Magenta);
    EXPECT_EQ(view.title, std::string(Product) + " - b.src*");

    ClickTab(0);
    EXPECT_EQ(view.title, std::string(Product) + " - a.src");
    ClickTab(1);
    EXPECT_EQ(view.title, std::string(Product) + " - b.src*");
    documents.FileSave();
    EXPECT_FALSE(store.Changed(2));
    EXPECT_EQ(view.title, std::string(Product) + " - b.src");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src"}));

    // The edit commands are edits too.
    documents.EditSelectAll();
    documents.EditCut();
    EXPECT_EQ(Captions()[1], "b.src*");
}

struct AskCase {
    const char* what;
    bool untitled;
    Answer answer;
    // No value when no save dialog is expected, an empty string for a cancelled dialog, else a
    // name inside the scripts folder.
    std::optional<std::string> savePath; // the save dialog's answer, when it is shown
    bool closes;
    bool error;
    friend void PrintTo(const AskCase& c, std::ostream* os) { *os << c.what; }
};

class ClosingAChangedDocumentTest : public DocumentsTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(ClosingAChangedDocumentTest, AsksFirst) {
    const AskCase& c = GetParam();
    std::string path;
    if (c.untitled) {
        New();
    } else {
        path = OpenNew("a.src", "alpha\n");
    }
    const std::string name = c.untitled ? "Unnamed0.src" : "a.src";
    Type("edit");
    const std::string edited = Box().Text();
    prompts.answers.push_back(c.answer);
    // The empty string is passed on as it is; through Path it would become "/scripts/", a path
    // instead of a cancel.
    if (c.savePath) dialogs.paths.push_back(c.savePath->empty() ? "" : Path(*c.savePath));
    fs.failing.insert(Path("no-such-dir/x.src"));
    documents.FileDelete();

    EXPECT_EQ(prompts.asked, std::vector<std::string>{name});
    EXPECT_EQ(prompts.errors.size(), c.error ? 1u : 0u);
    if (c.closes) {
        ExpectNoDocument();
    } else {
        // A document that stays open must be untouched: a cancelled or failed save may neither
        // lose text nor clear the star.
        EXPECT_EQ(store.max(), 1);
        EXPECT_EQ(Box().Text(), edited);
        EXPECT_TRUE(editor.syn.Enabled());
        EXPECT_TRUE(store.Changed(1));
        EXPECT_EQ(Captions(), std::vector<std::string>{name + "*"});
        EXPECT_EQ(tabs.GetTab(), 1);
    }
    if (!c.untitled) {
        EXPECT_EQ(OnDisk(path), c.answer == Answer::Save ? "alpha\nedit" : "alpha\n");
    } else if (c.savePath && !c.savePath->empty() && !c.error) {
        EXPECT_EQ(OnDisk(Path(*c.savePath)), "edit");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingAChangedDocumentTest,
    ::testing::Values(AskCase{"CancelKeepsIt", false, Answer::Cancel, std::nullopt, false, false},
                      AskCase{"DiscardClosesIt", false, Answer::Discard, std::nullopt, true, false},
                      AskCase{"SaveWritesThenCloses", false, Answer::Save, std::nullopt, true, false},
                      AskCase{"SaveAnUntitledOneAtItsDialog", true, Answer::Save, "u.src", true, false},
                      AskCase{"SaveCancelledAtItsDialogKeepsIt", true, Answer::Save, "", false, false},
                      AskCase{"SaveThatFailsKeepsIt", true, Answer::Save, "no-such-dir/x.src", false, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DocumentsTest, ADoubleClickAsksOnTheDoubleClickNotOnItsClick) {
    OpenNew("a.src", "alpha\n");
    Type("1");
    OpenNew("b.src", "beta\n");
    ClickTab(0);
    EXPECT_TRUE(prompts.asked.empty());
    // Back to b first, so that the double click starts from another tab and its first click has to
    // switch to a before the question comes up.
    ClickTab(1);
    DoubleClickTab(0); // cancelled: the script holds no answer
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"a.src"});
    EXPECT_EQ(store.max(), 2);
    EXPECT_EQ(tabs.GetTab(), 1); // its click switched to it
    EXPECT_EQ(Box().Text(), "alpha\r\n1");

    prompts.answers.push_back(Answer::Discard);
    DoubleClickTab(0);
    EXPECT_EQ(Captions(), std::vector<std::string>{"b.src"});
    EXPECT_EQ(Box().Text(), "beta\r\n");
}

TEST_F(DocumentsTest, QueryUnloadAsksForEachChangedDocumentAndSavesThoseNotShown) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("A");
    OpenNew("b.src", "beta\n");
    const std::string c = OpenNew("c.src", "gamma\n");
    Type("C");
    ClickTab(1); // c's edits wait in the store, b is shown unchanged

    // Set to false again before each call, because QueryUnload reports a refusal by setting it.
    // With no answers queued, the first question is a cancel and ends the round, so c is not asked
    // about.
    bool cancel = false;
    documents.QueryUnload(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"a.src"});

    prompts.asked.clear();
    // Discarding a lets the round go on, past the unchanged b, to c, where the cancel keeps the
    // window open. The discarded edits are not thrown away by that: the third round still saves
    // them.
    prompts.answers = {Answer::Discard, Answer::Cancel};
    cancel = false;
    documents.QueryUnload(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{"a.src", "c.src"}));

    prompts.asked.clear();
    prompts.answers = {Answer::Save, Answer::Save};
    cancel = false;
    documents.QueryUnload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(OnDisk(a), "alpha\nA");
    EXPECT_EQ(OnDisk(c), "gamma\nC");
}

TEST_F(DocumentsTest, AFileThatCannotBeReadEndsTheOpenWithAMessage) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("zz");
    const std::string text = Box().Text();
    const std::string title = view.title;
    // The file is listed on the fake disk but marked as failing, so it stands for one that is
    // there and cannot be read.
    const std::string bad = Make("folder.src", "");
    fs.failing.insert(bad);
    Open(bad);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find(bad), std::string::npos) << prompts.errors[0];
    EXPECT_EQ(store.max(), 1);
    EXPECT_EQ(tabs.GetTab(), 1);
    EXPECT_EQ(Box().Text(), text);
    EXPECT_TRUE(editor.syn.Enabled());
    EXPECT_EQ(view.path, a);
    EXPECT_EQ(view.title, title);
    EXPECT_TRUE(store.Changed(1));
}

TEST_F(DocumentsTest, AFailedSaveShowsAMessageAndKeepsTheDocumentChanged) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("zz");
    const std::string nowhere = "/nonexistent-dir-of-quillmark/x.src";
    fs.failing.insert(nowhere);
    dialogs.paths.push_back(nowhere);
    documents.FileSaveAs();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find(nowhere), std::string::npos) << prompts.errors[0];
    // After a failed Save As the document must keep its old path and its star; had the new path
    // been taken over, the next plain Save would go to the wrong place.
    EXPECT_TRUE(store.Changed(1));
    EXPECT_EQ(store.LoadPathFile(1), a);
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src*"});
    EXPECT_EQ(view.title, std::string(Product) + " - a.src*");
    EXPECT_EQ(OnDisk(a), "alpha\n");
}

TEST_F(DocumentsTest, ExportWritesTheShownTextColouredAsAFreshlyOpenedFile) {
    const std::string functions = "Foo(a)\r\nBar(b, c)\r\n";
    Make("Functions.lst", functions);
    const std::string path = OpenNew("e.src", "Foo(1); // c\n");
    // Appended at the end, where opening left the caret, and never saved: the export must take the
    // text from the editor, not from the disk.
    Type("if x");
    const std::string fileBytes = "Foo(1); // c\nif x";
    // No Config.cfg is on the fake disk, so the expected settings come from the function list
    // alone.
    const ExportSettings settings = ExportSettingsFrom(std::nullopt, functions);

    // Taken in order, one for each export. The dialogs propose the script's path with its
    // extension replaced, so e.src gives e.html and e.rtf.
    prompts.exportPaths = {Path("e.html"), Path("e.rtf")};
    documents.FileExportHtml();
    documents.FileExportRtf();
    ASSERT_EQ(prompts.exportDialogs.size(), 2u);
    EXPECT_EQ(prompts.exportDialogs[0].initialName, Path("e.html"));
    EXPECT_EQ(prompts.exportDialogs[1].initialName, Path("e.rtf"));
    EXPECT_TRUE(prompts.errors.empty());
    const std::string html = OnDisk(Path("e.html"));
    EXPECT_EQ(html, ExportHtml(fileBytes, settings, "e.src"));
    // The catalogue was read: without it Foo is not coloured.
    EXPECT_NE(html, ExportHtml(fileBytes, ExportSettings{}, "e.src"));
    EXPECT_EQ(OnDisk(Path("e.rtf")), ExportRtf(fileBytes, settings));
    // Exporting is no save.
    EXPECT_EQ(OnDisk(path), "Foo(1); // c\n");
    EXPECT_TRUE(store.Changed(1));

    // A cancelled dialog writes nothing; an unwritable path says why.
    documents.FileExportHtml();
    // No path is queued any more, so the dialog was cancelled; that is no error and shows no
    // message.
    EXPECT_TRUE(prompts.errors.empty());
    const std::string nowhere = "/nonexistent-dir-of-quillmark/e.html";
    fs.failing.insert(nowhere);
    prompts.exportPaths = {nowhere};
    documents.FileExportHtml();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find(nowhere), std::string::npos) << prompts.errors[0];
}

} // namespace
} // namespace qm
