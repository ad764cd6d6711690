// The file panel as the user meets it: its three lists at their design places, icons, double-click, a pick
// that cannot be read, and a folder that changes on disk.
#include "documents/qt/FileBrowserWidget.h"

#include "../../platform/TempDir.h"
#include "../../qt/WidgetTestSupport.h"
#include "../FolderFakes.h"
#include "base/Twips.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace qm {
namespace {

// Drives the file panel as a user would and reads its drive box, folder tree and file list back.
// Tests of disk behaviour work on a real temporary folder, while those about drives hand the panel
// a FakeFolders, so that a drive can fail or vanish on demand. A test moves the panel with SetDir
// or a mouse click and collects what OnFileDClick and OnProblem report in local variables. Tests
// that click or scroll show the panel first and wait for its window, as positions come from
// laid-out rows. Changes on disk arrive later, so those tests poll with WaitFor.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

// Rows come in the order shown, so a comparison with an expected list checks the sorting as well
// as the filter.
QStringList Names(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// A folder is read on a worker thread: up to 3 s.
bool WaitFor(const std::function<bool()>& done) {
    return test::WaitFor(done, std::chrono::seconds(3));
}

// visualRect gives viewport coordinates, so the events go to the viewport and not to the view
// itself. The row must be laid out and in sight, or its centre is no place a mouse could hit.
void DoubleClick(QAbstractItemView* view, const QModelIndex& index) {
    const QPoint at = view->visualRect(index).center();
    // A double click is a press, a release, then the double press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

TEST(FileBrowserWidget, ListsAtTheirDesignPlaces) {
    FileBrowserWidget panel;
    // At 96 dots per inch a pixel is 15 twips, and the sizes below divide evenly, so no rounding
    // is involved: 2415 twips are 161 pixels and 120 are 8.
    auto px = [](int twips) { return TwipsToPixels(twips, 96.0); };
    EXPECT_EQ(panel.size(), QSize(px(2415), px(9375)));
    EXPECT_EQ(panel.DriverSearch()->geometry(), QRect(px(120), px(240), px(2175), px(315)));
    EXPECT_EQ(panel.DirSearch()->geometry(), QRect(px(120), px(600), px(2175), px(3690)));
    EXPECT_EQ(panel.ListView()->geometry(), QRect(px(120), px(4320), px(2175), px(4935)));
    // It starts on the first drive: the root on Linux.
    EXPECT_EQ(panel.DriverSearch()->currentText().toStdString(), panel.Browser().Drives().front());
}

TEST(FileBrowserWidget, ShowsTheFolderScriptsWithTheirIconsAndOpensOnDoubleClick) {
    test::TempDir dir;
    for (const char* name : {"a.src", "b.inc", "c.txt", "X.SRC"})
        test::WriteBytes(dir / name, "");
    std::filesystem::create_directory(dir.path() / "sub");

    FileBrowserWidget panel;
    panel.resize(panel.sizeHint());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.Browser().SetDir(dir.path().string());

    QListWidget* list = panel.ListView();
    // c.txt is filtered out and the ending is matched in either case. X.SRC comes last because
    // sorting ignores case too; by byte value it would come before a.src.
    ASSERT_EQ(Names(list), (QStringList{"a.src", "b.inc", "X.SRC"}));
    const QImage source = Picture(FileBrowserWidget::Image(FileBrowser::SourceImage));
    const QImage other = Picture(FileBrowserWidget::Image(FileBrowser::OtherImage));
    ASSERT_FALSE(source.isNull());
    // If both kinds had one picture, the three icon checks below would pass whatever the rows
    // showed.
    EXPECT_NE(source, other);
    EXPECT_EQ(Picture(list->item(0)->icon()), source);
    EXPECT_EQ(Picture(list->item(1)->icon()), other);
    EXPECT_EQ(Picture(list->item(2)->icon()), source);

    // The folder tree ends in the folder itself, its sub-folder below it.
    QTreeWidgetItem* current = panel.DirSearch()->currentItem();
    ASSERT_NE(current, nullptr);
    // The item keeps its full path under UserRole, while its text can be just the folder's own
    // name, as with sub below.
    EXPECT_EQ(current->data(0, Qt::UserRole).toString().toStdString(), dir.path().string());
    ASSERT_EQ(current->childCount(), 1);
    EXPECT_EQ(current->child(0)->text(0), QStringLiteral("sub"));

    std::vector<std::pair<std::string, std::string>> opened;
    auto c = panel.OnFileDClick.Connect(
        [&](std::string& path, std::string& name) { opened.emplace_back(path, name); });
    DoubleClick(list, list->model()->index(1, 0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, dir / "b.inc");
    EXPECT_EQ(opened[0].second, "b.inc");

    // Double-clicking a folder line moves there.
    DoubleClick(panel.DirSearch(), panel.DirSearch()->indexFromItem(current->child(0)));
    EXPECT_EQ(panel.Browser().GetDir(), dir / "sub");
    // sub is empty, so rows left over from the parent folder would show here.
    EXPECT_EQ(list->count(), 0);
}

TEST(FileBrowserWidget, AFileCreatedInTheShownFolderAppears) {
    test::TempDir dir;
    test::WriteBytes(dir / "a.src", "");
    FileBrowserWidget panel;
    panel.Browser().SetDir(dir.path().string());
    // No waiting here: SetDir must have filled the list when it returns. Only the later changes on
    // disk are waited for.
    ASSERT_EQ(Names(panel.ListView()), QStringList{"a.src"});
    panel.ListView()->setCurrentRow(0);

    test::WriteBytes(dir / "new.INC", "");
    test::WriteBytes(dir / "note.txt", "");
    EXPECT_TRUE(WaitFor([&] {
        return Names(panel.ListView()) == QStringList{"a.src", "new.INC"};
    })) << Names(panel.ListView()).join(' ').toStdString();
    // The user's pick survives the refresh.
    ASSERT_NE(panel.ListView()->currentItem(), nullptr);
    EXPECT_EQ(panel.ListView()->currentItem()->text(), QStringLiteral("a.src"));

    std::filesystem::remove(dir / "a.src");
    EXPECT_TRUE(WaitFor([&] { return Names(panel.ListView()) == QStringList{"new.INC"}; }))
        << Names(panel.ListView()).join(' ').toStdString();
}

TEST(FileBrowserWidget, AChangeOnDiskKeepsWhereTheUserScrolledBothLists) {
    // A busy folder (/tmp) changes all the time: the lists must not jump back to the top.
    test::TempDir dir;
    // Forty of each overflow both lists, so both get a scroll range. Counting from 100 to 139
    // keeps the numbers at three digits, so text order is number order.
    for (int i = 0; i < 40; ++i) {
        std::filesystem::create_directory(dir.path() / ("sub" + std::to_string(100 + i)));
        test::WriteBytes(dir / ("f" + std::to_string(100 + i) + ".src"), "");
    }
    FileBrowserWidget panel;
    panel.resize(panel.sizeHint());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.Browser().SetDir(dir.path().string());
    QScrollBar* folders = panel.DirSearch()->verticalScrollBar();
    QScrollBar* files = panel.ListView()->verticalScrollBar();
    // The file list lays its items out lazily.
    ASSERT_TRUE(WaitFor([&] { return folders->maximum() > 0 && files->maximum() > 0; }));
    folders->setValue(folders->maximum() / 2);
    files->setValue(files->maximum() / 2);
    const int foldersAt = folders->value();
    const int filesAt = files->value();

    // zz.src sorts behind f139.src, so the new row comes below the view and both scroll values
    // should stay exactly as they are.
    test::WriteBytes(dir / "zz.src", "");
    EXPECT_TRUE(WaitFor([&] { return panel.ListView()->count() == 41; })) << panel.ListView()->count();
    // Runs events still queued after the refill, so that a late layout or scroll reset happens
    // before the values are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(folders->value(), foldersAt);
    EXPECT_EQ(files->value(), filesAt);

    // Moving to another folder still starts its file list afresh.
    for (int i = 0; i < 40; ++i)
        test::WriteBytes((dir.path() / "sub139" / ("g" + std::to_string(100 + i) + ".src")).string(), "");
    // sub139 is the last folder made above and now holds 40 files. That list is long enough to
    // scroll, so 0 is not merely the only value possible.
    panel.Browser().SetDir(dir / "sub139");
    QCoreApplication::processEvents();
    EXPECT_EQ(files->value(), 0);
}

TEST(FileBrowserWidget, AnUnreadableDriveKeepsThePanelWhereItWasAndSaysWhy) {
    // With a backslash as separator the fake takes a path's first two characters as its drive and
    // adds a backslash for the root. d: gets no entry in tree, so listing its root throws a
    // FileError.
    auto folders = std::make_unique<test::FakeFolders>('\\', std::vector<std::string>{"c:", "d:"});
    folders->tree["c:\\"] = {{"a.src", false}};
    // Taken before the pointer is handed over. Moving a unique_ptr leaves the object where it is,
    // so the reference holds as long as the panel keeps the fake.
    test::FakeFolders& fake = *folders;
    FileBrowserWidget panel(std::move(folders));
    std::vector<std::string> problems;
    auto c = panel.OnProblem.Connect([&](std::string& why) { problems.push_back(why); });

    // d: has no medium: the user picks it from the drive list.
    EXPECT_EQ(fake.lists, 1);
    QComboBox* drives = panel.DriverSearch();
    drives->setCurrentIndex(1);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the test sends it.
    emit drives->activated(1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("d:\\"), std::string::npos) << problems[0];
    EXPECT_EQ(panel.Browser().GetDir(), "c:\\");
    // The box already stood on d:, so the panel has to set it back after the failed read.
    EXPECT_EQ(drives->currentText(), QStringLiteral("c:"));
    EXPECT_EQ(Names(panel.ListView()), QStringList{"a.src"});
}

TEST(FileBrowserWidget, NamesThatAreNotUtf8OpenAndMoveUnderTheirOwnBytes) {
    test::TempDir dir;
    // Neither name is UTF-8: 0xe9 would start a three-byte sequence, but a plain letter follows
    // it.
    const std::string file = "\xe9t\xe9.src", folder = "d\xe9j\xe0";
    test::WriteBytes(dir / file, "program x()\r\nendprogram\r\n");
    std::filesystem::create_directory(dir / folder);
    FileBrowserWidget panel;
    panel.resize(panel.sizeHint());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.Browser().SetDir(dir.path().string());
    QListWidget* list = panel.ListView();
    ASSERT_EQ(list->count(), 1);
    // Shown as Windows-1252 would show the bytes, never as replacement marks.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("\u00e9t\u00e9.src"));

    std::vector<std::pair<std::string, std::string>> opened;
    auto c = panel.OnFileDClick.Connect(
        [&](std::string& path, std::string& name) { opened.emplace_back(path, name); });
    DoubleClick(list, list->model()->index(0, 0));
    ASSERT_EQ(opened.size(), 1u);
    // Compared byte for byte. The shown text turned back into UTF-8 would have 0xc3 0xa9 for each
    // 0xe9, which names another file.
    EXPECT_EQ(opened[0].first, dir / file);
    EXPECT_EQ(opened[0].second, file);

    std::vector<std::string> problems;
    auto p = panel.OnProblem.Connect([&](std::string& why) { problems.push_back(why); });
    QTreeWidgetItem* sub = panel.DirSearch()->currentItem()->child(0);
    ASSERT_NE(sub, nullptr);
    DoubleClick(panel.DirSearch(), panel.DirSearch()->indexFromItem(sub));
    // front() is reached only when the check fails, and then the vector has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(panel.Browser().GetDir(), dir / folder);
}

TEST(FileBrowserWidget, LongNamesHaveTheirToolTipAndTheListsWidenWithThePanel) {
    test::TempDir dir;
    const std::string name = "a_name_far_longer_than_the_panel_is_wide_" + std::string(40, 'x') + ".src";
    test::WriteBytes(dir / name, "");
    FileBrowserWidget panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.Browser().SetDir(dir.path().string());
    ASSERT_EQ(panel.ListView()->count(), 1);
    EXPECT_EQ(panel.ListView()->item(0)->toolTip().toStdString(), name);
    EXPECT_EQ(panel.DirSearch()->currentItem()->toolTip(0).toStdString(), dir.path().string());
    const int before = panel.ListView()->width();
    panel.resize(panel.width() + 150, panel.height());
    EXPECT_EQ(panel.ListView()->width(), before + 150);
    EXPECT_EQ(panel.DirSearch()->width(), before + 150);
    EXPECT_EQ(panel.DriverSearch()->width(), before + 150);
}

TEST(FileBrowserWidget, AShownFolderDeletedOnDiskMovesThePanelToItsNearestParent) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "a/b/c");
    test::WriteBytes(dir / "top.src", "");
    FileBrowserWidget panel;
    panel.Browser().SetDir(dir / "a/b/c");
    // Takes a, b and c away together, so the parents a/b and a are gone as well and the nearest
    // folder left is the temporary one.
    std::filesystem::remove_all(dir / "a");
    EXPECT_TRUE(WaitFor([&] { return panel.Browser().GetDir() == dir.path().string(); }))
        << panel.Browser().GetDir();
    EXPECT_EQ(Names(panel.ListView()), QStringList{"top.src"});
}

TEST(FileBrowserWidget, AnUnmountedDriveLeavesTheDriveList) {
    auto folders = std::make_unique<test::FakeFolders>('/', std::vector<std::string>{"/", "/media/usb"});
    folders->tree["/"] = {{"a.src", false}};
    folders->tree["/media/usb"] = {};
    test::FakeFolders& fake = *folders;
    FileBrowserWidget panel(std::move(folders));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QComboBox* drives = panel.DriverSearch();
    ASSERT_EQ(drives->count(), 2);
    // Only the fake changes here, and nothing tells the panel. It has to ask for the drives again
    // when the list is opened.
    fake.SetDrives({"/"});
    drives->showPopup();
    EXPECT_EQ(drives->count(), 1);
    EXPECT_EQ(drives->itemText(0), QStringLiteral("/"));
    drives->hidePopup();
}

TEST(FileBrowserWidget, DoubleClickWithNothingSelectedOpensNothing) {
    auto folders = std::make_unique<test::FakeFolders>('/', std::vector<std::string>{"/"});
    folders->tree["/"] = {{"a.src", false}};
    FileBrowserWidget panel(std::move(folders));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    int opened = 0;
    auto c = panel.OnFileDClick.Connect([&](std::string&, std::string&) { ++opened; });
    QListWidget* list = panel.ListView();
    // Below the only entry: a double click on empty space.
    const QPoint below = list->visualRect(list->model()->index(0, 0)).bottomLeft() + QPoint(5, 40);
    // The point is 40 pixels under the row, where no item lies, so the click has no file to open.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(opened, 0);
}

} // namespace
} // namespace qm
