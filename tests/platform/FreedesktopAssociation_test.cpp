// The freedesktop.org association, checked with the desktop's own tools in throw-away home folders.
#include "platform/FileAssociation.h"

#if __has_include(<sys/wait.h>)

#include "TempDir.h"
#include "platform/posix/FreedesktopAssociation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using qm::platform::FreedesktopAssociation;
using qm::test::ReadBytes;
using qm::test::TempDir;

// Runs the association against the real xdg-mime, gio and database tools and compares what they
// print with the expected types, defaults and files. The fixture points the environment at a
// temporary home before each test body and puts it back afterwards. Database rebuilds run off the
// caller's thread, so a test calls WaitForTools between changing an association and asking a tool
// about it. Output drops a command's stderr and trims trailing newlines and spaces, so
// "text/plain\n" compares as "text/plain"; a command that cannot be started gives an empty string.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

bool HaveTools() {
    return std::system(
               "command -v xdg-mime update-mime-database update-desktop-database gio >/dev/null 2>&1") == 0;
}

// Points HOME and the XDG folders at a fresh folder for the test's length.
class DesktopHome : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves SetUp before anything is saved or set. TearDown still runs, finds
        // saved_ empty and leaves the environment alone.
        if (!HaveTools())
            GTEST_SKIP()
                << "xdg-utils, shared-mime-info, desktop-file-utils or libglib2.0-bin is not installed";
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP"}) {
            const char* v = std::getenv(name);
            // The value is copied because a later setenv may invalidate getenv's pointer. nullopt
            // keeps "not set" apart from "set to empty", so TearDown knows when to unset the
            // variable.
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        ::setenv("HOME", home_.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        // Desktops read the MIME database through GIO (or KDE's own), which
        // honours glob weights; xdg-mime's fallback for no desktop at all,
        // File::MimeInfo, always ranks the system's globs first.
        ::setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
        // xdg-mime looks at existing files, so both must be there before FileType is called.
        qm::test::WriteBytes(home_ / "x.src", "program x()\r\nendprogram\r\n");
        qm::test::WriteBytes(home_ / "x.inc", "const X := 1;\r\n");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // The / binds tighter than +, so the full path is built first and then wrapped in single
    // quotes for the shell.
    std::string FileType(const std::string& name) {
        return Output("xdg-mime query filetype '" + home_ / name + "'");
    }
    std::string Default(const std::string& type) { return Output("xdg-mime query default " + type); }

    TempDir home_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The space forces quoting in the Exec line. The tests that launch something register a script of
// their own instead.
const std::string Program = "/opt/Quill Mark/quillmark";

TEST_F(DesktopHome, AssociateMakesBothTypesOursAndUnassociateTakesBackOnlyThatOne) {
    FreedesktopAssociation a;
    // What the system calls a .src file differs between machines, so the answer is recorded here
    // and compared again after Unassociate.
    const std::string before = FileType("x.src");
    EXPECT_NE(before, "text/x-escript");
    a.Associate("src", Program, "eScript File");
    a.Associate("inc", Program, "Include File");
    a.WaitForTools();
    EXPECT_EQ(FileType("x.src"), "text/x-escript");
    EXPECT_EQ(FileType("x.inc"), "text/x-escript-include");
    EXPECT_EQ(Default("text/x-escript"), "quillmark.desktop");
    EXPECT_EQ(Default("text/x-escript-include"), "quillmark.desktop");

    const std::string desktop = ReadBytes(home_ / "data/applications/quillmark.desktop");
    // The newlines at both ends pin the whole line. The quotes are there for the space in the
    // path, and %F takes all chosen files in one start.
    EXPECT_NE(desktop.find("\nExec=\"/opt/Quill Mark/quillmark\" %F\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=quillmark\n"), std::string::npos);
    // Both extensions share one desktop entry, so its MimeType line has to name both types.
    EXPECT_NE(desktop.find("\nMimeType=text/x-escript-include;text/x-escript;\n"), std::string::npos)
        << desktop;
    EXPECT_EQ(ReadBytes(home_ / "data/icons/hicolor/scalable/apps/quillmark.svg"),
              qm::platform::ProgramIconSvg());
    // The closing shell quote is part of the path literal. The validator prints nothing for a
    // valid entry.
    EXPECT_EQ(Output("desktop-file-validate '" + home_ / "data/applications/quillmark.desktop'"), "");
    const std::string package = ReadBytes(home_ / "data/mime/packages/quillmark-src.xml");
    EXPECT_NE(package.find("<comment>eScript File</comment>"), std::string::npos);

    // The shared desktop entry must survive this call, because inc still depends on it; it goes
    // with the last type below.
    a.Unassociate("src", "eScript File");
    a.WaitForTools();
    EXPECT_EQ(FileType("x.src"), before);
    EXPECT_NE(Default("text/x-escript"), "quillmark.desktop");
    EXPECT_EQ(FileType("x.inc"), "text/x-escript-include");
    EXPECT_EQ(Default("text/x-escript-include"), "quillmark.desktop");

    a.Unassociate("inc", "Include File");
    a.WaitForTools();
    EXPECT_NE(FileType("x.inc"), "text/x-escript-include");
    EXPECT_FALSE(std::filesystem::exists(home_ / "data/applications/quillmark.desktop"));
    EXPECT_FALSE(std::filesystem::exists(home_ / "data/icons/hicolor/scalable/apps/quillmark.svg"));
}

TEST_F(DesktopHome, SeveralFilesOpenedFromTheDesktopStartOneCopyWithThemAll) {
    // The registered program writes each start's arguments as one line.
    const std::string program = home_ / "fake quillmark", log = home_ / "starts.log";
    // $# is the number of arguments, so one start with two files logs "2", while two starts with
    // one file each would log "1" twice.
    qm::test::WriteBytes(program, "#!/bin/sh\necho \"$#\" >> '" + log + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    FreedesktopAssociation a;
    a.Associate("src", program, "eScript File");
    a.WaitForTools();
    const std::string desktop = home_ / "data/applications/quillmark.desktop";
    ASSERT_EQ(std::system(("gio launch '" + desktop + "' '" + home_ / "x.src" + "' '" + home_ / "x.inc" +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0);
    // gio returns once the program is started; give it the moment it takes to write.
    for (int i = 0; i < 100 && ReadBytes(log).empty(); ++i)
        ::usleep(20000);
    ::usleep(200000);
    // The fixed pause before this gives a second, unwanted start time to reach the log.
    EXPECT_EQ(ReadBytes(log), "2\n");
}

TEST_F(DesktopHome, APercentInTheProgramsFolderStillOpensTheFile) {
    std::filesystem::create_directories(home_ / "POL Tools 100%");
    const std::string program = home_ / "POL Tools 100%/quillmark", log = home_ / "starts.log";
    qm::test::WriteBytes(program, "#!/bin/sh\necho \"$1\" >> '" + log + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    FreedesktopAssociation a;
    a.Associate("src", program, "eScript File");
    a.WaitForTools();
    const std::string desktop = home_ / "data/applications/quillmark.desktop";
    EXPECT_EQ(Output("desktop-file-validate '" + desktop + "'"), "");
    // The exit status is not used: the log shows whether the program started and which path it
    // got.
    std::system(("gio launch '" + desktop + "' '" + home_ / "x.src" + "' >/dev/null 2>&1").c_str());
    for (int i = 0; i < 100 && ReadBytes(log).empty(); ++i)
        ::usleep(20000);
    EXPECT_EQ(ReadBytes(log), home_ / "x.src" + "\n");
}

TEST_F(DesktopHome, RegisteringAgainRunsNoToolAndNoToolRunsOnTheCallersThread) {
    // Each database tool logs its start, waits until the test lets it go, logs its end, then does its work.
    const std::string bin = home_ / "bin", log = home_ / "tools.log", go = home_ / "go";
    std::filesystem::create_directories(bin);
    for (const char* tool : {"update-mime-database", "update-desktop-database", "gtk-update-icon-cache"}) {
        // The real path is looked up before PATH changes; afterwards the name would find the
        // wrapper, which would then exec itself without end.
        const std::string real = Output(std::string("command -v ") + tool);
        // The wait is bounded at 60 rounds of 0.05 s, about 3 s, so a failing test cannot hang.
        // exec passes on the original arguments.
        qm::test::WriteBytes(bin + "/" + tool, "#!/bin/sh\necho start " + std::string(tool) + " >> '" + log +
                                                   "'\nn=0\nwhile [ ! -e '" + go +
                                                   "' ] && [ $n -lt 60 ]; do sleep 0.05; n=$((n+1)); done\n"
                                                   "echo end >> '" +
                                                   log + "'\nexec '" + real + "' \"$@\"\n");
        std::filesystem::permissions(bin + "/" + tool, std::filesystem::perms::owner_all);
    }
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", (bin + ":" + path).c_str(), 1);
    FreedesktopAssociation a;
    a.Associate("src", Program, "eScript File");
    // Back at once, the first tool still waiting.
    for (int i = 0; i < 100 && ReadBytes(log).empty(); ++i)
        ::usleep(20000);
    // The go file does not exist yet. Had Associate run the tools on this thread, each would have
    // waited out its 3 s and logged "end" before we got here.
    EXPECT_EQ(ReadBytes(log).find("end"), std::string::npos) << ReadBytes(log);
    qm::test::WriteBytes(go, "");
    a.WaitForTools();
    EXPECT_EQ(Output("grep -c start '" + log + "'"), "3");
    EXPECT_EQ(FileType("x.src"), "text/x-escript");
    EXPECT_EQ(Default("text/x-escript"), "quillmark.desktop");
    // The next start-up writes the same again: nothing to rebuild.
    FreedesktopAssociation next;
    next.Associate("src", Program, "eScript File");
    next.WaitForTools();
    // PATH still leads to the wrappers, so any further run would have raised the count above 3.
    EXPECT_EQ(Output("grep -c start '" + log + "'"), "3");
    ::setenv("PATH", path.c_str(), 1);
}

TEST_F(DesktopHome, SwitchingOffPutsBackTheDefaultThatWasThereAndTheIconHasItsCache) {
    const std::string list = home_ / "config/mimeapps.list";
    std::filesystem::create_directories(home_ / "config");
    qm::test::WriteBytes(list,
                         "[Default Applications]\ntext/x-escript=vim.desktop;\ntext/plain=kate.desktop\n");
    FreedesktopAssociation a;
    a.Associate("src", Program, "eScript File");
    a.WaitForTools();
    EXPECT_EQ(Default("text/x-escript"), "quillmark.desktop");
    EXPECT_TRUE(std::filesystem::exists(home_ / "data/icons/hicolor/icon-theme.cache"));
    a.Unassociate("src", "eScript File");
    a.WaitForTools();
    // The whole file is compared, so vim.desktop must be back and no line of ours may remain.
    EXPECT_EQ(ReadBytes(list),
              "[Default Applications]\ntext/x-escript=vim.desktop;\ntext/plain=kate.desktop\n");
}

TEST_F(DesktopHome, UnassociateLeavesWhatOthersWrote) {
    const std::string list = home_ / "config/mimeapps.list";
    std::filesystem::create_directories(home_ / "config");
    qm::test::WriteBytes(list, "[Default Applications]\ntext/plain=kate.desktop\n");
    FreedesktopAssociation a;
    a.Unassociate("inc", "Include File"); // nothing registered: nothing changes
    EXPECT_EQ(ReadBytes(list), "[Default Applications]\ntext/plain=kate.desktop\n");
    a.Associate("src", Program, "eScript File");
    // No wait is needed, as the checks below read the list file and not the databases.
    a.Unassociate("src", "eScript File");
    // With no match grep still prints 0, while a missing file would give an empty string and fail.
    EXPECT_EQ(Output("grep -c quillmark '" + list + "'"), "0");
    EXPECT_NE(ReadBytes(list).find("text/plain=kate.desktop"), std::string::npos);
}

TEST_F(DesktopHome, AnExtensionWithADotIsRefusedWithTheMessage) {
    FreedesktopAssociation a;
    std::string shown;
    a.ShowMessage = [&](const std::string& text) { shown = text; };
    a.Associate(".src", Program, "eScript File");
    EXPECT_EQ(shown, "Extension has . in it. Remove and try again.");
    // SetUp names this folder but does not create it, so its absence shows that the refusal came
    // before any write.
    EXPECT_FALSE(std::filesystem::exists(home_ / "data"));
}

TEST(FreedesktopAssociation, ExecQuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(FreedesktopAssociation::ExecProgram("/usr/local/bin/quillmark"), "/usr/local/bin/quillmark");
    EXPECT_EQ(FreedesktopAssociation::ExecProgram("/opt/a b/q"), "\"/opt/a b/q\"");
    // Inside quotes $ needs a backslash, and the desktop file's own string escaping doubles it:
    // /opt/$x/q becomes "/opt/\\$x/q".
    EXPECT_EQ(FreedesktopAssociation::ExecProgram("/opt/$x/q"), "\"/opt/\\\\$x/q\"");
    // A literal % is %% in an Exec line; a lone one is a field code.
    EXPECT_EQ(FreedesktopAssociation::ExecProgram("/opt/100%/q"), "\"/opt/100%%/q\"");
}

} // namespace

#endif
