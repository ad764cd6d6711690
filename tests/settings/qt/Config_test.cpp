// The configuration dialog driven as a user drives it, checked on what reaches the editor and the two files.
#include "settings/qt/Config.h"

#include "../../platform/TempDir.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "platform/AppExePath.h"
#include "settings/ConfigRecord.h"
#include "settings/qt/SettingsSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sys/stat.h>

namespace qm {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Stands in for the file, colour and folder choosers and the message box, so that no window waits
// for a user. A test queues its answers beforehand and they are taken from the front. An empty
// queue answers as a cancelled chooser does, with an empty string or nullopt.
class ScriptedDialogs : public ConfigDialogs {
public:
    std::deque<std::string> files, folders;
    // A queued nullopt is a cancel as well, which lets a test place one between two chosen
    // colours.
    std::deque<std::optional<Colour>> colours;
    std::vector<std::string> messages, filters;
    std::string OpenFileName(const std::string&, const std::string& filter, const std::string&) override {
        filters.push_back(filter);
        // The answer is copied before pop_front, which destroys the element that front refers to.
        // Both calls need the check, as they are undefined on an empty deque.
        std::string f = files.empty() ? "" : files.front();
        if (!files.empty()) files.pop_front();
        return f;
    }
    std::optional<Colour> ChooseColour(Colour) override {
        std::optional<Colour> c = colours.empty() ? std::nullopt : colours.front();
        if (!colours.empty()) colours.pop_front();
        return c;
    }
    std::string ChooseFolder(const std::string&) override {
        std::string f = folders.empty() ? "" : folders.front();
        if (!folders.empty()) folders.pop_front();
        return f;
    }
    void Message(const std::string& text) override { messages.push_back(text); }
};

// Writes down the file associations that would otherwise be made on the system, as one line of
// text per call, so that tests can compare the calls and their order.
class RecordingAssociation : public platform::FileAssociation {
public:
    std::vector<std::string> calls;

protected:
    void Register(const std::string& e, const std::string& p, const std::string& t) override {
        calls.push_back("Associate " + e + " " + p + " " + t);
    }
    void Unregister(const std::string& e, const std::string& t) override {
        calls.push_back("Unassociate " + e + " " + t);
    }
};

// Sends a real press and release to the middle of the button, so the button's own click handling
// runs, as it does for a user; setChecked would not emit clicked.
void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
}

void ClickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    // visualItemRect gives the row's place in the viewport as it is scrolled now, so the row is
    // brought into view first and the click goes to the viewport, not to the list itself.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void Type(QLineEdit* box, const QString& text) {
    // keyClicks inserts at the cursor, so old text would stay around the new without this.
    box->clear();
    QTest::keyClicks(box, text);
}

QStringList Entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// One run of the program's settings: start-up's loading, the dialog, closing.
class ProgramRun {
public:
    // The session works on the editor's syntax object and gets the folder, the association and the
    // dialogs from the test. Once both files are loaded, the saved options have taken effect: a
    // saved association is recorded before Show is called.
    ProgramRun(const TempDir& folder, ScriptedDialogs& dialogs, RecordingAssociation& association)
        : session(editor.syntax(), SettingsUi{folder.path().string(), nullptr, &association, &dialogs}) {
        session.Catalogue().LoadFunctions();
        session.Settings().LoadConfig();
    }
    Config* Show() {
        Config* d = session.ShowDialog();
        // Waits until the window is really on the screen, so that clicks and focus reach it.
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        return d;
    }
    // Has to be declared before session, whose constructor uses editor.syntax(). Members are
    // destroyed in reverse, so the session also ends while the editor still exists.
    POLSyntaxWidget editor;
    SettingsSession session;
};

// GoogleTest makes a new fixture object for each test, and with it a new folder. Inside one test
// the folder outlives the ProgramRun objects, which is how a later run finds what an earlier one
// saved.
class ConfigTest : public ::testing::Test {
protected:
    // The program's path holds a space on purpose; it comes back unchanged in the expected
    // association calls.
    void SetUp() override { SetAppExePath("/opt/Quill Mark/quillmark"); }
    std::string Cfg() { return ReadBytes(folder / "Config.cfg"); }
    std::string Lst() { return ReadBytes(folder / "Functions.lst"); }

    TempDir folder;
    ScriptedDialogs dialogs;
    RecordingAssociation association;
};

TEST_F(ConfigTest, EveryControlHasItsCaptionAndANewDialogShowsTheCataloguePage) {
    WriteBytes(folder / "Functions.lst", "B(\r\na(x as Integer)\r\n");
    ProgramRun run(folder, dialogs, association);
    Config* d = run.session.Dialog();
    EXPECT_FALSE(d->isVisible()); // created hidden at start-up
    EXPECT_EQ(d->windowTitle(), "Configuration:");
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_EQ(d->SSTab->currentIndex(), 3);
    const QStringList pages = {"General Options:", "Set Paths:", "Set Colors:", "Functions:"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d->SSTab->tabText(i), pages[i]);
    const QStringList checks = {"AutoComplete", "Show Args", "Associated with .src files",
                                "Associated with .inc files"};
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = d->CheckBoxes[std::size_t(i)];
        EXPECT_EQ(box->text(), checks[i]);
        EXPECT_GE(box->width(), box->sizeHint().width()) << "caption cut: " << checks[i].toStdString();
    }
    EXPECT_EQ(d->NoteLabel->text(),
              "When you use de Autocomplete use Low Case for the first letter of the Variables "
              "and  Up Case for the first letter of the functions ");
    QStringList labels;
    for (QLabel* l : d->findChildren<QLabel*>())
        labels << l->text();
    // The spaces at the ends of some captions belong to the text; contains compares whole strings,
    // so "UO Client" without its space would not be found.
    for (const char* caption : {"Pol Server (pol.exe)", "UO Client ", "(eCompile.exe)", "Operators:",
                                "Reserved Words :", "Functions:", "Strings:", "Comments:", "Name:", "Args:"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(caption))) << caption;
    const QStringList types = {"Integer",
                               "Double",
                               "Real",
                               "String",
                               "Variant",
                               "Array",
                               "Dictionary ",
                               "Structure ",
                               "Object",
                               "Object Reference",
                               "Item Object",
                               "Item Reference",
                               "Character Object ",
                               "Character Reference"};
    ASSERT_EQ(d->ArgsTip->count(), types.size());
    for (int i = 0; i < types.size(); ++i)
        EXPECT_EQ(d->ArgsTip->itemText(i), types[i]);
    EXPECT_EQ(d->ArgsTip->currentIndex(), 0);
    QStringList buttons;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        buttons << b->text();
    for (const char* caption :
         {"Search", "Show Palette", "Default", "Add", "Delete", "Add To The List", "Import..."})
        EXPECT_TRUE(buttons.contains(QString::fromLatin1(caption))) << caption;
    EXPECT_EQ(d->FuncNum->text(), "2:0");
    // The number behind the colon is the count of entries. The one before it is the selected row,
    // as later tests show: "0:2" after a click on the first row, "-1:1" with nothing selected.
    EXPECT_EQ(d->LabelPos->text(), " 0:2");
    // The list sorts without regard to case: "a" comes before "B", though the file has them the
    // other way round and a comparison by character code would put "B" first.
    EXPECT_EQ(Entries(d->ListFunctions), (QStringList{"a(x as Integer)", "B("}));
    EXPECT_EQ(run.editor.syntax().vocab().STR_Funciones(), "B,a"); // file order
    ProgramRun again(folder, dialogs, association);
    Config* shown = again.Show();
    EXPECT_FALSE(shown->isModal());
}

TEST_F(ConfigTest, AUsersSessionIsStoredOnCloseAndComesBackAtTheNextStart) {
    {
        ProgramRun run(folder, dialogs, association);
        Config* d = run.Show();
        d->SSTab->setCurrentIndex(0);
        Click(d->CheckBoxes[0]);
        Click(d->CheckBoxes[1]);
        EXPECT_TRUE(run.editor.syntax().vocab().AutoCompleteOn()); // at once
        EXPECT_TRUE(run.editor.syntax().vocab().ShowFuncOn());
        Click(d->CheckBoxes[2]);
        EXPECT_EQ(association.calls,
                  std::vector<std::string>{"Associate src /opt/Quill Mark/quillmark eScript File"});
        // The second click takes the association back, so option 2 is stored as 0 although its box
        // was used.
        Click(d->CheckBoxes[2]);
        EXPECT_EQ(association.calls.back(), "Unassociate src eScript File");

        d->SSTab->setCurrentIndex(3);
        Type(d->FunctionName, "MoveObjectTo");
        Type(d->ArgsName, "who");
        // Index 13 is the last of the 14 types, "Character Reference", and index 0 is "Integer";
        // the finished arguments below show both.
        d->ArgsTip->setCurrentIndex(13);
        Click(d->AddFunction);
        Type(d->ArgsName, "x");
        d->ArgsTip->setCurrentIndex(0);
        Click(d->AddFunction);
        EXPECT_EQ(Entries(d->ListArgs), (QStringList{"who as Character Reference", "x as Integer"}));
        Click(d->AddToList);
        // The entry is put together as name, "(", the arguments joined by a comma without a space,
        // and ")".
        EXPECT_EQ(Entries(d->ListFunctions),
                  QStringList{"MoveObjectTo(who as Character Reference,x as Integer)"});
        EXPECT_EQ(d->LabelPos->text(), "-1:1");
        d->close();
    }
    ConfigRecord expected;
    expected.LastDir = FixedField(folder.path().string());
    expected.Options = {1, 1, 0, 0};
    // Compares the whole file, so the paths and colours that nobody touched must still have their
    // default bytes.
    EXPECT_EQ(Cfg(), SerializeConfig(expected));
    EXPECT_EQ(Lst(), "MoveObjectTo(who as Character Reference,x as Integer)\r\n");

    // Emptied so that the check below speaks of the second run alone: with both associations
    // stored as off, a start must make no call at all, not even one to remove them.
    association.calls.clear();
    ProgramRun next(folder, dialogs, association);
    Config* d = next.Show();
    EXPECT_TRUE(d->CheckBoxes[0]->isChecked());
    EXPECT_TRUE(d->CheckBoxes[1]->isChecked());
    EXPECT_FALSE(d->CheckBoxes[2]->isChecked());
    EXPECT_TRUE(next.editor.syntax().vocab().ShowFuncOn());
    EXPECT_TRUE(association.calls.empty());
    EXPECT_EQ(Entries(d->ListFunctions),
              QStringList{"MoveObjectTo(who as Character Reference,x as Integer)"});
    EXPECT_EQ(next.editor.syntax().vocab().SyntaxList,
              std::vector<std::string>{"MoveObjectTo(who as Character Reference,x as Integer)"});
}

TEST_F(ConfigTest, AnOptionValueNoBoxCanShowLeavesOnlyItsOwnBoxAndStaysInTheFile) {
    ConfigRecord saved;
    // A box can give back 0 or 1 but not 3. The value stands first so that the test also shows the
    // boxes behind it being set as usual.
    saved.Options = {3, 0, 1, 1};
    const std::string bytes = SerializeConfig(saved);
    WriteBytes(folder / "Config.cfg", bytes);
    {
        ProgramRun run(folder, dialogs, association);
        Config* d = run.Show();
        EXPECT_FALSE(d->CheckBoxes[0]->isChecked());
        EXPECT_FALSE(d->CheckBoxes[1]->isChecked());
        EXPECT_TRUE(d->CheckBoxes[2]->isChecked());
        EXPECT_TRUE(d->CheckBoxes[3]->isChecked());
        EXPECT_EQ(association.calls,
                  (std::vector<std::string>{"Associate src /opt/Quill Mark/quillmark eScript File",
                                            "Associate inc /opt/Quill Mark/quillmark Include File"}));
        d->close();
        run.session.Settings().SaveConfig(); // shut-down
    }
    // The first box is unchecked while the file holds 3. Storing what the box shows would turn the
    // 3 into 0, so an untouched box must leave its option alone.
    EXPECT_EQ(Cfg(), bytes) << "nothing was clicked";
    // A click on the box is the user's value.
    ProgramRun next(folder, dialogs, association);
    Config* d = next.Show();
    d->SSTab->setCurrentIndex(0);
    Click(d->CheckBoxes[0]);
    d->close();
    // The click checks the box that was shown unchecked, so the 3 gives way to 1 and the other
    // three options stay.
    EXPECT_EQ(ParseConfig(Cfg()).Options, (std::array<std::int16_t, 4>{1, 0, 1, 1}));
}

TEST_F(ConfigTest, PathsKeepTheirBytesAndShowAsWindows1252) {
    ConfigRecord saved;
    // The byte F6 is the letter U+00F6 in Windows-1252 and is not valid UTF-8 here, so a path read
    // as UTF-8 would show a wrong character and could lose the byte when saved.
    saved.ServerPath = FixedField("/srv/p\xF6l/pol");
    // The length 20 counts the zero byte in the middle: 9 characters before it and 10 after.
    // Without it the string would end at "/games/uo" and the case would not be tested.
    saved.ClientPath = FixedField(std::string("/games/uo\0old/client", 20));
    saved.CompilerPath = FixedField("/srv/pol/scripts/ecompile");
    const std::string bytes = SerializeConfig(saved);
    WriteBytes(folder / "Config.cfg", bytes);
    {
        ProgramRun run(folder, dialogs, association);
        Config* d = run.Show();
        EXPECT_EQ(d->Path[0]->text(), QStringLiteral("/srv/p\u00F6l/pol"));
        d->close();
        run.session.Settings().SaveConfig(); // shut-down
    }
    EXPECT_EQ(Cfg(), bytes);
    // A path the user chooses replaces only its own field.
    ProgramRun next(folder, dialogs, association);
    Config* d = next.Show();
    dialogs.files.push_back("/srv/pol/scripts/eCompile");
    Click(d->SearchPath[2]);
    d->close();
    const ConfigRecord r = ParseConfig(Cfg());
    // Compares the raw fields, padding included. The path with the zero byte must pass through a
    // save caused by another field without being cut.
    EXPECT_EQ(r.ServerPath, saved.ServerPath);
    EXPECT_EQ(r.ClientPath, saved.ClientPath);
    EXPECT_EQ(TrimSpaces(r.CompilerPath), "/srv/pol/scripts/eCompile");
}

TEST_F(ConfigTest, AnAssociationSavedOnIsWrittenAgainByEveryNewDialog) {
    ConfigRecord saved;
    saved.Options = {0, 0, 0, 1};
    WriteBytes(folder / "Config.cfg", SerializeConfig(saved));
    ProgramRun run(folder, dialogs, association);
    EXPECT_EQ(association.calls,
              std::vector<std::string>{"Associate inc /opt/Quill Mark/quillmark Include File"});
    run.session.CloseDialog();
    // An object given to deleteLater is destroyed when its event is delivered, and no event loop
    // runs here to do that. Without this call the old dialog would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(run.session.DialogExists());
    run.Show();
    // One call came from the dialog made at start-up and one from the dialog made by Show.
    EXPECT_EQ(association.calls.size(), 2u);
}

// Follows one entry through selecting, replacing and removing. "Move" is the beginning of the
// selected "MoveObjectTo(...", so adding it overwrites that row and the list still has two
// entries.
TEST_F(ConfigTest, ASelectedEntryThatBeginsWithTheNameIsReplacedInPlace) {
    WriteBytes(folder / "Functions.lst", "MoveObjectTo(who as Character Reference)\r\nZeta(\r\n");
    ProgramRun run(folder, dialogs, association);
    Config* d = run.Show();
    ClickRow(d->ListFunctions, 0);
    EXPECT_EQ(d->FunctionName->text(), "MoveObjectTo");
    EXPECT_EQ(Entries(d->ListArgs), QStringList{"who as Character Reference"});
    EXPECT_EQ(d->LabelPos->text(), "0:2");
    ClickRow(d->ListArgs, 0);
    EXPECT_EQ(d->ArgsName->text(), "who");
    EXPECT_EQ(d->ArgsTip->currentText(), "Character Reference");
    // DelFunction works on the argument list: the row clicked above is removed and the catalogue
    // entry itself stays.
    Click(d->DelFunction);
    EXPECT_EQ(d->ListArgs->count(), 0);
    Type(d->FunctionName, "Move");
    Type(d->ArgsName, "x");
    d->ArgsTip->setCurrentIndex(0);
    Click(d->AddFunction);
    Click(d->AddToList);
    EXPECT_EQ(Entries(d->ListFunctions), (QStringList{"Move(x as Integer)", "Zeta("}));
    // Nothing selected: a name without arguments is added as the name and "(".
    Click(d->Command1); // removes the selected entry
    EXPECT_EQ(d->LabelPos->text(), "-1:1");
    Click(d->Command1); // nothing selected: nothing changes
    EXPECT_EQ(Entries(d->ListFunctions), QStringList{"Zeta("});
    EXPECT_EQ(d->LabelPos->text(), "-1:1");
    Type(d->FunctionName, "Alpha");
    // The argument "x as Integer" is still listed from the step before and would otherwise become
    // part of Alpha.
    d->ListArgs->clear();
    Click(d->AddToList);
    EXPECT_EQ(Entries(d->ListFunctions), (QStringList{"Alpha(", "Zeta("}));
    // A typed type name is not a selected entry.
    d->ArgsTip->setEditText("Whatever");
    Type(d->ArgsName, "y");
    // The name "y" is fine, so the typed type is what keeps the argument from being added.
    Click(d->AddFunction);
    EXPECT_EQ(d->ListArgs->count(), 0);
    d->close();
    EXPECT_EQ(Lst(), "Alpha(\r\nZeta(\r\n");
}

// The catalogue's separators in a name or an argument would give every function
// after the entry the tip of the one before: the dialog refuses them and says so.
TEST_F(ConfigTest, ANameOrArgumentHoldingASeparatorIsRefusedWithAMessage) {
    WriteBytes(folder / "Functions.lst", "Zeta(\r\n");
    ProgramRun run(folder, dialogs, association);
    Config* d = run.Show();
    for (const char* name : {"Bad;Name", "Bad(Name", "Bad,Name"}) {
        Type(d->FunctionName, name);
        Click(d->AddToList);
        EXPECT_EQ(Entries(d->ListFunctions), QStringList{"Zeta("}) << name;
        // ASSERT ends the test when no message came, since back() on an empty vector is undefined.
        // The list is emptied after each name, so the expected count is 1 every time.
        ASSERT_EQ(dialogs.messages.size(), 1u) << name;
        EXPECT_EQ(dialogs.messages.back(), "A function name cannot hold \"(\", \",\" or \";\".");
        dialogs.messages.clear();
    }
    for (const char* arg : {"a;b", "a(b", "a,b"}) {
        Type(d->ArgsName, arg);
        // A valid type is chosen so that the argument's name is the one thing left to refuse.
        d->ArgsTip->setCurrentIndex(0);
        Click(d->AddFunction);
        EXPECT_EQ(d->ListArgs->count(), 0) << arg;
        ASSERT_EQ(dialogs.messages.size(), 1u) << arg;
        EXPECT_EQ(dialogs.messages.back(), "An argument name cannot hold \"(\", \",\" or \";\".");
        dialogs.messages.clear();
    }
    d->close();
    EXPECT_EQ(Lst(), "Zeta(\r\n");
}

TEST_F(ConfigTest, SearchTakesOnlyTheRightProgramsAndSaysWhenAPathIsLongerThanTheRecordHolds) {
    const std::string bin = folder / "bin";
    std::filesystem::create_directories(bin);
    const std::string client = bin + "/uoclient";
    WriteBytes(client, "#!/bin/sh\n");
    ::chmod(client.c_str(), 0755);
    WriteBytes(bin + "/readme", "text");
    // A slash and 110 letters, with "/pol" behind them, make 115 characters, which is 15 more than
    // a path field holds.
    const std::string longFolder = "/" + std::string(110, 'p');
    struct Case {
        int row;
        std::string chosen;
        bool taken;
    };
    // The cases run in order on one dialog, so a refused choice must leave the path accepted
    // before it. The .exe names are taken in either case of letters though no such files are
    // created here, while a client without that ending has to be an executable file.
    const Case cases[] = {
        {0, "", false},                   // cancelled
        {0, "/srv/pol/polserver", false}, // not pol
        {0, "/srv/pol/POL.EXE", true},
        {0, longFolder + "/pol", false}, // longer than the record holds: said, not cut

        {1, bin + "/readme", false}, // not executable
        {1, client, true},
        {1, "/games/Client.exe", true},
        {2, "/srv/pol/scripts/ecompiler", false},
        {2, "/srv/pol/scripts/eCompile", true},
    };
    ProgramRun run(folder, dialogs, association);
    Config* d = run.Show();
    for (const Case& c : cases) {
        const QString before = d->Path[std::size_t(c.row)]->text();
        dialogs.files.push_back(c.chosen);
        Click(d->SearchPath[std::size_t(c.row)]);
        const QString expected = c.taken ? QString::fromStdString(c.chosen) : before;
        EXPECT_EQ(d->Path[std::size_t(c.row)]->text(), expected) << c.chosen;
    }
    // Of the nine choices, the path that is too long is the one that brings a message. Cancelling
    // or choosing a wrong program changes nothing and says nothing.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find(longFolder + "/pol"), std::string::npos) << dialogs.messages[0];
    EXPECT_NE(dialogs.messages[0].find("100"), std::string::npos) << dialogs.messages[0];
    d->close();
    const ConfigRecord r = ParseConfig(Cfg());
    EXPECT_EQ(TrimSpaces(r.ServerPath), "/srv/pol/POL.EXE");
    EXPECT_EQ(TrimSpaces(r.ClientPath), "/games/Client.exe");
    EXPECT_EQ(TrimSpaces(r.CompilerPath), "/srv/pol/scripts/eCompile");
}

// Selecting an entry loads it into the boxes, so a list that selected a row on merely getting the
// focus would overwrite a half-typed function. The test types first, tabs through both lists and
// then checks that nothing was lost.
TEST_F(ConfigTest, TabbingIntoTheCatalogueListsKeepsWhatIsBeingTyped) {
    WriteBytes(folder / "Functions.lst", "MoveObjectTo(who as Character Reference)\r\nZeta(\r\n");
    ProgramRun run(folder, dialogs, association);
    Config* d = run.Show();
    // Keyboard focus belongs to the active window; without this, focusWidget() could be null or
    // belong elsewhere.
    QApplication::setActiveWindow(d);
    d->FunctionName->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "Create");
    d->ListArgs->addItem(QStringLiteral("x as Integer"));
    d->ArgsName->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "amount");
    // Tab on through the page, as the user moves on to the lists.
    bool args = false, functions = false;
    // The limit of 20 ends the loop if Tab never reaches one of the lists; the check below it then
    // fails instead of the test hanging.
    for (int i = 0; i < 20 && !(args && functions); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        args = args || QApplication::focusWidget() == d->ListArgs;
        functions = functions || QApplication::focusWidget() == d->ListFunctions;
    }
    EXPECT_TRUE(args && functions);
    EXPECT_EQ(d->FunctionName->text(), QStringLiteral("Create"));
    EXPECT_EQ(d->ArgsName->text(), QStringLiteral("amount"));
    EXPECT_EQ(Entries(d->ListArgs), QStringList{"x as Integer"});
    // A key that moves the selection is the user's choice.
    d->ListFunctions->setFocus();
    // With no row current before, the key makes one current, and that does load the entry: the
    // name box shows the text in front of "(".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_NE(d->ListFunctions->currentItem(), nullptr);
    EXPECT_EQ(d->FunctionName->text(),
              d->ListFunctions->currentItem()->text().section(QLatin1Char('('), 0, 0));
}

TEST_F(ConfigTest, ThePathCaptionsFitBesideTheirBoxes) {
    ProgramRun run(folder, dialogs, association);
    Config* d = run.Show();
    d->SSTab->setCurrentIndex(1);
    const char* captions[] = {"Pol Server (pol.exe)", "UO Client ", "(eCompile.exe)"};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = nullptr;
        // The labels are sought in the parent of the path box, so the positions compared below
        // count from the same corner.
        for (QLabel* l : d->Path[std::size_t(i)]->parentWidget()->findChildren<QLabel*>())
            if (l->text() == QString::fromLatin1(captions[i])) label = l;
        ASSERT_NE(label, nullptr) << captions[i];
        // A label narrower than its size hint would show a cut caption. The two checks after it
        // make sure that caption, box and search button follow each other without overlapping.
        EXPECT_GE(label->width(), label->sizeHint().width()) << captions[i];
        EXPECT_LE(label->geometry().right(), d->Path[std::size_t(i)]->x()) << captions[i];
        EXPECT_LT(d->Path[std::size_t(i)]->geometry().right(), d->SearchPath[std::size_t(i)]->x())
            << captions[i];
    }
}

TEST_F(ConfigTest, ColoursChangeTheSwatchUnlessCancelledAndReachTheEditorOnClose) {
    ProgramRun run(folder, dialogs, association);
    Config* d = run.Show();
    d->SSTab->setCurrentIndex(2);
    Click(d->ColorOpt[2]);
    EXPECT_EQ(d->ColorIndex(), 2);
    // The first click on the palette button gets the colour and the second gets the cancel, which
    // must leave the swatch as the first one set it.
    dialogs.colours = {Colour(0x123456), std::nullopt};
    Click(d->ShowPalette);
    EXPECT_EQ(d->SeeColor(2), 0x123456u);
    Click(d->ShowPalette); // cancelled
    EXPECT_EQ(d->SeeColor(2), 0x123456u);
    // A Colour keeps red in its lowest byte, while QColor takes red first, so 0x123456 becomes
    // 0x56, 0x34, 0x12. Swapping the order would exchange red and blue.
    EXPECT_EQ(d->SeeColorBox[2]->palette().color(QPalette::Window), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(run.editor.syntax().vocab().RGB_FUNCTIONS, DefaultColours[ColourClass::Functions]); // not yet
    d->close();
    EXPECT_EQ(run.editor.syntax().vocab().RGB_FUNCTIONS, 0x123456u);
    EXPECT_EQ(ParseConfig(Cfg()).Colors[2], 0x123456);

    Config* again = run.Show();
    Click(again->DefaultColors);
    again->close();
    // The record holds its colours in another type than the editor, so the defaults are converted
    // before the comparison.
    EXPECT_EQ(ParseConfig(Cfg()).Colors, RecordColours(DefaultColours));
    EXPECT_EQ(run.editor.syntax().vocab().Colours(), DefaultColours);
}

TEST_F(ConfigTest, ImportAddsTheModulesFunctionsOnceAndSaysWhyWhenItCannot) {
    WriteBytes(folder / "Functions.lst", "print(mine)\r\n");
    ProgramRun run(folder, dialogs, association);
    Config* d = run.Show();
    // The first import gets a folder with modules and the second the test's own folder, which
    // holds no *.em file.
    dialogs.folders = {std::string(QM_TEST_DATA_DIR) + "/modules", folder.path().string()};
    Click(d->ImportModules);
    // The six entries include print(mine), which was there before; the import leaves the user's
    // own entry as it is.
    EXPECT_EQ(d->ListFunctions->count(), 6);
    EXPECT_EQ(d->LabelPos->text(), "-1:6");
    EXPECT_TRUE(Entries(d->ListFunctions).contains("print(mine)"));
    Click(d->ImportModules);
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"No module files (*.em) in " + folder.path().string()});
    // A failed import must not empty or change the list it was meant to extend.
    EXPECT_EQ(d->ListFunctions->count(), 6);
}

} // namespace
} // namespace qm
