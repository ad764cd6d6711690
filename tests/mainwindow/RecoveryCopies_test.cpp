// Recovery copies on the real disk: one a document, rewritten only when its text moved, gone once saved or
// closed, and what a run that is over left found by the next.
#include "mainwindow/RecoveryCopies.h"

#include "../platform/TempDir.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace qm {
namespace {

using test::AllByteValues;
using test::TempDir;

// A process id no system hands out.
constexpr std::uint64_t GonePid = 99999999;

std::vector<UnsavedWork>
Work(std::vector<std::tuple<std::uint64_t, std::string, std::string, std::string>> docs,
     int* asked = nullptr) {
    std::vector<UnsavedWork> work;
    for (auto& [id, path, name, text] : docs)
        work.push_back({id, path, name, [text = text, asked] {
                            if (asked) ++*asked;
                            return text;
                        }});
    return work;
}

TEST(RecoveryCopies, ARunThatIsOverLeavesItsCopiesForTheNext) {
    TempDir dir;
    const std::string folder = dir / "recovery";
    {
        RecoveryCopies killed(folder, GonePid);
        const std::string odd = "line\r\nname with\nbreak " + AllByteValues();
        ASSERT_EQ(killed.Keep(Work({{1, "/s/a.src", "a.src", "typed\r\n"}, {2, "", "Unnamed0.src", odd}})),
                  "");
        // The process is killed here: nothing removes its copies.
    }
    RecoveryCopies next(folder);
    const std::vector<LeftWork> left = next.Left();
    ASSERT_EQ(left.size(), 2u);
    const LeftWork* a = left[0].path.empty() ? &left[1] : &left[0];
    const LeftWork* unnamed = left[0].path.empty() ? &left[0] : &left[1];
    EXPECT_EQ(a->path, "/s/a.src");
    EXPECT_EQ(a->name, "a.src");
    EXPECT_EQ(a->text, "typed\r\n");
    EXPECT_EQ(unnamed->name, "Unnamed0.src");
    EXPECT_EQ(unnamed->text, "line\r\nname with\nbreak " + AllByteValues());
    EXPECT_GT(a->time, 0);
    EXPECT_LE(left[0].time, left[1].time);
    EXPECT_EQ(next.Discard(*a), "");
    EXPECT_EQ(next.Left().size(), 1u);
}

TEST(RecoveryCopies, ARunningCopyKeepsItsOwnAndOnlyRewritesWhatMoved) {
    TempDir dir;
    const std::string folder = dir / "recovery";
    RecoveryCopies copies(folder);
    int asked = 0;
    ASSERT_EQ(copies.Keep(Work({{1, "/s/a.src", "a.src", "one"}, {2, "/s/b.src", "b.src", "two"}}, &asked)),
              "");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
    // Unsaved work is nobody else's to read (where files have such rights).
    if (platform::PathSeparator == '/') {
        EXPECT_EQ(std::filesystem::status(folder).permissions() &
                      (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none);
    }
    // Its own copies are not work left by another run.
    EXPECT_TRUE(copies.Left().empty());
    EXPECT_TRUE(RecoveryCopies(folder).Left().empty());

    // b was saved: its copy goes; a, unchanged, is not written again, and its
    // text is asked only to tell.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(copies.Keep(Work({{1, "/s/a.src", "a.src", "one"}}, &asked)), "");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0);
    ASSERT_EQ(copies.Keep(Work({{1, "/s/a.src", "a.src", "one!"}, {2, "/s/b.src", "b.src", "two"}})), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
    ASSERT_EQ(copies.Keep(Work({{1, "/s/a.src", "a.src", "one!"}})), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    copies.Prune({});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0);
    ASSERT_EQ(copies.Keep(Work({{3, "/s/c.src", "c.src", "three"}})), "");
    copies.RemoveAll();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0);
}

// Two copies of the program at once: neither offers (nor removes) what the
// other, still running, keeps; what a run that is over left is offered, though
// the system has given its id to a running process since (this very one, even).
TEST(RecoveryCopies, OnlyWhatAWriterThatIsGoneLeftIsOffered) {
    TempDir dir;
    const std::string folder = dir / "recovery";
    const std::string pid = std::to_string(platform::ProcessId());
    ASSERT_FALSE(platform::ProcessStartMark(platform::ProcessId()).empty());
    RecoveryCopies running(folder);
    ASSERT_EQ(running.Keep(Work({{1, "/s/open.src", "open.src", "being edited"}})), "");
    const auto leave = [&](const std::string& file, const std::string& text) {
        test::WriteBytes(folder + "/" + file, RecoveryCopies::Encode("", text, 5, text));
    };
    // An earlier process of this id (it started at another moment), and one of
    // an older build that named its copies by id alone.
    leave(pid + "-0.0-1.recovery", "earlier");
    leave(pid + "-2.recovery", "older build");
    leave("99999999-1.recovery", "gone");
    const auto names = [](const std::vector<LeftWork>& left) {
        std::multiset<std::string> found;
        for (const LeftWork& work : left)
            found.insert(work.name);
        return found;
    };
    // Another copy starting now sees this running one's work as taken, and the
    // older build's copy too: it cannot tell its writer from this process.
    RecoveryCopies another(folder, GonePid - 1);
    EXPECT_EQ(names(another.Left()), (std::multiset<std::string>{"earlier", "gone"}));
    another.RemoveAll();
    // This process knows it wrote neither of the copies under its id.
    EXPECT_EQ(names(running.Left()), (std::multiset<std::string>{"earlier", "gone", "older build"}));
    // Its own copies of documents 1 and 2 are written beside them, not over them.
    ASSERT_EQ(running.Keep(
                  Work({{1, "/s/open.src", "open.src", "edited more"}, {2, "/s/b.src", "b.src", "second"}})),
              "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 5);
    EXPECT_EQ(names(running.Left()), (std::multiset<std::string>{"earlier", "gone", "older build"}));
    EXPECT_EQ(names(another.Left()), (std::multiset<std::string>{"earlier", "gone"}));
}

// Anything in the folder that is no copy of ours is left alone and not offered.
TEST(RecoveryCopies, ForeignOrDamagedFilesAreNotOffered) {
    TempDir dir;
    const std::string folder = dir / "recovery";
    std::filesystem::create_directories(folder);
    const std::string whole = RecoveryCopies::Encode("/s/a.src", "a.src", 5, "text");
    test::WriteBytes(folder + "/99999999-1.recovery", whole.substr(0, whole.size() - 3));
    test::WriteBytes(folder + "/99999999-2.recovery", "something else");
    test::WriteBytes(folder + "/notes.txt", whole);
    test::WriteBytes(folder + "/99999999-3.recovery", whole);
    const std::vector<LeftWork> left = RecoveryCopies(folder).Left();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].text, "text");
    EXPECT_EQ(left[0].time, 5);
}

} // namespace
} // namespace qm
