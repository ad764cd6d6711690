// The build, run and context commands and the toolbar's ten buttons, against a recording ShellControl.
#include "mainwindow/BuildCommands.h"

#include "../documents/DocumentFakes.h"
#include "../editor/EditorFixture.h"
#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "platform/FileIO.h"
#include "platform/Platform.h"
#include "platform/Processes.h"
#include "tools/ShellControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Each test drives BuildCommands through a fixture that puts an in-memory disk, a tab strip, a
// headless editor and a recording shell in place of the window. Callbacks into the window append
// to a log, launches append to the shell's list, and the tests compare the two joined together
// with the expected strings. Tool paths are read when a command runs, so a test may change them
// between commands. The last tests leave the fixture aside and check how a compiler message's line
// and column become an offset in the text.
constexpr char Sep = platform::PathSeparator;

// A folder path from parts, with the system's separator after each.
std::string Folder(std::initializer_list<const char*> parts) {
    // A leading empty part makes the path absolute: {"", "pol"} gives "/pol/" where the separator
    // is a slash. The separator after the last part lets a file name be appended directly.
    std::string out;
    for (const char* p : parts)
        out += std::string(p) + Sep;
    return out;
}

// Starts no process: each launch becomes one line of text, so a test sees the exact program,
// folder and arguments it was given.
class RecordingShell : public ShellCommands {
public:
    void Compile(const std::string& CompilePath, const std::vector<std::string>& Args) override {
        std::string args;
        // Arguments are joined with single spaces, so "-A" and "-b" read "-A -b". One empty
        // argument and no argument at all look alike here: both leave nothing after the comma.
        for (const std::string& a : Args)
            args += (args.empty() ? "" : " ") + a;
        calls.push_back("Compile(" + CompilePath + ", " + args + ")");
    }
    void ShellBat(const std::string& ExePath, const std::string& ExeDir) override {
        calls.push_back("ShellBat(" + ExePath + ", " + ExeDir + ")");
    }
    std::vector<std::string> calls;
};

class BuildCommandsTest : public ::testing::Test {
protected:
    BuildCommandsTest() {
        // Returns the fixture's current paths at each call, which is why assigning to paths in a
        // test affects the next command.
        build.Paths = [this] { return paths; };
        // Makes a callback that logs a fixed word. It keeps only the pointer, which stays valid
        // because the words passed in are string literals. These callbacks change nothing in the
        // store, so "Save" alone neither gives a document a path nor clears its changed mark.
        const auto record = [this](const char* what) { return [this, what] { log.push_back(what); }; };
        build.FileNew = record("New");
        build.FileOpen = record("Open");
        build.FileSave = record("Save");
        build.EditCopy = record("Copy");
        build.EditCut = record("Cut");
        build.EditPaste = record("Paste");
        build.ShowConfiguration = record("Configuration");
        build.ShowInfo = record("Info");
        build.ShowFunctionPage = [this](const std::string& name) { log.push_back("FunctionPage " + name); };
    }

    // Opens a document holding a file at `path` and selects it, as the window does.
    void OpenDocument(const std::string& path) {
        // The file has to be on the fake disk before the store is asked to open it.
        fs.files[path] = "x";
        store.OpenFile(path, "");
        SelectLast();
    }
    void SelectLast() {
        // The strip learns the number of documents and their captions before a tab is selected.
        // SelTab counts from 0 while the store counts from 1, hence max() - 1 for the newest
        // document.
        tabs.SetMaxValue(store.max());
        tabs.SetTabsCaption(store.filenames());
        tabs.SelTab(store.max() - 1);
    }
    // Everything the commands did, in order.
    std::vector<std::string> Calls() {
        // Window callbacks come first and launches after them, whatever their real order was. Both
        // lists are emptied, so the next check sees only what happened since this one.
        std::vector<std::string> all = log;
        all.insert(all.end(), shell.calls.begin(), shell.calls.end());
        log.clear();
        shell.calls.clear();
        return all;
    }

    test::FakeFileSystem fs{std::string(1, Sep)};
    test::ScriptedDialogs dialogs;
    // Members are built in the order they are declared: the store needs fs and dialogs, and build
    // needs the store, tabs, editor and shell, so those must stay above it.
    FileManagment store{fs, dialogs};
    MultiTab tabs;
    test::Editor editor;
    RecordingShell shell;
    BuildCommands build{store, tabs, editor.syn, shell};
    // The blanks around the paths are deliberate: the expected calls have none, so these tests
    // also prove that the commands trim.
    ToolPaths paths{"  " + Folder({"", "pol"}) + "ecompile  ", " " + Folder({"", "srv", "pol"}) + "pol.exe ",
                    " " + Folder({"", "uo"}) + "Client.exe "};
    std::vector<std::string> log;
};

using Vec = std::vector<std::string>;

TEST_F(BuildCommandsTest, EachCommandAndEachToolbarButton) {
    OpenDocument(Folder({"", "srv", "scripts"}) + "x.src");
    const std::string compiler = Folder({"", "pol"}) + "ecompile";
    const std::string compileThis = "Compile(" + compiler + ", " + Folder({"", "srv", "scripts"}) + "x.src)";
    const std::string server =
        "ShellBat(" + std::string(platform::ServerProgramName) + ", " + Folder({"", "srv", "pol"}) + ")";
    const std::string client = "ShellBat(Client.exe, " + Folder({"", "uo"}) + ")";
    struct Case {
        const char* name;
        std::function<void()> command;
        Vec calls;
    };
    // The lambda is mutable so that ButtomClick receives its own copy of i as a variable that is
    // not const.
    const auto button = [this](std::int16_t i) { return [this, i]() mutable { build.ButtomClick(i); }; };
    // Buttons 3 and 4 are Copy and then Cut, the reverse of the menu cases above them. Numbers
    // outside 0 to 9, up to the largest 16-bit value, must do nothing.
    const std::vector<Case> cases = {
        {"Compile This", [&] { build.CompileThis(); }, {"Save", compileThis}},
        {"Compile All", [&] { build.CompileAll(); }, {"Compile(" + compiler + ", -A -b)"}},
        {"Open UO Client", [&] { build.OpenUOClient(); }, {client}},
        {"Open Server", [&] { build.OpenServer(); }, {server}},
        {"Configuration", [&] { build.OptionsConfiguration(); }, {"Configuration"}},
        {"Info", [&] { build.HelpInfo(); }, {"Info"}},
        {"menu Cut", [&] { build.TextBoxMenuCut(); }, {"Cut"}},
        {"menu Copy", [&] { build.TextBoxMenuCopy(); }, {"Copy"}},
        {"menu Paste", [&] { build.TextBoxMenuPaste(); }, {"Paste"}},
        {"button 0", button(0), {"New"}},
        {"button 1", button(1), {"Open"}},
        {"button 2", button(2), {"Save"}},
        {"button 3", button(3), {"Copy"}},
        {"button 4", button(4), {"Cut"}},
        {"button 5", button(5), {"Paste"}},
        {"button 6", button(6), {"Save", compileThis}},
        {"button 7", button(7), {server}},
        {"button 8", button(8), {client}},
        {"button 9", button(9), {"Configuration"}},
        {"button 10", button(10), {}},
        {"button -1", button(-1), {}},
        {"button 32767", button(32767), {}},
    };
    for (const Case& c : cases) {
        c.command();
        EXPECT_EQ(Calls(), c.calls) << c.name;
    }
}

// Without a document not even a save is requested, while Compile All passes only its switches and
// needs no document.
TEST_F(BuildCommandsTest, WithoutADocumentCompileThisDoesNothingAndCompileAllStillCompiles) {
    build.CompileThis();
    EXPECT_EQ(Calls(), Vec{});
    build.CompileAll();
    EXPECT_EQ(Calls(), Vec{"Compile(" + Folder({"", "pol"}) + "ecompile, -A -b)"});
}

TEST_F(BuildCommandsTest, AnUnsavedDocumentCompilesWithAnEmptyArgument) {
    // An empty path with a name stands for a new document. The recorded save gives it no path, so
    // the compiler's argument stays empty.
    store.OpenFile("", "new.src");
    SelectLast();
    build.CompileThis();
    EXPECT_EQ(Calls(), (Vec{"Save", "Compile(" + Folder({"", "pol"}) + "ecompile, )"}));
}

TEST_F(BuildCommandsTest, ASavedScriptCompilesOnceAndOnlyAScript) {
    // Compile on Save's listener, as the window hooks it to File > Save.
    build.FileSave = [this] {
        log.push_back("Save");
        build.CompileSaved(store.LoadPathFile(1));
    };
    OpenDocument(Folder({"", "s"}) + "a.src");
    build.CompileSaved(Folder({"", "s"}) + "a.SRC");
    build.CompileSaved(Folder({"", "s"}) + "b.inc");
    build.CompileSaved("");
    EXPECT_EQ(Calls(), Vec{"Compile(" + Folder({"", "pol"}) + "ecompile, " + Folder({"", "s"}) + "a.SRC)"});
    // F5 saves, and that save compiles nothing of its own: F5 compiles right after.
    build.CompileThis();
    EXPECT_EQ(Calls(),
              (Vec{"Save", "Compile(" + Folder({"", "pol"}) + "ecompile, " + Folder({"", "s"}) + "a.src)"}));
}

// The save callback returns nothing, so the document's changed mark tells whether it worked. Still
// set after the first save, it stops the compile; the second callback clears it and the compile
// follows. That callback logs nothing, hence no "Save" in the last expectation.
TEST_F(BuildCommandsTest, AFailedSaveCompilesNothing) {
    OpenDocument(Folder({"", "s"}) + "a.src");
    store.SetChanged(1, true);
    // The save fails: the edits stay unsaved.
    build.CompileThis();
    EXPECT_EQ(Calls(), Vec{"Save"});
    build.FileSave = [this] { store.SetChanged(1, false); };
    build.CompileThis();
    EXPECT_EQ(Calls(), Vec{"Compile(" + Folder({"", "pol"}) + "ecompile, " + Folder({"", "s"}) + "a.src)"});
}

TEST_F(BuildCommandsTest, TheCompilerPathIsHandedOnEvenWhenEmpty) {
    // ShellControl itself does nothing with an empty compiler path; the save still happens.
    OpenDocument(Folder({"", "s"}) + "a.src");
    paths.compilerPath = "   ";
    build.CompileThis();
    EXPECT_EQ(Calls(), (Vec{"Save", "Compile(, " + Folder({"", "s"}) + "a.src)"}));
}

// The server takes only its folder from the path, the program name being fixed per platform; the
// client takes both folder and name. A client path ending in a separator therefore gives an empty
// name with the folder "/uo/".
TEST_F(BuildCommandsTest, ServerAndClientAreSplitAtTheLastSeparator) {
    struct Case {
        std::string server, client;
        Vec calls;
    };
    const std::string pol = platform::ServerProgramName;
    const std::string deep = Folder({"", "a", "b c", "d&e", "f", "g", "h"});
    const std::vector<Case> cases = {
        {deep + "pol.exe",
         deep + "uo client.exe",
         {"ShellBat(" + pol + ", " + deep + ")", "ShellBat(uo client.exe, " + deep + ")"}},
        // Another file in the folder still starts the server program there.
        {deep + "other.bin", "", {"ShellBat(" + pol + ", " + deep + ")"}},
        // No separator: the server gets an empty folder (ShellBat then does nothing), the client nothing at
        // all.
        {"pol.exe", "Client.exe", {"ShellBat(" + pol + ", )"}},
        {"", "   ", {"ShellBat(" + pol + ", )"}},
        {Folder({"", "srv"}),
         Folder({"", "uo"}),
         {"ShellBat(" + pol + ", " + Folder({"", "srv"}) + ")", "ShellBat(, " + Folder({"", "uo"}) + ")"}},
    };
    std::vector<Case> all = cases;
    // Where only one of the two characters separates, the other is an ordinary part of a name and
    // these expectations would not hold. In the mixed server path the backslash after "bin" is the
    // last separator, so the folder keeps "bin\".
    if (platform::PathSeparators().find('/') != std::string_view::npos &&
        platform::PathSeparators().find('\\') != std::string_view::npos) {
        // Where both separate (Windows), a path as a file dialog writes it, and both mixed.
        all.push_back({"C:/POL/pol.exe",
                       "C:/UO/uo client.exe",
                       {"ShellBat(" + pol + ", C:/POL/)", "ShellBat(uo client.exe, C:/UO/)"}});
        all.push_back({"C:\\POL/bin\\pol.exe",
                       "C:/UO\\Client.exe",
                       {"ShellBat(" + pol + ", C:\\POL/bin\\)", "ShellBat(Client.exe, C:/UO\\)"}});
    }
    for (const Case& c : all) {
        paths.serverPath = c.server;
        paths.clientPath = c.client;
        build.OpenServer();
        build.OpenUOClient();
        EXPECT_EQ(Calls(), c.calls) << c.server << " | " << c.client;
    }
}

TEST_F(BuildCommandsTest, AddFunctionNeedsFourSelectedCharactersAndKeepsThemUntrimmed) {
    editor.Load("abc  Move  x");
    // Each case is a start and a length. Blanks count towards the four characters: "abc" is too
    // short, "abc " is enough. Start 3 with length 8 takes "Move" with two blanks on either side,
    // all of which reach the function page.
    const std::vector<std::pair<std::pair<int, int>, Vec>> cases = {
        {{0, 3}, {}},
        {{0, 0}, {}},
        {{0, 4}, {"FunctionPage abc "}},
        {{3, 8}, {"FunctionPage   Move  "}},
    };
    for (const auto& [selection, calls] : cases) {
        editor.rtb.SetSelStart(selection.first);
        editor.rtb.SetSelLength(selection.second);
        build.TextBoxMenuAddFunction();
        EXPECT_EQ(Calls(), calls) << selection.first << "+" << selection.second;
    }
}

} // namespace
} // namespace qm

namespace qm {
namespace {

TEST(CaretAt, LineAndColumnOfACompilerMessage) {
    const std::string text = "ab\r\ncdef\r\n\r\ng";
    const std::vector<std::pair<std::pair<int, int>, int>> cases = {
        {{1, 1}, 0},  {{1, 2}, 1},  {{2, 1}, 4}, {{2, 4}, 7}, {{2, 99}, 8}, // past the line's end: its end
        {{3, 5}, 10},                                                       // an empty line
        {{4, 1}, 12}, {{9, 9}, 13},                                         // past the last line: the last
        {{0, 0}, 0},
    };
    for (const auto& [place, pos] : cases)
        EXPECT_EQ(CaretAt(text, place.first, place.second), pos) << place.first << ":" << place.second;

    // As the compiler reported it for `var a := "éé"; print(a) print(1);` saved as UTF-8: column 25.
    const std::string utf8 = "x\r\nvar a := \"\xc3\xa9\xc3\xa9\"; print(a) print(1);\r\n";
    // Columns count characters, not bytes: 3 bytes of first line, 24 characters before column 25
    // and one extra byte for each é give offset 29, the second "print". Counting bytes would give
    // 27, two short of it.
    EXPECT_EQ(utf8.substr(std::size_t(CaretAt(utf8, 2, 25)), 5), "print");
    EXPECT_EQ(CaretAt(utf8, 2, 99), std::int32_t(utf8.size() - 2));
    // The same bytes that are no UTF-8 (a Windows-1252 é, a cut sequence) count one a column.
    for (const std::string line : {"var a := \"\xe9\xe9\"; print(a) print(1);", "\xc3\xa9 \xc3 print"}) {
        const std::string cp1252 = "x\r\n" + line;
        // The second line begins with a valid é, but its lone \xc3 makes the line as a whole
        // invalid, so even that é counts as two columns. Column 5 is then byte 4 of the line, plus
        // 3 for the line before; counted by characters it would be byte 5.
        EXPECT_EQ(CaretAt(cp1252, 2, 5), 3 + 4) << line;
    }
}

} // namespace
} // namespace qm
