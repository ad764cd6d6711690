// Start-up and shut-down with the settings, the catalogue and the configuration dialog.
#include "mainwindow/qt/FormMain.h"

#include "mainwindow/qt/StatusBar.h"

#include "../../platform/TempDir.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "settings/ConfigRecord.h"
#include "settings/qt/SettingsSession.h"

#include "documents/qt/FileBrowserWidget.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace qm {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Takes the place of the desktop's file association, so start-up can register the file types
// without touching the machine the tests run on.
class NoAssociation : public platform::FileAssociation {
public:
    // Registering and unregistering share this one count, so a test that expects 1 also shows that
    // the opposite call did not come with it.
    int calls = 0;

protected:
    void Register(const std::string&, const std::string&, const std::string&) override { ++calls; }
    void Unregister(const std::string&, const std::string&) override { ++calls; }
};

class FormMainSettings : public ::testing::Test {
protected:
    // The settings folder is handed over before any test calls Load, because Load reads both files
    // from it. The scripts folder must exist too, since the panel is sent there.
    void SetUp() override {
        form.UseSettings(SettingsUi{folder.path().string(), nullptr, &association, nullptr});
        std::filesystem::create_directories(folder / "scripts");
    }
    // Members are destroyed in reverse order: the window goes first, while the association it was
    // given a pointer to and the folder still exist.
    test::TempDir folder;
    NoAssociation association;
    FormMain form;
};

TEST_F(FormMainSettings, StartUpHandsTheCatalogueToTheEditorAndSwitchesOnWhatWasSaved) {
    WriteBytes(folder / "Functions.lst",
               "CreateItemAtLocation(x,y,z,objtype,amount := 1)\r\nPrint(anything)\r\n");
    ConfigRecord saved;
    saved.LastDir = FixedField(folder / "scripts");
    // The first two options switch on the two completion popups checked below.
    saved.Options = {1, 1, 1, 0};
    saved.Colors[2] = 0x010203;
    WriteBytes(folder / "Config.cfg", SerializeConfig(saved));
    form.Load();
    const Vocabulary& vocab = form.EditorWidget()->syntax().vocab();
    // Each catalogue line is cut at its opening bracket: "Print(anything)" becomes "Print", and
    // the default value in the first line does no harm.
    EXPECT_EQ(vocab.FunctionList, (std::vector<std::string>{"CreateItemAtLocation", "Print"}));
    EXPECT_TRUE(vocab.AutoCompleteOn());
    EXPECT_TRUE(vocab.ShowFuncOn());
    EXPECT_EQ(association.calls, 1); // written again at every start-up
    // The saved colours colour the first script: they do not wait for the dialog's first closing.
    EXPECT_EQ(vocab.RGB_FUNCTIONS, Colour(0x010203));
    EXPECT_EQ(form.FilePanel()->Browser().GetDir(), folder / "scripts");
    // Load creates the configuration dialog but leaves it hidden, so later tests can fetch it
    // without opening it first.
    EXPECT_TRUE(form.Settings().DialogExists());
    EXPECT_FALSE(form.Settings().Dialog()->isVisible());
}

TEST_F(FormMainSettings, OptionsConfigurationShowsTheDialogWithoutBlockingTheWindow) {
    form.Load();
    form.show();
    form.mnuOptionsConfiguration->trigger();
    Config* dialog = form.Settings().Dialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    // The dialog opens on the same page that Add Function uses.
    EXPECT_EQ(dialog->SSTab->currentIndex(), 3);
    EXPECT_FALSE(form.windowIcon().isNull());
}

TEST_F(FormMainSettings, AddFunctionTakesASelectionOfFourCharactersOrMore) {
    WriteBytes(folder / "x.src", "Print x;");
    // The file must be named before Load, which opens it and so gives the box a text to select
    // from.
    form.SetCommandLine(folder / "x.src");
    form.Load();
    QtScriptView& box = form.EditorWidget()->RTB();
    box.SetSelStart(0);
    // "Pri" has three characters and is refused: the dialog stays hidden. The five of "Print"
    // below are accepted and arrive in the name field.
    box.SetSelLength(3);
    form.mnuTextBoxMenuAddFunction->trigger();
    EXPECT_FALSE(form.Settings().Dialog()->isVisible());
    box.SetSelLength(5);
    form.mnuTextBoxMenuAddFunction->trigger();
    Config* dialog = form.Settings().Dialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->SSTab->currentIndex(), 3);
    EXPECT_EQ(dialog->FunctionName->text(), "Print");
}

TEST_F(FormMainSettings, ShutDownStoresTheFolderAndSavesBothFiles) {
    // The names are out of order with a blank line between them, so the rewritten file shows both
    // the sorting and the dropping of the blank line.
    WriteBytes(folder / "Functions.lst", "b(\r\n\r\na(\r\n");
    form.Load();
    form.show();
    form.FilePanel()->Browser().SetDir(folder / "scripts");
    form.close();
    const ConfigRecord r = ParseConfig(ReadBytes(folder / "Config.cfg"));
    // The stored folder is compared without the spaces around it.
    EXPECT_EQ(TrimSpaces(r.LastDir), folder / "scripts");
    EXPECT_EQ(ReadBytes(folder / "Functions.lst"), "a(\r\nb(\r\n"); // rewritten sorted
    EXPECT_FALSE(form.Settings().DialogExists());
}

} // namespace
} // namespace qm

namespace qm {
namespace {

TEST_F(FormMainSettings, ASettingsFileThatCannotBeReadOrWrittenIsSaidOnceInTheFirstPanel) {
    // A folder in the file's place: no user, root included, may read or replace it.
    std::filesystem::create_directories(folder / "Config.cfg");
    // The panel is fetched before Load so that the message start-up leaves there can be read
    // straight afterwards.
    QLabel* panel = form.StatusPanels()->Panel(1);
    form.Load();
    EXPECT_NE(panel->text().toStdString().find(folder / "Config.cfg"), std::string::npos)
        << panel->text().toStdString();
    EXPECT_NE(panel->text().toStdString().find("folder"), std::string::npos) << panel->text().toStdString();

    // Emptied so that the next text can only come from the failed save, not from the failed read
    // at start-up. Each of the two failures gets its own message.
    panel->clear();
    Config* dialog = form.Settings().Dialog();
    dialog->SetSeeColor(0, 0x123456); // the user's change, which cannot be kept
    dialog->close();
    const std::string said = panel->text().toStdString();
    EXPECT_NE(said.find(folder / "Config.cfg"), std::string::npos) << said;
    // The same failure at shut-down is not said again over what the user reads by then.
    panel->setText(QStringLiteral("/some/script.src"));
    // Saves directly, as a further attempt that fails in the same way. Any repeated message would
    // overwrite the script path just put in the panel.
    form.Settings().Settings().SaveConfig();
    EXPECT_EQ(panel->text(), QStringLiteral("/some/script.src"));
}

} // namespace
} // namespace qm
