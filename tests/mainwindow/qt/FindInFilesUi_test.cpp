// Search > Find in Files... as a user meets it: the dialog, the results streamed into the Output: panel as
// links, an open document's unsaved text, stopping with Escape, and a second search replacing the first.
#include "mainwindow/qt/FindInFilesControls.h"

#include "../../documents/DocumentFakes.h"
#include "../../platform/TempDir.h"
#include "documents/FileBrowser.h"
#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "documents/qt/FileBrowserWidget.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/FindInFilesDialog.h"
#include "mainwindow/qt/FindInFilesRun.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/StatusBar.h"
#include "tools/qt/ShellControlWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace qm {
namespace {

class FindInFilesUi : public ::testing::Test {
protected:
    FindInFilesUi() {
        std::filesystem::create_directories(dir.path() / "scripts" / "include");
        test::WriteBytes(dir / "scripts/start.src", "use uo;\r\nprint(CInt(\"1\"));\r\n");
        test::WriteBytes(dir / "scripts/include/util.inc", "function F()\n  return cint(2);\nendfunction\n");
        test::WriteBytes(dir / "scripts/include/data.bin.src", std::string("\0cint", 5));
        form = std::make_unique<FormMain>(DocumentUi{&dialogs, nullptr, nullptr, dir / "Quillmark.ini"});
        form->Load();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
    }
    QPlainTextEdit* Output() { return form->Build().ShellPanel()->OutPut(); }
    QStringList Lines() { return Output()->toPlainText().split(QLatin1Char('\n')); }
    QString Panel1() { return form->StatusPanels()->Panel(1)->text(); }
    QString Root() { return QString::fromStdString(dir / "scripts"); }
    // Runs the search the dialog holds with Find and waits for its last line.
    void Find(FindInFilesDialog* d) {
        QSignalSpy finished(&form->FindInFiles().Run(), &FindInFilesRun::Finished);
        QTest::mouseClick(d->FindButton, Qt::LeftButton);
        ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
    }
    FindInFilesDialog* Open() {
        form->mnuSearchFindInFiles->trigger();
        FindInFilesDialog* d = form->FindInFiles().Dialog();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        return d;
    }

    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<FormMain> form;
};

TEST_F(FindInFilesUi, StreamsLinksIntoTheOutputPanelWithASummary) {
    // Without a compiler's configuration it starts at the file panel's folder, and needs no document.
    form->FilePanel()->Browser().SetDir(dir / "scripts");
    EXPECT_TRUE(form->mnuSearchFindInFiles->isEnabled());
    FindInFilesDialog* d = Open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Find in Files"));
    EXPECT_EQ(d->Folder->text(), Root());
    EXPECT_EQ(d->Patterns->text(), QStringLiteral("*.src;*.inc;*.em;*.cfg"));
    EXPECT_TRUE(d->Subfolders->isChecked());
    EXPECT_TRUE(d->MatchCase->isChecked());
    d->MatchCase->setChecked(false);
    d->SearchText->setEditText(QStringLiteral("cint"));
    Find(d);
    EXPECT_FALSE(d->isVisible());
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 5) << Output()->toPlainText().toStdString();
    EXPECT_EQ(lines[1], Root() + QStringLiteral("/start.src:2:7: print(CInt(\"1\"));"));
    EXPECT_EQ(lines[2], Root() + QStringLiteral("/include/util.inc:2:10:   return cint(2);"));
    EXPECT_EQ(lines[3], QStringLiteral("1 binary file skipped"));
    EXPECT_EQ(lines[4], QStringLiteral("2 matches in 2 files (2 files searched)"));
    EXPECT_EQ(Panel1(), lines[4]);

    // A hit is a link to its place, as a compiler message is.
    QTextCursor at(Output()->document()->findBlockByNumber(2));
    at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
    QTest::mouseClick(Output()->viewport(), Qt::LeftButton, {}, Output()->cursorRect(at).center());
    const std::int32_t shown = form->TabStripWidget()->Model().GetTab();
    ASSERT_GE(shown, 1);
    EXPECT_EQ(form->Store().LoadPathFile(shown), dir / "scripts/include/util.inc");
    EXPECT_EQ(form->EditorWidget()->RTB().SelStart(), 14 + 9);
}

TEST_F(FindInFilesUi, AnOpenDocumentIsSearchedInItsUnsavedText) {
    form->Documents().OpenPath(dir / "scripts/start.src", "");
    POLSyntax& editor = form->EditorWidget()->syntax();
    editor.SetText("CInt(a);\r\nCInt(b);");
    editor.SetPosition(1); // in CInt: the search text the dialog opens with
    FindInFilesDialog* d = Open();
    EXPECT_EQ(d->SearchText->currentText(), QStringLiteral("CInt"));
    d->Folder->setText(Root());
    Find(d);
    const QStringList lines = Lines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], Root() + QStringLiteral("/start.src:1:1: CInt(a);"));
    EXPECT_EQ(lines[2], Root() + QStringLiteral("/start.src:2:1: CInt(b);"));
    EXPECT_EQ(lines.back(), QStringLiteral("2 matches in 1 file (2 files searched)"));
}

// The lines go in a few at a time when there are many: each hit once, in order,
// however often the budget of a pass runs out.
TEST_F(FindInFilesUi, ManyHitsListedAPassAtATimeAreEachListedOnce) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "cint\n";
    test::WriteBytes(dir / "scripts/many.src", text);
    form->FindInFiles().Run().budgetMs = 0; // every pass ends at its first check
    FindInFilesDialog* d = Open();
    d->Folder->setText(Root());
    d->SearchText->setEditText(QStringLiteral("cint"));
    d->Patterns->setText(QStringLiteral("many.src"));
    Find(d);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 102) << Output()->toPlainText().toStdString();
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(lines[i], Root() + QStringLiteral("/many.src:%1:1: cint").arg(i));
    EXPECT_EQ(lines.back(), QStringLiteral("100 matches in 1 file (1 file searched)"));
}

TEST_F(FindInFilesUi, EscapeInThePanelStopsTheSearchAndASecondSearchReplacesTheFirst) {
    // Enough files that the search is still under way when the keys come.
    for (int i = 0; i < 3000; ++i)
        test::WriteBytes(dir / ("scripts/f" + std::to_string(i) + ".src"), "cint\n");
    FindInFilesDialog* d = Open();
    d->Folder->setText(Root());
    d->SearchText->setEditText(QStringLiteral("nothing"));
    QTest::mouseClick(d->FindButton, Qt::LeftButton);
    d = Open();
    d->SearchText->setEditText(QStringLiteral("cint"));
    QSignalSpy finished(&form->FindInFiles().Run(), &FindInFilesRun::Finished);
    QTest::mouseClick(d->FindButton, Qt::LeftButton);
    // The results have the keys.
    QApplication::setActiveWindow(form.get());
    ASSERT_EQ(QApplication::focusWidget(), Output());
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_Escape, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_Escape, QString(),
                        Qt::NoModifier);
    ASSERT_TRUE(finished.wait(5000));
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1); // the first search said nothing more
    const QStringList lines = Lines();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Searching for \"cint\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("The search was stopped.")));
    EXPECT_LT(lines.size(), 3000);
    EXPECT_FALSE(form->FindInFiles().Run().Running());
}

// Escape while the lines are still going in, the files all read: the listing
// stops there, and the summary counts what it shows.
TEST_F(FindInFilesUi, EscapeWhileTheLinesGoInStopsTheListingThere) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "cint\n";
    test::WriteBytes(dir / "scripts/many.src", text);
    form->FindInFiles().Run().budgetMs = 0; // 16 lines a pass
    FindInFilesDialog* d = Open();
    d->Folder->setText(Root());
    d->SearchText->setEditText(QStringLiteral("cint"));
    d->Patterns->setText(QStringLiteral("many.src"));
    QSignalSpy finished(&form->FindInFiles().Run(), &FindInFilesRun::Finished);
    QTest::mouseClick(d->FindButton, Qt::LeftButton);
    // The one file's hits come in one piece, so once a line shows the search has read it.
    QTRY_VERIFY(Lines().size() > 1);
    QApplication::setActiveWindow(form.get());
    ASSERT_EQ(QApplication::focusWidget(), Output());
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_Escape, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_Escape, QString(),
                        Qt::NoModifier);
    ASSERT_TRUE(finished.count() == 1 || finished.wait(5000));
    const QStringList lines = Lines();
    ASSERT_GE(lines.size(), 4);
    const qsizetype listed = lines.size() - 3; // the first line, the stop and the summary
    EXPECT_LT(listed, 1000);
    EXPECT_EQ(lines[lines.size() - 2].toStdString(), "The search was stopped.");
    EXPECT_EQ(lines.back().toStdString(), std::to_string(listed) + " matches in 1 file (1 file searched)");
    EXPECT_EQ(lines[listed].toStdString(),
              (Root() + QStringLiteral("/many.src:%1:1: cint").arg(listed)).toStdString());
    QTest::qWait(50);
    EXPECT_EQ(Lines(), lines);          // nothing more comes
    EXPECT_TRUE(Output()->isVisible()); // the first Escape stops; a second one would close the panel
}

// A compile that takes the panel over ends the listing: no line of the search
// comes after the compiler's.
TEST_F(FindInFilesUi, ACompileInThePanelEndsTheListing) {
    for (int i = 0; i < 3000; ++i)
        test::WriteBytes(dir / ("scripts/f" + std::to_string(i) + ".src"), "cint\n");
    FindInFilesDialog* d = Open();
    d->Folder->setText(Root());
    d->SearchText->setEditText(QStringLiteral("cint"));
    QSignalSpy finished(&form->FindInFiles().Run(), &FindInFilesRun::Finished);
    QTest::mouseClick(d->FindButton, Qt::LeftButton);
    // As a compile starts: the panel emptied, then its first line.
    Output()->clear();
    Output()->appendPlainText(QStringLiteral("Compiling: x.src"));
    EXPECT_FALSE(form->FindInFiles().Run().Running());
    EXPECT_FALSE(finished.wait(300));
    EXPECT_EQ(Output()->toPlainText(), QStringLiteral("Compiling: x.src"));
}

} // namespace
} // namespace qm
