// The main window's documents as the user works them: open, switch, close, save, unsaved edits, export.
#include "mainwindow/qt/DocumentCommands.h"

#include "../../documents/DocumentFakes.h"
#include "documents/FileManagment.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/Rtf.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/ExportCommand.h"
#include "mainwindow/ScriptExport.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/StatusBar.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

using Answer = DocumentPrompts::Answer;

// Answers from a script and records what was asked; an exhausted script answers
// Cancel, which keeps everything open.
class ScriptedPrompts : public DocumentPrompts {
public:
    Answer AskSaveChanges(const std::string& name) override {
        asked.push_back(name);
        if (answers.empty()) return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    std::string ExportFileName(const std::string& title, const std::string& filter,
                               const std::string& initialName) override {
        exportDialogs.push_back({title, filter, initialName});
        if (exportPaths.empty()) return "";
        std::string path = exportPaths.front();
        exportPaths.pop_front();
        return path;
    }

    struct ExportDialog {
        std::string title, filter, initialName;
    };
    std::deque<Answer> answers;
    std::deque<std::string> exportPaths;
    std::vector<std::string> asked;
    std::vector<std::string> errors;
    std::vector<ExportDialog> exportDialogs;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* Product = "Quillmark v1.0.0 Beta 2";

class DocumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        form = MakeForm();
        form->Load();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    std::unique_ptr<FormMain> MakeForm() {
        auto f = std::make_unique<FormMain>(DocumentUi{&dialogs, &prompts});
        // Export reads the settings from here, not from beside the test program.
        f->Documents().configPath = Path("Config.cfg");
        f->Documents().functionsPath = Path("Functions.lst");
        return f;
    }

    std::string Path(const std::string& name) const {
        return QDir::toNativeSeparators(dir.filePath(QString::fromStdString(name))).toStdString();
    }
    std::string Make(const std::string& name, const std::string& bytes) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void Open(const std::string& path) {
        dialogs.paths.push_back(path);
        form->mnuFileOpen->trigger();
    }
    void New() {
        dialogs.prompts.push_back(std::nullopt);
        form->mnuFileNew->trigger();
    }
    // Opens name.src holding `bytes` and leaves the caret at its end.
    std::string OpenNew(const std::string& name, const std::string& bytes) {
        const std::string path = Make(name, bytes);
        Open(path);
        return path;
    }

    QtRichTextBox& Box() { return form->EditorWidget()->RTB(); }
    POLSyntax& Editor() { return form->EditorWidget()->syntax(); }
    MultiTab& Tabs() { return form->TabStripWidget()->Model(); }
    FileManagment& Store() { return form->Store(); }
    std::string Panel1() { return form->StatusPanels()->Panel(1)->text().toStdString(); }
    std::string Title() { return form->windowTitle().toStdString(); }
    std::vector<std::string> Captions() { return Tabs().Captions(); }
    // What the store holds for a document, as text.
    std::string StoredText(std::int32_t pos) { return ReadRtf(Store().LoadFile(pos)).text; }

    void Type(const char* text) { QTest::keyClicks(&Box(), text); }
    void ClickTab(int label) { QTest::mouseClick(form->TabStripWidget()->Label(label), Qt::LeftButton); }
    // The platform's order: the click first, then the double click.
    void DoubleClickTab(int label) {
        ClickTab(label);
        QTest::mouseDClick(form->TabStripWidget()->Label(label), Qt::LeftButton);
    }

    void ExpectNoDocument() {
        EXPECT_FALSE(Editor().Enabled());
        EXPECT_EQ(Box().Text(), "");
        EXPECT_EQ(Tabs().GetTab(), 0);
        EXPECT_EQ(Store().max(), 0);
        EXPECT_EQ(Panel1(), "");
        EXPECT_EQ(Title(), Product);
        for (int i = 0; i < MultiTab::LabelCount; ++i) {
            EXPECT_FALSE(Tabs().Tabs(i).Enabled) << i;
            EXPECT_EQ(Tabs().Tabs(i).BackColour, MultiTab::ButtonFace) << i;
        }
    }

    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    ScriptedPrompts prompts;
    std::unique_ptr<FormMain> form;
};

TEST_F(DocumentCommandsTest, StartsWithNoDocument) {
    ExpectNoDocument();
    // With no document the document commands do nothing and ask nothing.
    form->mnuFileSave->trigger();
    form->mnuFileSaveAs->trigger();
    form->mnuFileDelete->trigger();
    form->mnuFileExportHtml->trigger();
    form->mnuFileExportRtf->trigger();
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(prompts.exportDialogs.empty());
    EXPECT_TRUE(prompts.errors.empty());
    ExpectNoDocument();
}

TEST_F(DocumentCommandsTest, OpenShowsTheFileColouredWithTheCaretAtTheEnd) {
    const std::string path = OpenNew("a.src", "if x\n  y := 1;\nendif\n");
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "open");

    EXPECT_TRUE(Editor().Enabled());
    EXPECT_EQ(Box().Text(), "if x\r\n  y := 1;\r\nendif\r\n");
    EXPECT_EQ(Box().SelStart(), Box().TextLength());
    const Colour reserved = Editor().vocab().RGB_RESERVED;
    EXPECT_EQ(Box().ColorRange(0, 2), (std::vector<Colour>{reserved, reserved}));
    EXPECT_EQ(Box().ColorRange(17, 5), std::vector<Colour>(5, reserved)); // endif
    EXPECT_EQ(Box().ColorRange(3, 1), std::vector<Colour>{Editor().vocab().RGB_NORMAL});
    // The store now holds the coloured form of what is shown.
    EXPECT_EQ(Store().LoadFile(1), Editor().GetRTFtext());

    EXPECT_EQ(Store().max(), 1);
    EXPECT_EQ(Tabs().GetTab(), 1);
    EXPECT_EQ(Tabs().Tabs(0).Caption, "a.src");
    EXPECT_EQ(Tabs().Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(form->TabStripWidget()->Label(0)->text(), "a.src");
    EXPECT_EQ(Panel1(), path);
    EXPECT_EQ(Title(), std::string(Product) + " - a.src");

    // Neither the load nor the painting of the colours counts as an edit.
    QTest::qWait(150);
    EXPECT_FALSE(Store().Changed(1));
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src"});
}

TEST_F(DocumentCommandsTest, AScriptThatBeginsLikeRichTextOpensAsText) {
    const std::string text = "{\\rtf1 {\\b not} rich}\r\nif x\r\n";
    const std::string path = OpenNew("r.src", text);
    EXPECT_EQ(Box().Text(), text);
    // Saved unedited, it is still the same file.
    form->mnuFileSave->trigger();
    EXPECT_EQ(ReadAll(path), text);
    // Once shown its store text is rich text, and switching back keeps it as text.
    OpenNew("b.src", "beta\n");
    ClickTab(0);
    EXPECT_EQ(Box().Text(), text);
}

TEST_F(DocumentCommandsTest, ACancelledOpenDialogAddsNothing) {
    form->mnuFileOpen->trigger(); // the script has no path: cancelled
    ExpectNoDocument();
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(DocumentCommandsTest, ClickingATabStoresTheOutgoingEditsAndShowsTheOther) {
    const std::string a = OpenNew("a.src", "alpha\n");
    const std::string b = OpenNew("b.src", "beta\nendif\n");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src"}));
    EXPECT_EQ(Tabs().GetTab(), 2);
    Type("zz");
    ASSERT_EQ(Box().Text(), "beta\r\nendif\r\nzz");

    ClickTab(0);
    EXPECT_EQ(Tabs().GetTab(), 1);
    EXPECT_EQ(Box().Text(), "alpha\r\n");
    EXPECT_EQ(Box().SelStart(), 0); // no caret positioning on a click
    EXPECT_EQ(Panel1(), a);
    EXPECT_EQ(StoredText(2), "beta\r\nendif\r\nzz");
    EXPECT_EQ(ReadAll(b), "beta\nendif\n"); // switching never writes

    ClickTab(1);
    EXPECT_EQ(Box().Text(), "beta\r\nendif\r\nzz");
    EXPECT_EQ(Panel1(), b);
    // The stored RTF carried the colours back, and typing goes on colouring.
    EXPECT_EQ(Box().ColorRange(6, 5), std::vector<Colour>(5, Editor().vocab().RGB_RESERVED));
    QTest::keyClick(&Box(), Qt::Key_End, Qt::ControlModifier);
    Type(" if");
    EXPECT_EQ(Box().ColorRange(Box().TextLength() - 2, 2),
              std::vector<Colour>(2, Editor().vocab().RGB_RESERVED));
}

TEST_F(DocumentCommandsTest, OpeningAnOpenFileShowsItsUnsavedEditsWithTheCaretAtTheEnd) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("one");
    // The shown document itself: what is in the editor is kept.
    Open(a);
    EXPECT_EQ(Store().max(), 1);
    EXPECT_EQ(Box().Text(), "alpha\r\none");
    EXPECT_EQ(Box().SelStart(), Box().TextLength());

    OpenNew("b.src", "beta\n");
    Open(a);
    EXPECT_EQ(Store().max(), 2);
    EXPECT_EQ(Tabs().GetTab(), 1);
    EXPECT_EQ(Box().Text(), "alpha\r\none");
    EXPECT_EQ(Box().SelStart(), Box().TextLength());
    EXPECT_EQ(Panel1(), a);
    EXPECT_EQ(Tabs().Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src*", "b.src"}));
    EXPECT_EQ(ReadAll(a), "alpha\n");
}

struct CloseCase {
    const char* what;
    int label;   // the tab closed
    bool byMenu; // File > Delete after clicking it, else a double click
    int shown;   // the document shown afterwards (0-based among f0..f2)
    int caret;
    int tab;
    std::vector<std::string> captions;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.what; }
};

class ClosingTest : public DocumentCommandsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTest, ShowsTheRightDocumentWithTheCaretWhereItBelongs) {
    const CloseCase& c = GetParam();
    const char* texts[] = {"first\nline", "second\nline", "third\nline"};
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(OpenNew("f" + std::to_string(i) + ".src", texts[i]));
    if (c.byMenu) {
        ClickTab(c.label);
        form->mnuFileDelete->trigger();
    } else {
        DoubleClickTab(c.label);
    }
    EXPECT_TRUE(prompts.asked.empty()); // unchanged documents close unasked
    EXPECT_EQ(Store().max(), 2);
    EXPECT_EQ(Captions(), c.captions);
    EXPECT_EQ(Tabs().GetTab(), c.tab);
    EXPECT_EQ(Tabs().Tabs(c.tab - 1).BackColour, MultiTab::Magenta);
    EXPECT_EQ(Box().Text(), ReadRtf(Store().LoadFile(c.tab)).text);
    std::string expected = texts[c.shown];
    expected.replace(expected.find('\n'), 1, "\r\n");
    EXPECT_EQ(Box().Text(), expected);
    EXPECT_EQ(Box().SelStart(), c.caret);
    EXPECT_EQ(Panel1(), paths[std::size_t(c.shown)]);
    EXPECT_TRUE(Editor().Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingTest,
    ::testing::Values(CloseCase{"FirstByDoubleClick", 0, false, 1, 0, 1, {"f1.src", "f2.src"}},
                      CloseCase{"FirstByMenu", 0, true, 1, 0, 1, {"f1.src", "f2.src"}},
                      CloseCase{"MiddleByDoubleClick", 1, false, 0, 1, 1, {"f0.src", "f2.src"}},
                      CloseCase{"LastByMenu", 2, true, 1, 1, 2, {"f0.src", "f1.src"}},
                      CloseCase{"LastByDoubleClick", 2, false, 1, 1, 2, {"f0.src", "f1.src"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DocumentCommandsTest, ClosingTheOnlyDocumentEmptiesAndDisablesTheEditor) {
    OpenNew("a.src", "alpha\n");
    form->mnuFileDelete->trigger();
    ExpectNoDocument();
    form->mnuFileDelete->trigger(); // nothing left to close
    ExpectNoDocument();

    New();
    EXPECT_TRUE(Editor().Enabled());
    EXPECT_EQ(Captions(), std::vector<std::string>{"Unnamed0.src"});
    DoubleClickTab(0);
    ExpectNoDocument();
}

TEST_F(DocumentCommandsTest, NewWithNoDocumentThenNewAgainNumbersTheDefaultNames) {
    New();
    EXPECT_TRUE(Editor().Enabled());
    EXPECT_EQ(Tabs().GetTab(), 1);
    EXPECT_EQ(Panel1(), ""); // never saved
    EXPECT_EQ(Title(), std::string(Product) + " - Unnamed0.src");
    Type("abc");
    New();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Unnamed0.src*", "Unnamed1.src"}));
    EXPECT_EQ(Tabs().GetTab(), 2);
    EXPECT_EQ(Box().Text(), "");
    EXPECT_EQ(StoredText(1), "abc");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].message, FileManagment::NewFilePrompt);

    dialogs.prompts.push_back("named");
    form->mnuFileNew->trigger();
    EXPECT_EQ(Captions().back(), "named.src");
}

TEST_F(DocumentCommandsTest, SaveWritesTheFileBackInItsOwnLineBreaks) {
    const std::string lf = OpenNew("lf.src", "if x\n\ty := \"s\";\nendif\n");
    form->mnuFileSave->trigger();
    EXPECT_EQ(ReadAll(lf), "if x\n\ty := \"s\";\nendif\n");
    EXPECT_EQ(dialogs.calls.size(), 1u); // the Open dialog only: it has a path

    const std::string crlf = OpenNew("crlf.src", "a\r\nb");
    form->mnuFileSave->trigger();
    EXPECT_EQ(ReadAll(crlf), "a\r\nb");

    ClickTab(0);
    QTest::keyClick(&Box(), Qt::Key_End, Qt::ControlModifier);
    Type("z");
    EXPECT_EQ(Captions()[0], "lf.src*");
    form->mnuFileSave->trigger();
    EXPECT_EQ(ReadAll(lf), "if x\n\ty := \"s\";\nendif\nz");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"lf.src", "crlf.src"}));
    EXPECT_EQ(Tabs().Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(Title(), std::string(Product) + " - lf.src");
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(DocumentCommandsTest, SaveAsRenamesTheTabAtOnceAndKeepsThePanelUntilShownAgain) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("!");
    const std::string c = Path("c.src");
    dialogs.paths.push_back(c);
    form->mnuFileSaveAs->trigger();
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].kind, "save");
    EXPECT_EQ(dialogs.calls[1].initialName, "a.src");
    EXPECT_EQ(ReadAll(c), "alpha\n!");
    EXPECT_EQ(ReadAll(a), "alpha\n");
    EXPECT_EQ(Captions(), std::vector<std::string>{"c.src"});
    EXPECT_EQ(form->TabStripWidget()->Label(0)->text(), "c.src");
    EXPECT_EQ(Tabs().Tabs(0).BackColour, MultiTab::Magenta);
    EXPECT_EQ(Title(), std::string(Product) + " - c.src");
    EXPECT_EQ(Panel1(), a);
    ClickTab(0);
    EXPECT_EQ(Panel1(), c);

    // An untitled document asks for a path on its first plain Save.
    New();
    Type("new");
    const std::string n = Path("n.src");
    dialogs.paths.push_back(n);
    form->mnuFileSave->trigger();
    EXPECT_EQ(ReadAll(n), "new");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"c.src", "n.src"}));
}

TEST_F(DocumentCommandsTest, TheCommandLineFileOpensAtStartUp) {
    const std::string path = Make("my scripts.src", "while y\nendwhile\n");
    FormMain started(DocumentUi{&dialogs, &prompts});
    started.SetCommandLine(path);
    started.Load();
    EXPECT_TRUE(started.EditorWidget()->syntax().Enabled());
    EXPECT_EQ(started.EditorWidget()->RTB().Text(), "while y\r\nendwhile\r\n");
    EXPECT_EQ(started.TabStripWidget()->Model().Captions(), std::vector<std::string>{"my scripts.src"});
    EXPECT_EQ(started.StatusPanels()->Panel(1)->text().toStdString(), path);
    EXPECT_EQ(started.EditorWidget()->RTB().ColorRange(0, 5),
              std::vector<Colour>(5, started.EditorWidget()->syntax().vocab().RGB_RESERVED));
    EXPECT_TRUE(dialogs.calls.empty());

    // One that cannot be read says so and leaves the window without a document.
    FormMain failed(DocumentUi{&dialogs, &prompts});
    const std::string bad = Make("plain.txt", "") + "/x.src";
    failed.SetCommandLine(bad);
    failed.Load();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find(bad), std::string::npos) << prompts.errors[0];
    EXPECT_FALSE(failed.EditorWidget()->syntax().Enabled());
    EXPECT_EQ(failed.Store().max(), 0);
}

TEST_F(DocumentCommandsTest, AnEditMarksTheTabAndTheTitleUntilSaved) {
    OpenNew("a.src", "alpha\n");
    OpenNew("b.src", "beta\n");
    ClickTab(0);
    ClickTab(1); // switching documents is no edit
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src"}));
    EXPECT_EQ(Title(), std::string(Product) + " - b.src");

    Type("x");
    EXPECT_TRUE(Store().Changed(2));
    EXPECT_FALSE(Store().Changed(1));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src*"}));
    EXPECT_EQ(form->TabStripWidget()->Label(1)->text(), "b.src*");
    EXPECT_EQ(Tabs().Tabs(1).BackColour, MultiTab::Magenta);
    EXPECT_EQ(Title(), std::string(Product) + " - b.src*");

    ClickTab(0);
    EXPECT_EQ(Title(), std::string(Product) + " - a.src");
    ClickTab(1);
    EXPECT_EQ(Title(), std::string(Product) + " - b.src*");
    form->mnuFileSave->trigger();
    EXPECT_FALSE(Store().Changed(2));
    EXPECT_EQ(Title(), std::string(Product) + " - b.src");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.src", "b.src"}));

    // The edit commands are edits too.
    form->mnuEditSelectAll->trigger();
    form->mnuEditCut->trigger();
    EXPECT_EQ(Captions()[1], "b.src*");
}

struct AskCase {
    const char* what;
    bool untitled;
    Answer answer;
    std::optional<std::string> savePath; // the save dialog's answer, when it is shown
    bool closes;
    bool error;
    friend void PrintTo(const AskCase& c, std::ostream* os) { *os << c.what; }
};

class ClosingAChangedDocumentTest : public DocumentCommandsTest,
                                    public ::testing::WithParamInterface<AskCase> {};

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
    if (c.savePath) dialogs.paths.push_back(c.savePath->empty() ? "" : Path(*c.savePath));
    form->mnuFileDelete->trigger();

    EXPECT_EQ(prompts.asked, std::vector<std::string>{name});
    EXPECT_EQ(prompts.errors.size(), c.error ? 1u : 0u);
    if (c.closes) {
        ExpectNoDocument();
    } else {
        EXPECT_EQ(Store().max(), 1);
        EXPECT_EQ(Box().Text(), edited);
        EXPECT_TRUE(Editor().Enabled());
        EXPECT_TRUE(Store().Changed(1));
        EXPECT_EQ(Captions(), std::vector<std::string>{name + "*"});
        EXPECT_EQ(Tabs().GetTab(), 1);
    }
    if (!c.untitled) {
        EXPECT_EQ(ReadAll(path), c.answer == Answer::Save ? "alpha\nedit" : "alpha\n");
    } else if (c.savePath && !c.savePath->empty() && !c.error) {
        EXPECT_EQ(ReadAll(Path(*c.savePath)), "edit");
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

TEST_F(DocumentCommandsTest, ADoubleClickAsksOnTheDoubleClickNotOnItsClick) {
    OpenNew("a.src", "alpha\n");
    Type("1");
    OpenNew("b.src", "beta\n");
    ClickTab(0);
    EXPECT_TRUE(prompts.asked.empty());
    ClickTab(1);
    DoubleClickTab(0); // cancelled: the script holds no answer
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"a.src"});
    EXPECT_EQ(Store().max(), 2);
    EXPECT_EQ(Tabs().GetTab(), 1); // its click switched to it
    EXPECT_EQ(Box().Text(), "alpha\r\n1");

    prompts.answers.push_back(Answer::Discard);
    DoubleClickTab(0);
    EXPECT_EQ(Captions(), std::vector<std::string>{"b.src"});
    EXPECT_EQ(Box().Text(), "beta\r\n");
}

TEST_F(DocumentCommandsTest, ClosingTheWindowAsksForEachChangedDocument) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("A");
    OpenNew("b.src", "beta\n");
    const std::string c = OpenNew("c.src", "gamma\n");
    Type("C");
    ClickTab(1); // c's edits wait in the store, b is shown unchanged

    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"a.src"});
    EXPECT_EQ(Store().max(), 3);

    // Discarding one and cancelling at the next still keeps the window.
    prompts.asked.clear();
    prompts.answers = {Answer::Discard, Answer::Cancel};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{"a.src", "c.src"}));

    // Saving writes documents that are not shown from what the store holds.
    prompts.asked.clear();
    prompts.answers = {Answer::Save, Answer::Save};
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{"a.src", "c.src"}));
    EXPECT_EQ(ReadAll(a), "alpha\nA");
    EXPECT_EQ(ReadAll(c), "gamma\nC");
}

TEST_F(DocumentCommandsTest, ClosingTheWindowWithNothingChangedAsksNothing) {
    OpenNew("a.src", "alpha\n");
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(DocumentCommandsTest, AFileThatCannotBeReadEndsTheOpenWithAMessage) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("zz");
    const std::string text = Box().Text();
    const std::string title = Title();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.src"));
    const std::string unreadable[] = {
        Path("folder.src"),               // a folder
        Make("plain.txt", "") + "/x.src", // a path through a regular file
    };
    for (const std::string& bad : unreadable) {
        SCOPED_TRACE(bad);
        prompts.errors.clear();
        Open(bad);
        ASSERT_EQ(prompts.errors.size(), 1u);
        EXPECT_NE(prompts.errors[0].find(bad), std::string::npos) << prompts.errors[0];
        EXPECT_EQ(Store().max(), 1);
        EXPECT_EQ(Tabs().GetTab(), 1);
        EXPECT_EQ(Box().Text(), text);
        EXPECT_TRUE(Editor().Enabled());
        EXPECT_EQ(Panel1(), a);
        EXPECT_EQ(Title(), title);
        EXPECT_TRUE(Store().Changed(1));
    }
}

TEST_F(DocumentCommandsTest, AFailedSaveShowsAMessageAndKeepsTheDocumentChanged) {
    const std::string a = OpenNew("a.src", "alpha\n");
    Type("zz");
    const std::string nowhere = "/nonexistent-dir-of-quillmark/x.src";
    dialogs.paths.push_back(nowhere);
    form->mnuFileSaveAs->trigger();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find(nowhere), std::string::npos) << prompts.errors[0];
    EXPECT_TRUE(Store().Changed(1));
    EXPECT_EQ(Store().LoadPathFile(1), a);
    EXPECT_EQ(Captions(), std::vector<std::string>{"a.src*"});
    EXPECT_EQ(Title(), std::string(Product) + " - a.src*");
    EXPECT_EQ(ReadAll(a), "alpha\n");
}

TEST_F(DocumentCommandsTest, TabsPageBySixAndAClickOnAnyPageShowsItsDocument) {
    std::vector<std::string> paths;
    for (int i = 0; i < 7; ++i)
        paths.push_back(OpenNew("f" + std::to_string(i) + ".src", "text " + std::to_string(i)));
    MultiTabWidget& strip = *form->TabStripWidget();
    EXPECT_EQ(strip.ScrollBar()->maximum(), 1);
    EXPECT_EQ(strip.ScrollBar()->value(), 1);
    EXPECT_EQ(strip.Label(0)->text(), "f6.src");
    EXPECT_EQ(Tabs().Tabs(0).BackColour, MultiTab::Magenta);

    strip.ScrollBar()->setValue(0);
    EXPECT_EQ(strip.Label(2)->text(), "f2.src");
    EXPECT_EQ(Tabs().GetTab(), 7);
    // The first edit marks the document without turning the strip's page.
    Type("!");
    EXPECT_EQ(strip.ScrollBar()->value(), 0);
    EXPECT_EQ(Tabs().Captions()[6], "f6.src*");
    ClickTab(2);
    EXPECT_EQ(Tabs().GetTab(), 3);
    EXPECT_EQ(Box().Text(), "text 2");
    EXPECT_EQ(Panel1(), paths[2]);
    EXPECT_EQ(StoredText(7), "text 6!");
}

TEST_F(DocumentCommandsTest, EditCommandsWorkOnTheEditor) {
    New();
    Type("abc");
    form->mnuEditSelectAll->trigger();
    EXPECT_EQ(Box().SelStart(), 0);
    EXPECT_EQ(Box().SelLength(), 3);
    form->mnuEditCut->trigger();
    EXPECT_EQ(Box().Text(), "");
    form->mnuEditPaste->trigger();
    form->mnuEditPaste->trigger();
    EXPECT_EQ(Box().Text(), "abcabc");
    form->mnuEditSelectAll->trigger();
    form->mnuEditCopy->trigger();
    form->mnuEditDelete->trigger();
    EXPECT_EQ(Box().Text(), "");
    form->mnuEditPaste->trigger();
    EXPECT_EQ(Box().Text(), "abcabc");
}

TEST_F(DocumentCommandsTest, WithNoDocumentTheDocumentCommandsAreDisabledAndDoNothing) {
    QAction* const needADocument[] = {
        form->mnuFileSave,
        form->mnuFileSaveAs,
        form->mnuFileExportHtml,
        form->mnuFileExportRtf,
        form->mnuFileDelete,
        form->mnuEditCopy,
        form->mnuEditCut,
        form->mnuEditPaste,
        form->mnuEditDelete,
        form->mnuEditSelectAll,
        form->mnuSearchFind,
        form->mnuSearchReplace,
        form->mnuCompileThis,
        form->mnuTextBoxMenuCut,
        form->mnuTextBoxMenuCopy,
        form->mnuTextBoxMenuPaste,
        form->mnuTextBoxMenuAddFunction,
    };
    const auto expectEnabled = [&](bool on) {
        for (QAction* item : needADocument)
            EXPECT_EQ(item->isEnabled(), on) << item->objectName().toStdString();
        // These need no document.
        EXPECT_TRUE(form->mnuFileNew->isEnabled());
        EXPECT_TRUE(form->mnuFileOpen->isEnabled());
        EXPECT_TRUE(form->mnuCompileAll->isEnabled());
    };
    expectEnabled(false);
    // Reached another way (a toolbar button, say), a command still does nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    form->Documents().EditPaste();
    form->Documents().EditSelectAll();
    form->Documents().EditCut();
    ExpectNoDocument();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));

    OpenNew("a.src", "alpha\n");
    expectEnabled(true);
    form->mnuFileDelete->trigger();
    expectEnabled(false);
    New();
    expectEnabled(true);
}

TEST_F(DocumentCommandsTest, ExportWritesTheShownTextColouredAsAFreshlyOpenedFile) {
    const std::string functions = "Foo(a)\r\nBar(b, c)\r\n";
    Make("Functions.lst", functions);
    const std::string path = OpenNew("e.src", "Foo(1); // c\n");
    Type("if x");
    const std::string fileBytes = "Foo(1); // c\nif x";
    const ExportSettings settings = ExportSettingsFrom(std::nullopt, functions);

    prompts.exportPaths = {Path("e.html"), Path("e.rtf")};
    form->mnuFileExportHtml->trigger();
    form->mnuFileExportRtf->trigger();
    ASSERT_EQ(prompts.exportDialogs.size(), 2u);
    EXPECT_EQ(prompts.exportDialogs[0].initialName, Path("e.html"));
    EXPECT_EQ(prompts.exportDialogs[1].initialName, Path("e.rtf"));
    EXPECT_TRUE(prompts.errors.empty());
    const std::string html = ReadAll(Path("e.html"));
    EXPECT_EQ(html, ExportHtml(fileBytes, settings, "e.src"));
    // The catalogue beside the program was read: without it Foo is not coloured.
    EXPECT_NE(html, ExportHtml(fileBytes, ExportSettings{}, "e.src"));
    EXPECT_EQ(ReadAll(Path("e.rtf")), ExportRtf(fileBytes, settings));
    // Exporting is no save.
    EXPECT_EQ(ReadAll(path), "Foo(1); // c\n");
    EXPECT_TRUE(Store().Changed(1));

    // A cancelled dialog writes nothing; an unwritable path says why.
    form->mnuFileExportHtml->trigger();
    EXPECT_TRUE(prompts.errors.empty());
    const std::string nowhere = "/nonexistent-dir-of-quillmark/e.html";
    prompts.exportPaths = {nowhere};
    form->mnuFileExportHtml->trigger();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find(nowhere), std::string::npos) << prompts.errors[0];
}

} // namespace
} // namespace qm
