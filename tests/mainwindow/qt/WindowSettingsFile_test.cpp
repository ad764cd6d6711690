// Quillmark.ini on the real disk as the window reads and writes it: only a regular file, saved safely.
#include "mainwindow/qt/FormMain.h"

#include "../../platform/TempDir.h"

#include <QAction>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qm {
namespace {

// Looks the action up by its object name among the window's descendants; findChild gives null when
// none has that name.
QAction* ColouringItem(FormMain& form) {
    return form.findChild<QAction*>(QStringLiteral("mnuOptionsCompilerColouring"));
}

TEST(QuillmarkIni, ANamedPipeInItsPlaceNeitherHoldsUpStartUpNorIsWrittenTo) {
    test::TempDir dir;
    const std::string ini = dir / "Quillmark.ini";
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    // Should the window wait on the pipe, a writer lets it go on, and the test fails.
    std::atomic<bool> done{false}, hadToRelease{false};
    // The loop waits up to 100 times 50 ms, about five seconds, and ends early once the window is
    // done. A healthy run therefore never gets to the part that opens the pipe.
    std::thread watchdog([&] {
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!done) {
            // A non-blocking open for writing fails on a pipe that nobody has open for reading. A
            // valid descriptor therefore proves that the window holds the reading end, and opening
            // the writing end is what lets a blocked open go on.
            const int fd = ::open(ini.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                hadToRelease = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    {
        // The window lives in its own block so that its destructor, too, runs while the watchdog
        // is still on guard.
        FormMain form(DocumentUi{nullptr, nullptr, nullptr, ini});
        QAction* item = ColouringItem(form);
        ASSERT_NE(item, nullptr);
        // Changes a setting, so the window has something to save while the pipe stands where the
        // file should be.
        item->setChecked(true);
    }
    done = true;
    watchdog.join();
    EXPECT_FALSE(hadToRelease) << "the window waited on a named pipe";
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link put in the pipe's place would not pass
    // for it.
    ASSERT_EQ(::lstat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
}

TEST(QuillmarkIni, RootSavingAUsersFileKeepsItsInodeItsSecondNameAndItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to save a file another user owns";
    test::TempDir dir;
    const std::string ini = dir / "Quillmark.ini", link = dir / "shared.ini";
    test::WriteBytes(ini, "[General]\nOther=kept\n");
    ASSERT_EQ(::chown(ini.c_str(), 65534, 65534), 0);
    // The second hard link makes the link count 2. A save that renamed a new file over the first
    // name would show a new inode and leave this name with the old text.
    ASSERT_EQ(::link(ini.c_str(), link.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(ini.c_str(), &before), 0);
    {
        FormMain form(DocumentUi{nullptr, nullptr, nullptr, ini});
        ColouringItem(form)->setChecked(true);
    }
    struct stat after {};
    ASSERT_EQ(::stat(ini.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    // Read through the second name: the new setting shows up here only if the shared inode itself
    // was written. The key the window did not set must survive as well.
    const std::string text = test::ReadBytes(link);
    EXPECT_NE(text.find("Colouring=compiler"), std::string::npos) << text;
    EXPECT_NE(text.find("Other=kept"), std::string::npos) << text;
}

} // namespace
} // namespace qm
