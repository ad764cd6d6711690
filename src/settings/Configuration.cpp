/*
 * Keeps one settings record in memory and moves it between its file, the dialog's controls and the
 * editor. Loading parses the file, with defaults where it falls short, and then pushes the colours
 * and the dialog values out. The way back is ReadConfig first, then ApplyColors and SaveConfig,
 * which both work from CurrentConfig. A file that exists but could not be read sets a flag that
 * holds saves back until a dialog value differs from the made-up defaults.
 */
#include "settings/Configuration.h"

#include "base/GuardedSteps.h"
#include "editor/Vocabulary.h"

namespace qm {

namespace {

// The dialog's values of a record: everything ReadConfig fills, LastDir not.
bool SameDialogValues(const ConfigRecord& a, const ConfigRecord& b) {
    // LastDir is left out because SetLastDir can change it without the dialog; a new folder alone
    // must not count as a change that allows an unreadable file to be replaced.
    return a.ServerPath == b.ServerPath && a.ClientPath == b.ClientPath && a.CompilerPath == b.CompilerPath &&
           a.Colors == b.Colors && a.Options == b.Options;
}

} // namespace

std::string TrimmedField(const std::string& field) {
    return TrimSpaces(field);
}

Configuration::Configuration(SettingsDisk& disk, std::function<platform::ProgramFilePlace()> place,
                             std::string programFolder)
    : disk_(disk), place_(std::move(place)), programFolder_(std::move(programFolder)) {}

void Configuration::LoadConfig() {
    // The steps share these two through their reference captures: the first fills them, the second
    // may replace file, and the third parses what is then in it.
    SettingsDisk::Contents file;
    std::int64_t records = 0;
    const GuardedStep steps[] = {
        {"Count the records of Config.cfg",
         [&] {
             file = disk_.Read(place_().readPath);
             if (file.state == SettingsDisk::State::Read)
                 records = ConfigRecordCount(std::int64_t(file.bytes.size()));
         }},
        {"Write the defaults when there is no record",
         [&] {
             // The count is 0 for a missing, an unreadable and a too short file alike; the state
             // tells them apart below.
             if (records != 0) return;
             DefaultConfig();
             if (file.state == SettingsDisk::State::Unreadable) {
                 keepUnreadableFile_ = true;
                 madeUp_ = CurrentConfig;
                 return;
             }
             SaveConfig();
             // Read again so that the next step judges what is really on the disk. If the write
             // failed, the state or the length still shows it and the defaults stay in
             // CurrentConfig.
             file = disk_.Read(place_().readPath);
         }},
        {"Read the first record",
         [&] {
             if (file.state != SettingsDisk::State::Read) return;
             // The defaults could not be written over a too short file: keep them.
             if (ConfigRecordCount(std::int64_t(file.bytes.size())) == 0) return;
             // A file of 215 to 427 bytes counts as a record; the fields it does
             // not hold whole keep the defaults.
             ConfigRecord base;
             if (file.bytes.size() < ConfigRecord::RecordSize) {
                 // DefaultConfig writes only to CurrentConfig, so the record is parked in base
                 // while the defaults are made; the second swap moves them into base and puts the
                 // earlier record back.
                 std::swap(base, CurrentConfig);
                 DefaultConfig();
                 std::swap(base, CurrentConfig);
             }
             CurrentConfig = ParseConfig(file.bytes, base);
         }},
        // Else a restarted program would colour with its start values, not the saved ones,
        // until the dialog had been closed once.
        {"Hand the colours to the editor", [&] { ApplyColors(); }},
        {"Show the settings in the dialog", [&] { ShowConfig(); }},
    };
    RunGuardedSteps(steps);
}

void Configuration::SaveConfig() {
    if (keepUnreadableFile_) {
        // Unchanged values return without a write and leave the flag set, so later saves are
        // tested again; the first real change clears it for good.
        if (SameDialogValues(CurrentConfig, madeUp_)) return;
        keepUnreadableFile_ = false;
    }
    const platform::ProgramFilePlace place = place_();
    // The bytes after the record in an existing file are kept.
    SettingsDisk::Contents old = disk_.Read(place.writePath);
    // On the first save to a separate write place nothing lies there yet, so the extra bytes come
    // from the file that was read.
    if (old.state == SettingsDisk::State::Missing && place.readPath != place.writePath)
        old = disk_.Read(place.readPath);
    std::string bytes = SerializeConfig(CurrentConfig);
    // Only what lies beyond the record is taken over: an old file of RecordSize + 10 bytes gives
    // its last 10 to the new one.
    if (old.state == SettingsDisk::State::Read && old.bytes.size() > ConfigRecord::RecordSize)
        bytes.append(old.bytes, ConfigRecord::RecordSize);
    disk_.Write(place.writePath, bytes);
}

void Configuration::DefaultConfig() {
    CurrentConfig = ConfigRecord{};
    CurrentConfig.LastDir = FixedField(programFolder_);
}

void Configuration::ShowConfig() {
    if (!Dialog) return;
    ConfigControls* d = Dialog();
    if (!d) return;
    for (int i = 0; i < 5; ++i)
        d->SetSeeColor(i, Colour(CurrentConfig.Colors[std::size_t(i)]));
    d->SetPathText(0, TrimmedField(CurrentConfig.ServerPath));
    d->SetPathText(1, TrimmedField(CurrentConfig.ClientPath));
    d->SetPathText(2, TrimmedField(CurrentConfig.CompilerPath));
    // A value that differs from the box's runs its Click action, so showing the settings also
    // switches whatever hangs on that box.
    for (int i = 0; i < 4; ++i)
        d->SetCheck(i, CurrentConfig.Options[std::size_t(i)]);
}

void Configuration::ReadConfig() {
    if (!Dialog) return;
    ConfigControls* d = Dialog();
    if (!d) return;
    for (int i = 0; i < 5; ++i)
        CurrentConfig.Colors[std::size_t(i)] = std::int32_t(d->SeeColor(i));
    CurrentConfig.ServerPath = FixedField(TrimmedField(d->PathText(0)));
    CurrentConfig.ClientPath = FixedField(TrimmedField(d->PathText(1)));
    CurrentConfig.CompilerPath = FixedField(TrimmedField(d->PathText(2)));
    for (int i = 0; i < 4; ++i)
        CurrentConfig.Options[std::size_t(i)] = std::int16_t(d->Check(i));
}

void Configuration::ApplyColors() {
    if (!Editor) return;
    Editor->SetColours(ColoursOfRecord(CurrentConfig.Colors));
}

std::string Configuration::ServerPath() const {
    return TrimmedField(CurrentConfig.ServerPath);
}
std::string Configuration::ClientPath() const {
    return TrimmedField(CurrentConfig.ClientPath);
}
std::string Configuration::CompilerPath() const {
    return TrimmedField(CurrentConfig.CompilerPath);
}
std::string Configuration::LastDir() const {
    return TrimmedField(CurrentConfig.LastDir);
}
void Configuration::SetLastDir(const std::string& folder) {
    CurrentConfig.LastDir = FixedField(folder);
}

} // namespace qm
