// The main window's completion from start-up on: the catalogue and the switches saved beside the program
// drive the editor's two popups.
#include "mainwindow/qt/FormMain.h"

#include "../../platform/TempDir.h"
#include "../../qt/WidgetTestSupport.h"
#include "completion/qt/EditorPopups.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "settings/ConfigRecord.h"
#include "settings/qt/SettingsSession.h"

#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>

namespace qm {
namespace {

using test::WaitFor;

// Drives a real main window by keyboard and checks its two completion popups against files written
// beforehand into a temporary program folder. StartedWindow writes the catalogue and the options,
// then loads and shows the form, so a test begins with an enabled editor. The tests type into the
// box, or into the popup's list once it is open, and read back visibility, entries and script
// text. The association handed to the window has empty overrides, so start-up touches no file
// types through it.
class NoAssociation : public platform::FileAssociation {
protected:
    void Register(const std::string&, const std::string&, const std::string&) override {}
    void Unregister(const std::string&, const std::string&) override {}
};

// The window started on a program folder holding a catalogue and settings with
// the two completion options as given, a document shown and the box focused.
struct StartedWindow {
    test::TempDir folder;
    NoAssociation association;
    // Declared last so that it is destroyed first, while the folder and the association it was
    // given still exist.
    FormMain form;

    explicit StartedWindow(std::array<std::int16_t, 2> options) {
        form.UseSettings(SettingsUi{folder.path().string(), nullptr, &association, nullptr});
        test::WriteBytes(folder / "Functions.lst",
                         "CreateNpcFromTemplate(template,x,y,z)\r\nCreateItemAtLocation(x,y,z,objtype)\r\n"
                         "Print(anything)\r\n");
        ConfigRecord saved;
        saved.Options = {options[0], options[1], 0, 0};
        test::WriteBytes(folder / "Config.cfg", SerializeConfig(saved));
        form.Load();
        form.show();
        form.activateWindow();
        // As File > New leaves it: the editor on, an empty script.
        form.EditorWidget()->syntax().SetEnabled(true);
        form.EditorWidget()->RTB().setFocus();
    }
    QtScriptView& Box() { return form.EditorWidget()->RTB(); }
};

TEST(FormMainCompletion, TheSavedCatalogueAndSwitchesDriveBothPopups) {
    StartedWindow w({1, 1});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
    ASSERT_TRUE(WaitFor([&] { return w.Box().hasFocus(); }));
    QTest::keyClicks(&w.Box(), "x := Cre");
    AutoCompleteWidget& popup = w.form.Popups().AutoComplete();
    ASSERT_TRUE(popup.isVisible());
    ASSERT_EQ(popup.List().count(), 2);
    EXPECT_EQ(popup.List().Text(0), "CreateItemAtLocation");
    EXPECT_EQ(popup.List().Text(1), "CreateNpcFromTemplate");
    QTest::keyClick(&w.Box(), Qt::Key_Down);
    QTest::keyClick(&popup.List(), Qt::Key_Return);
    EXPECT_EQ(w.Box().Text(), "x := CreateItemAtLocation");

    QTest::keyClick(&w.Box(), '(');
    CompleteFunctionWidget& tip = w.form.Popups().CompleteFunction();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.ViewFunction().text(), "CreateItemAtLocation(x,y,z,objtype);");
}

TEST(FormMainCompletion, OptionsSavedOffLeaveBothPopupsHidden) {
    StartedWindow w({0, 0});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
    ASSERT_TRUE(WaitFor([&] { return w.Box().hasFocus(); }));
    QTest::keyClicks(&w.Box(), "x := Cre");
    EXPECT_FALSE(w.form.Popups().AutoComplete().isVisible());
    // Completes the same call that opens the tip in the test above, so only the saved switches
    // differ.
    QTest::keyClicks(&w.Box(), "ateItemAtLocation(");
    EXPECT_FALSE(w.form.Popups().CompleteFunction().isVisible());
}

} // namespace
} // namespace qm
