// Unsaved work kept in recovery copies by the whole window: a pause after typing writes them, a save removes
// them, SIGTERM writes them at once and ends without a question, and the next start offers what was left.
#include "mainwindow/qt/RecoveryWatch.h"

#include "../../documents/DocumentFakes.h"
#include "../../platform/TempDir.h"
#include "../ScriptedPrompts.h"
#include "../ScriptedRecoveryPrompts.h"
#include "documents/FileManagment.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/RecoveryCopies.h"
#include "mainwindow/qt/FormMain.h"

#include "platform/ProgramFiles.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace qm {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

class RecoveryTest : public ::testing::Test {
protected:
    std::unique_ptr<FormMain> Start() {
        auto form = std::make_unique<FormMain>(
            DocumentUi{&dialogs, &prompts, nullptr, dir / "Quillmark.ini", &recovery, Folder()});
        form->Load();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    std::string Folder() const { return dir / "recovery"; }
    // The copies in the folder, decoded.
    std::vector<LeftWork> Copies() const {
        std::vector<LeftWork> copies;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
            LeftWork work;
            if (RecoveryCopies::Decode(ReadBytes(entry.path().string()), work)) copies.push_back(work);
        }
        return copies;
    }
    void Type(const char* text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, QString::fromLatin1(text));
    }
    std::string Script(const std::string& text) {
        const std::string path = dir / "a.src";
        WriteBytes(path, text);
        return path;
    }

    TempDir dir;
    test::ScriptedDialogs dialogs;
    test::ScriptedPrompts prompts;
    test::ScriptedRecoveryPrompts recovery;
};

TEST_F(RecoveryTest, APauseAfterTypingWritesACopyAndASaveRemovesIt) {
    const std::string path = Script("x := 1;\n");
    auto form = Start();
    form->Documents().OpenPath(path, "");
    form->EditorWidget()->RTB().setFocus();
    Type("zz");
    EXPECT_TRUE(Copies().empty()); // not at every key
    QTRY_COMPARE_WITH_TIMEOUT(Copies().size(), std::size_t(1), 3 * RecoveryWatch::Delay);
    EXPECT_EQ(Copies()[0].path, path);
    EXPECT_NE(Copies()[0].text.find("zz"), std::string::npos) << Copies()[0].text;
    form->Documents().FileSave();
    EXPECT_TRUE(Copies().empty());
    // Closed without saving: gone as well; nothing is left by a run that ended normally.
    Type("yy");
    form->Recovery().KeepNow();
    EXPECT_EQ(Copies().size(), 1u);
    prompts.answers.push_back(DocumentPrompts::Answer::Discard);
    form->Documents().FileDelete();
    EXPECT_TRUE(Copies().empty());
}

// SIGTERM (a shut-down, a kill) and SIGHUP (the terminal gone) write every
// copy at once, without waiting for the pause, and end the program without a
// question; the copies stay for the next start.
TEST_F(RecoveryTest, SigtermWritesEveryCopyAtOnceAndEndsWithoutAsking) {
    const std::string path = Script("x := 1;\n");
    auto form = Start();
    form->Documents().OpenPath(path, "");
    form->EditorWidget()->RTB().setFocus();
    Type("mid-edit");
    form->Documents().OpenPath("", "new.src");
    form->EditorWidget()->RTB().setFocus();
    Type("never saved");
    ASSERT_TRUE(Copies().empty());
    form->Recovery().Timer().stop();
    bool ended = false;
    form->Recovery().Terminated = [&] { ended = true; };
    std::vector<std::string> reports;
    form->Recovery().Report = [&](const std::string& text) { reports.push_back(text); };
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        ended = false;
        std::filesystem::remove_all(Folder());
        std::raise(sig);
        QTRY_VERIFY_WITH_TIMEOUT(ended, 5000);
        ASSERT_EQ(Copies().size(), 2u) << (reports.empty() ? "" : reports.back());
        EXPECT_TRUE(prompts.asked.empty());
    }
    form.reset();
    EXPECT_EQ(Copies().size(), 2u);
}

// What a run that was killed left is offered at the next start: restored, it
// is the unsaved edit of its file (undo goes back to the file's text), and the
// old copy gives way to the new run's own.
TEST_F(RecoveryTest, TheNextStartOffersWhatAKilledRunLeft) {
    const std::string path = Script("on disk\n");
    {
        RecoveryCopies killed(Folder(), 99999999);
        ASSERT_EQ(killed.Keep({{1, path, "a.src", [] { return std::string("on disk\r\nrecovered"); }},
                               {2, "", "Unnamed0.src", [] { return std::string("draft"); }}}),
                  "");
    }
    recovery.answers = {RecoveryPrompts::Choice::Restore, RecoveryPrompts::Choice::Later};
    auto form = Start();
    QTRY_COMPARE_WITH_TIMEOUT(recovery.asked.size(), std::size_t(2), 5000);
    // The restored text is in this run's own copy before the old one goes.
    EXPECT_EQ(Copies().size(), 2u);
    EXPECT_EQ(recovery.asked[0], path);
    EXPECT_EQ(recovery.asked[1], "Unnamed0.src");
    ASSERT_EQ(form->Store().max(), 1);
    EXPECT_EQ(form->Store().LoadPathFile(1), path);
    EXPECT_TRUE(form->Store().Changed(1));
    EXPECT_EQ(form->EditorWidget()->RTB().Text(), "on disk\r\nrecovered");
    EXPECT_EQ(ReadBytes(path), "on disk\n");
    form->EditorWidget()->RTB().Undo();
    EXPECT_EQ(form->EditorWidget()->RTB().Text(), "on disk\r\n");
    // Back at the file's text nothing is unsaved, and no copy is kept.
    EXPECT_FALSE(form->Store().Changed(1));
    EXPECT_EQ(Copies().size(), 1u);
    form->EditorWidget()->RTB().Redo();
    // The draft waits (Later); the restored one is this run's copy again.
    QTRY_COMPARE_WITH_TIMEOUT(Copies().size(), std::size_t(2), 3 * RecoveryWatch::Delay);
    EXPECT_EQ(RecoveryCopies(Folder()).Left().size(), 1u);
    form.reset();
    recovery.answers = {RecoveryPrompts::Choice::Discard};
    auto again = Start();
    QTRY_COMPARE_WITH_TIMEOUT(recovery.asked.size(), std::size_t(3), 5000);
    EXPECT_EQ(recovery.asked[2], "Unnamed0.src");
    EXPECT_TRUE(Copies().empty());
}

} // namespace
} // namespace qm
