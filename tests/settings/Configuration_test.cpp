// Config.cfg as start-up, the dialog and shut-down read and write it, checked on the file's bytes.
#include "settings/Configuration.h"

#include "SettingsFakes.h"
#include "editor/Vocabulary.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using qm::ConfigRecord;
using qm::test::FakeControls;
using qm::test::MemoryDisk;

const std::string Folder = "/opt/quillmark";
const std::string CfgPath = "/opt/quillmark/Config.cfg";

// Builds the expected file by hand instead of through SerializeConfig, so a mistake in the
// serialiser cannot hide in both sides of a comparison. The parts are 300 bytes for three blank
// paths, 100 for the folder and 28 for the colours and options, 428 in all.
std::string DefaultBytes() {
    // The literal holds zero bytes, so its length has to be given; without the 28 the string would
    // end at the first zero. It covers five colours of 4 bytes and four options of 2.
    std::string tail("\xFF\0\0\0"
                     "\0\0\xFF\0"
                     "\0\x80\x80\0"
                     "\xFF\0\xFF\0"
                     "\0\xC0\0\0"
                     "\0\0\0\0\0\0\0\0",
                     28);
    std::string b(300, ' ');
    b += Folder + std::string(100 - Folder.size(), ' ');
    return b + tail;
}

// A record unlike the defaults in every field, so a field read from the file
// shows as different from one left at its default.
ConfigRecord Distinct() {
    ConfigRecord r;
    r.ServerPath = qm::FixedField("/srv/pol/pol");
    r.ClientPath = qm::FixedField("/games/uo/client");
    r.CompilerPath = qm::FixedField("/srv/pol/scripts/ecompile");
    r.LastDir = qm::FixedField("/home/me/scripts");
    r.Colors = {1, 2, 3, 4, 5};
    r.Options = {1, 1, 1, 1};
    return r;
}

// Members are built in the order they are declared, so disk exists before config takes it. The
// Dialog lambda keeps the this pointer, so a Fixture has to stay where it was made and must not be
// copied.
struct Fixture {
    MemoryDisk disk;
    FakeControls dialog;
    qm::Vocabulary editor;
    qm::Configuration config{disk, [] { return qm::platform::ProgramFilePlace{CfgPath, CfgPath}; }, Folder};
    Fixture() {
        config.Dialog = [this] { return &dialog; };
        config.Editor = &editor;
    }
};

struct LoadCase {
    const char* what;
    std::optional<std::string> file; // before start-up
    std::string fileAfter;           // after LoadConfig
    ConfigRecord loaded;             // CurrentConfig after LoadConfig
};

ConfigRecord Defaults() {
    ConfigRecord r;
    r.LastDir = qm::FixedField(Folder);
    return r;
}

// Counts fields in file order: four paths, five colours, four options. One n runs through all
// three loops, so with 12 the first two use up 9 and the last copies three options, leaving the
// fourth at its default.
ConfigRecord DefaultsWith(std::size_t wholeFields) {
    // The fields that lie wholly in a short file come from Distinct().
    ConfigRecord r = Defaults(), d = Distinct();
    std::string* mine[] = {&r.ServerPath, &r.ClientPath, &r.CompilerPath, &r.LastDir};
    const std::string* theirs[] = {&d.ServerPath, &d.ClientPath, &d.CompilerPath, &d.LastDir};
    std::size_t n = 0;
    for (int i = 0; i < 4 && n < wholeFields; ++i, ++n)
        *mine[i] = *theirs[i];
    for (int i = 0; i < 5 && n < wholeFields; ++i, ++n)
        r.Colors[std::size_t(i)] = d.Colors[std::size_t(i)];
    for (int i = 0; i < 4 && n < wholeFields; ++i, ++n)
        r.Options[std::size_t(i)] = d.Options[std::size_t(i)];
    return r;
}

bool Same(const ConfigRecord& a, const ConfigRecord& b) {
    return qm::SerializeConfig(a) == qm::SerializeConfig(b);
}

TEST(Configuration, LoadConfigOnTheFilesBytes) {
    const std::string distinct = qm::SerializeConfig(Distinct());
    const std::string second = qm::SerializeConfig(Defaults());
    // The lengths sit on both sides of the limits. 214 bytes are discarded and 215 accepted, which
    // hold two paths of 100 and part of the third. 427 bytes lack half of the last two-byte
    // option, so 400 + 20 + 6 bytes give 12 whole fields. Loading an accepted short file does not
    // lengthen it on disk.
    const LoadCase cases[] = {
        {"no file: the defaults are written", std::nullopt, DefaultBytes(), Defaults()},
        {"0 bytes: replaced by the defaults", std::string(), DefaultBytes(), Defaults()},
        {"214 bytes: replaced by the defaults", distinct.substr(0, 214), DefaultBytes(), Defaults()},
        {"215 bytes: read, two whole fields", distinct.substr(0, 215), distinct.substr(0, 215),
         DefaultsWith(2)},
        {"427 bytes: read, all but the last option", distinct.substr(0, 427), distinct.substr(0, 427),
         DefaultsWith(12)},
        {"428 bytes: read", distinct, distinct, Distinct()},
        {"856 bytes: the first record", distinct + second, distinct + second, Distinct()},
    };
    for (const LoadCase& c : cases) {
        Fixture f;
        // A missing file and an empty one are separate cases: nullopt puts nothing on the disk, an
        // empty string puts a file of 0 bytes there.
        if (c.file) f.disk.files[CfgPath] = *c.file;
        f.config.LoadConfig();
        EXPECT_EQ(f.disk.files[CfgPath], c.fileAfter) << c.what;
        EXPECT_TRUE(Same(f.config.CurrentConfig, c.loaded)) << c.what;
        // The editor colours the first script with the saved colours, not its start values.
        const auto& colors = c.loaded.Colors;
        EXPECT_EQ(f.editor.RGB_OPERATORS, qm::Colour(colors[0])) << c.what;
        EXPECT_EQ(f.editor.RGB_RESERVED, qm::Colour(colors[1])) << c.what;
        EXPECT_EQ(f.editor.RGB_FUNCTIONS, qm::Colour(colors[2])) << c.what;
        EXPECT_EQ(f.editor.RGB_STRING, qm::Colour(colors[3])) << c.what;
        EXPECT_EQ(f.editor.RGB_COMMENT, qm::Colour(colors[4])) << c.what;
    }
}

TEST(Configuration, ShowConfigRunsTheClickActionsOfTheOptionsThatChange) {
    Fixture f;
    ConfigRecord r = Distinct();
    r.Options = {0, 1, 1, 0};
    f.disk.files[CfgPath] = qm::SerializeConfig(r);
    f.config.LoadConfig();
    // A pair is the option's index and its new value. Options 0 and 3 are 0 in the file, as their
    // boxes already stand, so they give no click.
    EXPECT_EQ(f.dialog.clicks, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(f.dialog.paths[0], "/srv/pol/pol"); // trimmed
    EXPECT_EQ(f.dialog.colours[4], 5u);
    f.dialog.clicks.clear();
    f.config.ShowConfig(); // start-up's second copy changes nothing
    EXPECT_TRUE(f.dialog.clicks.empty());
}

TEST(Configuration, ReadConfigCutsPathsAndSaveKeepsTheSecondRecord) {
    Fixture f;
    const std::string second = qm::SerializeConfig(Distinct());
    f.disk.files[CfgPath] = qm::SerializeConfig(Defaults()) + second;
    f.config.LoadConfig();
    // Trimming leaves 120 letters for a field of 100, so the last 20 are lost. Cutting before
    // trimming would keep the two leading spaces and 98 letters.
    f.dialog.paths[0] = "  " + std::string(120, 'p') + " ";
    f.dialog.colours[2] = 0x123456;
    f.config.ReadConfig();
    f.config.SaveConfig();
    const std::string& bytes = f.disk.files[CfgPath];
    ASSERT_EQ(bytes.size(), 856u);
    EXPECT_EQ(bytes.substr(0, 100), std::string(100, 'p'));
    // Colour 2 starts at 400 + 2 * 4 = 408, behind the four paths, and is stored low byte first.
    EXPECT_EQ(bytes.substr(408, 4), std::string("\x56\x34\x12\0", 4));
    EXPECT_EQ(bytes.substr(428), second);
    EXPECT_EQ(f.config.ServerPath(), std::string(100, 'p'));
    EXPECT_EQ(f.config.LastDir(), Folder); // not a dialog value
}

TEST(Configuration, ApplyColorsHandsTheFiveColoursToTheEditorInEntryOrder) {
    Fixture f;
    f.config.CurrentConfig.Colors = {10, 11, 12, 13, 14};
    f.config.ApplyColors();
    EXPECT_EQ(f.editor.RGB_OPERATORS, 10u);
    EXPECT_EQ(f.editor.RGB_RESERVED, 11u);
    EXPECT_EQ(f.editor.RGB_FUNCTIONS, 12u);
    EXPECT_EQ(f.editor.RGB_STRING, 13u);
    EXPECT_EQ(f.editor.RGB_COMMENT, 14u);
    // RGB_NORMAL has no entry among the record's five colours, so it keeps its start value.
    EXPECT_EQ(f.editor.RGB_NORMAL, 0u);
}

TEST(Configuration, AFailedSaveLeavesTheOldFileAndIsSaidOnce) {
    Fixture f;
    std::vector<std::string> said;
    f.config.ReportFailure = [&](const std::string& message) { said.push_back(message); };
    const std::string old = qm::SerializeConfig(Distinct());
    f.disk.files[CfgPath] = old;
    f.config.LoadConfig();
    f.disk.failWrites = true;
    // With a changed colour, a save that did get through would leave bytes other than old, and the
    // comparison below would show it.
    f.config.CurrentConfig.Colors[0] = 99;
    EXPECT_NO_THROW(f.config.SaveConfig()); // the dialog closes
    EXPECT_NO_THROW(f.config.SaveConfig()); // shut-down
    EXPECT_EQ(f.disk.files[CfgPath], old);
    EXPECT_EQ(said, std::vector<std::string>{"Cannot write " + CfgPath + ": No space left on device"});
    // Once it could be written again, a new failure is news.
    f.disk.failWrites = false;
    // This save succeeds and so ends the silence about the earlier failure; the next failure
    // brings the second message.
    f.config.SaveConfig();
    f.disk.failWrites = true;
    f.config.CurrentConfig.Colors[0] = 98;
    f.config.SaveConfig();
    EXPECT_EQ(said.size(), 2u);
}

TEST(Configuration, AnUnreadableFileIsKeptUntilTheUserChangesASetting) {
    Fixture f;
    f.disk.files[CfgPath] = "the user's real settings";
    f.disk.unreadable.insert(CfgPath);
    f.config.LoadConfig();
    EXPECT_TRUE(Same(f.config.CurrentConfig, Defaults()));
    // Shut-down stores the folder and saves; closing the dialog saves again.
    f.config.SetLastDir("/elsewhere");
    // The stored folder differs from the default, yet that alone must not replace a file that
    // could not be read.
    f.config.SaveConfig();
    f.config.ReadConfig();
    f.config.SaveConfig();
    EXPECT_EQ(f.disk.writes, 0);
    // A colour changed in the dialog is the user's wish: it is written.
    f.dialog.colours[0] = 0x010203;
    f.config.ReadConfig();
    f.config.SaveConfig();
    EXPECT_EQ(f.disk.writes, 1);
    EXPECT_EQ(qm::ParseConfig(f.disk.files[CfgPath]).Colors[0], 0x010203);
}

// A save has to merge: a copy writes what it changed itself and leaves the rest as the file now
// has it. If it wrote its whole record, the second copy would put back the server path it loaded
// before the first one changed it.
TEST(Configuration, TwoCopiesAtOnceKeepEachOthersChanges) {
    Fixture a, b;
    b.disk.files.clear();
    // One disk for both copies.
    qm::Configuration second{a.disk, [] { return qm::platform::ProgramFilePlace{CfgPath, CfgPath}; }, Folder};
    second.Dialog = [&b] { return &b.dialog; };
    a.disk.files[CfgPath] = qm::SerializeConfig(Distinct());
    a.config.LoadConfig();
    second.LoadConfig();

    a.dialog.paths[0] = "/a/pol/pol";
    a.config.ReadConfig();
    a.config.SaveConfig(); // the first closes its dialog
    b.dialog.colours[1] = 0x070707;
    b.dialog.checks[3] = 0;
    second.ReadConfig();
    second.SetLastDir("/b/scripts");
    second.SaveConfig();                     // the second closes its dialog, then ends
    a.config.SetLastDir("/home/me/scripts"); // the first's panel did not move
    a.config.SaveConfig();                   // the first ends

    const ConfigRecord r = qm::ParseConfig(a.disk.files[CfgPath]);
    EXPECT_EQ(qm::TrimmedField(r.ServerPath), "/a/pol/pol");
    EXPECT_EQ(r.Colors[1], 0x070707);
    EXPECT_EQ(r.Options, (std::array<std::int16_t, 4>{1, 1, 1, 0}));
    // The first copy set the same folder it had loaded, which counts as no change, so the second
    // copy's newer value stays.
    EXPECT_EQ(qm::TrimmedField(r.LastDir), "/b/scripts");
    EXPECT_EQ(r.ClientPath, Distinct().ClientPath);
}

TEST(Configuration, SavingInTheUsersFolderStartsFromTheProgramFoldersFile) {
    MemoryDisk disk;
    const std::string shipped = "/usr/bin/Config.cfg", own = "/home/me/.config/quillmark/Config.cfg";
    disk.files[shipped] = qm::SerializeConfig(Distinct()) + "tail";
    qm::Configuration config(
        disk,
        [&] {
            // The first path is the one to read, the second the one to write. Until own exists,
            // reading goes to shipped.
            return qm::platform::ProgramFilePlace{disk.files.count(own) ? own : shipped, own};
        },
        "/usr/bin");
    config.LoadConfig();
    EXPECT_TRUE(Same(config.CurrentConfig, Distinct()));
    config.SaveConfig();
    EXPECT_EQ(disk.files[shipped], qm::SerializeConfig(Distinct()) + "tail");
    // The 4 bytes behind the 428 of the record come along too, so the new file takes over the
    // shipped file's whole content, not just its record.
    EXPECT_EQ(disk.files[own], qm::SerializeConfig(Distinct()) + "tail");
}

} // namespace
