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

// `mine` with the fields this run changed (those that differ from `base`) over `disk`.
ConfigRecord Merged(const ConfigRecord& mine, const ConfigRecord& base, ConfigRecord disk) {
    auto take = [](auto& to, const auto& from, const auto& old) {
        if (from != old) to = from;
    };
    take(disk.ServerPath, mine.ServerPath, base.ServerPath);
    take(disk.ClientPath, mine.ClientPath, base.ClientPath);
    take(disk.CompilerPath, mine.CompilerPath, base.CompilerPath);
    take(disk.LastDir, mine.LastDir, base.LastDir);
    for (std::size_t i = 0; i < disk.Colors.size(); ++i)
        take(disk.Colors[i], mine.Colors[i], base.Colors[i]);
    for (std::size_t i = 0; i < disk.Options.size(); ++i)
        take(disk.Options[i], mine.Options[i], base.Options[i]);
    return disk;
}

} // namespace

std::string TrimmedField(const std::string& field) {
    return TrimSpaces(field);
}

Configuration::Configuration(SettingsDisk& disk, std::function<platform::ProgramFilePlace()> place,
                             std::string programFolder)
    : disk_(disk), place_(std::move(place)), programFolder_(std::move(programFolder)) {}

void Configuration::LoadConfig() {
    SettingsDisk::Contents file;
    std::int64_t records = 0;
    const GuardedStep steps[] = {
        {"Count the records of Config.cfg",
         [&] {
             file = disk_.Read(place_().readPath);
             if (file.state == SettingsDisk::State::Read)
                 records = ConfigRecordCount(std::int64_t(file.bytes.size()));
             if (file.state == SettingsDisk::State::Unreadable) Report(file.error);
         }},
        {"Write the defaults when there is no record",
         [&] {
             if (records != 0) return;
             DefaultConfig();
             if (file.state == SettingsDisk::State::Unreadable) {
                 keepUnreadableFile_ = true;
                 madeUp_ = CurrentConfig;
                 return;
             }
             SaveConfig();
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
                 std::swap(base, CurrentConfig);
                 DefaultConfig();
                 std::swap(base, CurrentConfig);
             }
             CurrentConfig = ParseConfig(file.bytes, base);
             onDisk_ = CurrentConfig;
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
        if (SameDialogValues(CurrentConfig, madeUp_)) return;
        keepUnreadableFile_ = false;
    }
    const platform::ProgramFilePlace place = place_();
    // The bytes after the record in an existing file are kept.
    SettingsDisk::Contents old = disk_.Read(place.writePath);
    if (old.state == SettingsDisk::State::Missing && place.readPath != place.writePath)
        old = disk_.Read(place.readPath);
    // Another copy of the program may have saved since this one read the file.
    if (old.state == SettingsDisk::State::Read && ConfigRecordCount(std::int64_t(old.bytes.size())) != 0) {
        // The other copy's changes are this run's values from now on.
        CurrentConfig = Merged(CurrentConfig, onDisk_, ParseConfig(old.bytes, onDisk_));
    }
    std::string bytes = SerializeConfig(CurrentConfig);
    if (old.state == SettingsDisk::State::Read && old.bytes.size() > ConfigRecord::RecordSize)
        bytes.append(old.bytes, ConfigRecord::RecordSize);
    if (std::string error = disk_.Write(place.writePath, bytes); !error.empty()) {
        Report(error);
        return;
    }
    reported_.clear(); // a later failure is news again
    onDisk_ = CurrentConfig;
}

void Configuration::Report(const std::string& message) {
    if (message == reported_) return;
    reported_ = message;
    if (ReportFailure) ReportFailure(message);
}

void Configuration::DefaultConfig() {
    CurrentConfig = ConfigRecord{};
    CurrentConfig.LastDir = FixedField(programFolder_);
    // Made-up values are no change of this run's: a file written meanwhile keeps its own.
    onDisk_ = CurrentConfig;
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
    // Each box on its own: one it refuses does not keep the others from their values.
    for (int i = 0; i < 4; ++i)
        RunGuarded([&] { d->SetCheck(i, CurrentConfig.Options[std::size_t(i)]); });
    Shown shown;
    for (int i = 0; i < 5; ++i)
        shown.colours[std::size_t(i)] = d->SeeColor(i);
    for (int i = 0; i < 3; ++i)
        shown.paths[std::size_t(i)] = d->PathText(i);
    for (int i = 0; i < 4; ++i)
        shown.checks[std::size_t(i)] = d->Check(i);
    shown_ = std::move(shown);
}

void Configuration::ReadConfig() {
    if (!Dialog) return;
    ConfigControls* d = Dialog();
    if (!d) return;
    // Without a ShowConfig every value counts as the user's.
    const bool known = shown_.has_value();
    Shown now;
    for (int i = 0; i < 5; ++i) {
        now.colours[std::size_t(i)] = d->SeeColor(i);
        if (!known || now.colours[std::size_t(i)] != shown_->colours[std::size_t(i)])
            CurrentConfig.Colors[std::size_t(i)] = std::int32_t(now.colours[std::size_t(i)]);
    }
    std::string* paths[] = {&CurrentConfig.ServerPath, &CurrentConfig.ClientPath,
                            &CurrentConfig.CompilerPath};
    for (int i = 0; i < 3; ++i) {
        now.paths[std::size_t(i)] = d->PathText(i);
        if (!known || now.paths[std::size_t(i)] != shown_->paths[std::size_t(i)])
            *paths[i] = FixedField(TrimmedField(now.paths[std::size_t(i)]));
    }
    for (int i = 0; i < 4; ++i) {
        now.checks[std::size_t(i)] = d->Check(i);
        if (!known || now.checks[std::size_t(i)] != shown_->checks[std::size_t(i)])
            CurrentConfig.Options[std::size_t(i)] = std::int16_t(now.checks[std::size_t(i)]);
    }
    shown_ = std::move(now);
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
