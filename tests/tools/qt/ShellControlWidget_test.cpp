// The "Output:" panel as the compile's console: a fake compiler run from Compile.bat, its paths handed over
// unchanged, its output streamed in order, its messages clickable, and one run at a time.
#include "tools/qt/ShellControlWidget.h"

#include "../ToolFakes.h"
#include "FakeCompiler.h"
#include "platform/Processes.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qm {
namespace {

using test::ReadBytes;
namespace fs = std::filesystem;

// Drives the panel with shell scripts in place of the compiler and checks what they were given,
// what the panel shows and what it reports. Each compile goes through panel.Shell() and ends
// asynchronously, so a test waits with AwaitEnd before it looks at the text, the messages or
// `ends`. The scripts leave their arguments and working folder in files under `dir`, while calls
// for closing or starting programs land in `log`.
class ShellControlWidgetTest : public ::testing::Test {
protected:
    // Where the shell runs batch files itself the output never reaches the panel, so there is
    // nothing to compare.
    void SetUp() override {
        if (platform::ShellRunsBatchFiles())
            GTEST_SKIP() << "the shell runs Compile.bat in a console of its own";
    }

    // One entry for each text block. Even an empty document has one block, so front() and back()
    // have something to read before any output arrives.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (QTextBlock b = panel.OutPut()->document()->firstBlock(); b.isValid(); b = b.next())
            lines.push_back(b.text().toStdString());
        return lines;
    }
    // qWaitFor processes events while it waits, which a plain sleep would not do. It returns false
    // if the run has not ended within `ms`.
    bool AwaitEnd(int ms = 10000) {
        return QTest::qWaitFor([this] { return !panel.Running(); }, ms);
    }
    std::string Folder() const { return dir.path().string() + "/"; }

    test::TempDir dir;
    std::vector<std::string> log;
    // The panel owns this object; the raw pointer is kept so that a test can change the fake's
    // answers later. It must be declared before the panel, whose initializer takes it over.
    test::RecordingProcesses* processes = new test::RecordingProcesses(log);
    ShellControlWidget panel{[this] { return dir / "Compile.bat"; },
                             std::unique_ptr<test::RecordingProcesses>(processes)};
    std::vector<std::int32_t> ends;
    Connection end = panel.OnCompileEnd.Connect([this](std::int32_t& errors) { ends.push_back(errors); });
};

// The names hold characters that a shell would split on, expand or run. The script files are never
// created, as the fake compiler records its arguments without opening them.
TEST_F(ShellControlWidgetTest, PathsReachTheCompilerUnchangedAndNothingElseRuns) {
    const std::string compiler = dir / "my pol & 100%/e compile";
    test::WriteFakeCompiler(compiler, dir.path().string(), "exit 0\n");
    const std::vector<std::string> scripts = {
        dir / "r&d 100% done/x;y.src",
        dir / "$(touch pwned) `touch pwned` %PATH% 'q' \\a.src",
        dir / "a|b>c<d^e!f.src",
        // A Windows-1252 byte that is no UTF-8.
        dir / "caf\xe9.src",
    };
    for (const std::string& script : scripts) {
        // Without this, the record of the previous round could be read again if the compiler did
        // not run.
        fs::remove(dir / "args.txt");
        panel.Shell().Compile(compiler, script);
        ASSERT_TRUE(AwaitEnd());
        // The fake prints one line per argument, so a path split at its blank in "100% done" would
        // show up as two lines.
        EXPECT_EQ(ReadBytes(dir / "args.txt"), script + "\n");
        // The compiler's own folder, where it keeps its ecompile.cfg.
        EXPECT_EQ(ReadBytes(dir / "cwd.txt"), dir / "my pol & 100%" + "\n");
    }
    // A compiler in a folder of such a name starts as well.
    const std::string odd = dir / "t\xf6\xf6l/ecompile";
    test::WriteFakeCompiler(odd, dir.path().string(), "exit 0\n");
    panel.Shell().Compile(odd, dir / "caf\xe9.src");
    ASSERT_TRUE(AwaitEnd());
    EXPECT_EQ(ReadBytes(dir / "args.txt"), dir / "caf\xe9.src" + "\n");
    EXPECT_EQ(ReadBytes(dir / "cwd.txt"), dir / "t\xf6\xf6l" + "\n");
    // Compile All's argument, and none at all.
    for (const std::string& args : {std::string("-A"), std::string()}) {
        panel.Shell().Compile(compiler, args);
        ASSERT_TRUE(AwaitEnd());
        // printf runs its format once even when it gets no arguments, so an empty call still
        // records a single line break.
        EXPECT_EQ(ReadBytes(dir / "args.txt"), args.empty() ? "\n" : args + "\n");
    }
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists(Folder() + "$(touch pwned) `touch pwned` %PATH% 'q' \\a.src"));
}

// The fake writes its banner and summary to standard output and its messages to standard error.
// The lines are expected in the order they were written; two streams read separately could put the
// summary ahead of the errors.
TEST_F(ShellControlWidgetTest, BothStreamsInOrderThenTheEndAndTheErrorCount) {
    const std::string compiler = dir / "pol/ecompile";
    test::WriteFakeCompiler(compiler, dir.path().string(), test::RealFormatOutput());
    QElapsedTimer clock;
    clock.start();
    panel.Shell().Compile(compiler, "/srv/pol/scripts/x.src");
    EXPECT_TRUE(panel.isVisibleTo(nullptr) || !panel.isHidden());
    ASSERT_TRUE(AwaitEnd());
    const std::vector<std::string> expected = {
        "EScript Compiler v0.1",
        "Compiling: /srv/pol/scripts/x.src",
        "/srv/pol/scripts/x.src:5:3: error: missing ';' at 'print'",
        "include/y.inc:2:10: error: Unknown identifier 'Foo'.",
        "/srv/pol/scripts/x.src:9:3: warning: Double-assignment to the same variable 'a'.",
        "/srv/pol/scripts/x.src: 2 errors, 1 warnings.",
        "Execution aborted due to: Error compiling file",
        "The compiler ended with exit status 1.",
    };
    // The first seven lines come from the compiler, the last one from the panel.
    EXPECT_EQ(Lines(), expected);
    // Two errors are counted and the warning is not, though all three are kept as messages below.
    EXPECT_EQ(ends, std::vector<std::int32_t>{2});
    ASSERT_EQ(panel.Messages().size(), 3u);
    // A relative path is the compiler's working folder's: its own.
    EXPECT_EQ(panel.Messages()[1].path, Folder() + "pol/include/y.inc");
}

TEST_F(ShellControlWidgetTest, AClickOnAMessageNamesItsPlace) {
    const std::string compiler = dir / "ecompile";
    test::WriteFakeCompiler(compiler, dir.path().string(), test::RealFormatOutput());
    // The clicks need a laid-out viewport, and the width helps keep each message on one row.
    panel.resize(900, 400);
    panel.show();
    panel.Shell().Compile(compiler, "/srv/pol/scripts/x.src");
    ASSERT_TRUE(AwaitEnd());
    std::vector<std::tuple<std::string, int, int>> clicks;
    Connection c =
        panel.OnMessageClick.Connect([&](std::string& path, std::int32_t& line, std::int32_t& col) {
            clicks.emplace_back(path, line, col);
        });

    QPlainTextEdit* out = panel.OutPut();
    // Blocks count from 0, so block 3 is the fourth line shown. Moving three characters to the
    // right puts the click inside the text and not on its left edge.
    const auto clickLine = [&](int block) {
        QTextCursor at(out->document()->findBlockByNumber(block));
        at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
        QTest::mouseClick(out->viewport(), Qt::LeftButton, {}, out->cursorRect(at).center());
    };
    clickLine(3); // the include's error
    clickLine(1); // "Compiling: ..." is no link
    clickLine(4); // the warning
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {Folder() + "include/y.inc", 2, 10},
        {"/srv/pol/scripts/x.src", 9, 3},
    };
    // Three clicks give two entries, since the "Compiling:" line must not report anything.
    EXPECT_EQ(clicks, expected);
}

// `exec` makes the sleep take the shell's place, so the first compile is a single process here;
// the test after this one covers a child process.
TEST_F(ShellControlWidgetTest, ACompileWhileOneRunsStopsTheFirstAndNeverBlocks) {
    const std::string slow = dir / "slow";
    test::WriteFakeCompiler(slow, dir.path().string(), "echo first\nexec sleep 30\n");
    const std::string fast = dir / "fast";
    test::WriteFakeCompiler(fast, dir.path().string(), "echo second\nexit 0\n");

    QElapsedTimer clock;
    clock.start();
    panel.Shell().Compile(slow, "");
    // The fake sleeps for 30 seconds, so returning within 2 shows that Compile does not wait for
    // it.
    EXPECT_LT(clock.elapsed(), 2000) << "Compile waited for the compiler";
    // The first run must really be under way, with output shown, before the second one replaces
    // it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Lines().front() == "first"; }, 10000));
    panel.Shell().Compile(fast, "");
    ASSERT_TRUE(AwaitEnd());
    // "first" is gone: the new run starts with an emptied panel and then notes that the earlier
    // one was stopped.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"The previous compile was stopped.", "second",
                                                 "The compiler ended with exit status 0."}));
    // The stopped run reports no end of its own; the single 0 belongs to the second.
    EXPECT_EQ(ends, std::vector<std::int32_t>{0});
}

TEST_F(ShellControlWidgetTest, AStoppedCompileTakesWhatItStartedWithIt) {
    // A wrapper whose compiler runs as its child, and one that lets its child hold the output.
    const std::string wrapper = dir / "wrapper";
    // The shell puts the sleep in the background and waits for it, so ending the shell alone would
    // leave the sleep running.
    test::WriteFakeCompiler(wrapper, dir.path().string(),
                            "sleep 30 &\necho $! > '" + dir / "child.pid" + "'\necho started\nwait\n");
    panel.Shell().Compile(wrapper, "");
    // "started" is printed after the process id is written, so once it shows, child.pid can be
    // read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Lines().empty() && Lines().back() == "started"; }, 10000));
    const pid_t child = std::stoi(ReadBytes(dir / "child.pid"));
    const auto gone = [child] {
        // Gone, or a zombie no one reaped yet.
        std::string stat = test::ReadBytes("/proc/" + std::to_string(child) + "/stat");
        // In /proc the state letter follows the name in parentheses, as in "123 (sleep) Z 1". An
        // empty text is taken to mean that the process no longer exists.
        return stat.empty() || stat.find(") Z ") != std::string::npos;
    };
    const std::string fast = dir / "fast";
    test::WriteFakeCompiler(fast, dir.path().string(), "exit 0\n");
    panel.Shell().Compile(fast, "");
    ASSERT_TRUE(AwaitEnd());
    EXPECT_TRUE(QTest::qWaitFor(gone, 5000)) << "the wrapper's compiler still runs";
    // Clears away the sleep if the check above failed, so it does not outlive the test.
    if (!gone()) kill(child, SIGKILL);
}

TEST_F(ShellControlWidgetTest, ABatchOfOtherLinesOrAMissingCompilerRunsNothing) {
    const std::string bat = dir / "Compile.bat";
    // The command line is well formed by itself and would create "x" if it ran; the extra "del"
    // line makes the whole text unacceptable.
    test::WriteBytes(bat, "@echo off\r\n\"/bin/touch\" \"x\"\r\ndel *\r\npause");
    // Called directly, because Compile takes a compiler and arguments and offers no way to hand
    // over other lines.
    panel.RunBatch(bat, Folder());
    EXPECT_FALSE(panel.Running());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("nothing was run"), std::string::npos) << Lines()[0];
    EXPECT_FALSE(fs::exists(Folder() + "x"));

    // A missing compiler, and one that cannot be run: one message naming it and why.
    const std::string notExecutable = dir / "ecompile";
    // WriteFakeCompiler would also set the execute permission. Writing the bytes alone leaves a
    // file that exists but cannot be started.
    test::WriteBytes(notExecutable, "#!/bin/sh\n");
    for (const auto& [compiler, reason] : std::vector<std::pair<std::string, std::string>>{
             {dir / "no such compiler", "No such file"}, {notExecutable, "Permission denied"}}) {
        ends.clear();
        panel.Shell().Compile(compiler, "/srv/x.src");
        ASSERT_TRUE(AwaitEnd());
        // One line also means that the message of the round before has been cleared.
        ASSERT_EQ(Lines().size(), 1u) << Lines().back();
        EXPECT_NE(Lines()[0].find("Cannot start " + compiler + ": " + reason), std::string::npos)
            << Lines()[0];
        // A compiler that could not start still reports an end, exactly once, so listeners are not
        // left waiting.
        EXPECT_EQ(ends.size(), 1u);
    }
}

// The count comes from the messages and not from the compiler's summary: the fake claims 0 errors,
// yet its two error lines give 2.
TEST_F(ShellControlWidgetTest, MessagesWithoutAPlaceAreCountedAndGoToTheirFile) {
    const std::string compiler = dir / "ecompile";
    test::WriteFakeCompiler(compiler, dir.path().string(),
                            "echo \"/srv/s/good.src: error: Unable to use module 'basic'.\" >&2\n"
                            "echo \": error: Unable to read file ''.\" >&2\n"
                            "echo '/srv/s/good.src: 0 errors, 0 warnings.'\nexit 1\n");
    panel.Shell().Compile(compiler, "/srv/s/good.src");
    ASSERT_TRUE(AwaitEnd());
    EXPECT_EQ(ends, std::vector<std::int32_t>{2});
    // Both errors are counted, but the one with an empty path has no file to go to and is not kept
    // as a message.
    ASSERT_EQ(panel.Messages().size(), 1u);
    EXPECT_EQ(panel.Messages()[0].path, "/srv/s/good.src");
    // No place: a click goes to the file's start.
    EXPECT_EQ(panel.Messages()[0].line, 0);
}

TEST_F(ShellControlWidgetTest, ACopyStillThereAFewSecondsAfterTheRequestIsNoticed) {
    std::vector<std::string> notices;
    Connection c = panel.OnStillRunning.Connect([&](std::string& n) { notices.push_back(n); });
    // Shortens the wait before the second look, so that the 300 milliseconds below are enough for
    // it.
    panel.SetCloseWait(50);
    // The fake looks titles up in this set both when asked to close a copy and when asked whether
    // it still runs. A title is folder and name joined, "/srv/pol/" and "pol".
    processes->stillRunning = {"/srv/pol/pol"};
    panel.Shell().ShellBat("pol", "/srv/pol/");
    panel.Shell().ShellBat("pol", "/srv/other/");
    QTest::qWait(300);
    EXPECT_EQ(notices, std::vector<std::string>{"/srv/pol/pol was asked to close but is still running."});
    // The check is made once and not repeated while the copy stays.
    EXPECT_EQ(std::count(log.begin(), log.end(), "running? /srv/pol/pol"), 1);
    // The other folder's title is not in the set, so the request to close returned 0 and no later
    // check was due.
    EXPECT_EQ(std::count(log.begin(), log.end(), "running? /srv/other/pol"), 0);
}

} // namespace
} // namespace qm
