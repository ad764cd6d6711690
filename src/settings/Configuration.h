// The settings module: the one record CurrentConfig, its file "Config.cfg", and its copies into and out of
// the configuration dialog.
#pragma once

#include "base/Colour.h"
#include "platform/ProgramFiles.h"
#include "settings/ConfigRecord.h"
#include "settings/SettingsDisk.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace qm {

class Vocabulary;

// The dialog's controls that the settings are copied into and out of: the five
// swatches SeeColor, the three path boxes Path and the four check boxes Check.
class ConfigControls {
public:
    virtual ~ConfigControls() = default;
    virtual Colour SeeColor(int index) const = 0;
    virtual void SetSeeColor(int index, Colour colour) = 0;
    virtual std::string PathText(int index) const = 0;
    virtual void SetPathText(int index, const std::string& text) = 0;
    virtual int Check(int index) const = 0;
    // Runs the box's Click action when the value changes, not when it stays.
    virtual void SetCheck(int index, int value) = 0;
};

class Configuration {
public:
    // `place` says where Config.cfg lies at the moment it is asked; LastDir's
    // default is `programFolder`.
    Configuration(SettingsDisk& disk, std::function<platform::ProgramFilePlace()> place,
                  std::string programFolder);

    ConfigRecord CurrentConfig;

    // The dialog, created (and loaded) when it does not exist yet. Unset: the
    // copies to and from the dialog are skipped.
    std::function<ConfigControls*()> Dialog;
    // The editor ApplyColors hands the colours to; null skips it.
    Vocabulary* Editor = nullptr;

    void LoadConfig();
    // Writes over the record as it is on disk at this moment only the fields
    // this run changed, so two copies of the program keep each other's changes.
    void SaveConfig();
    void DefaultConfig();
    // A value a box refuses (an option other than 0, 1 or 2) leaves only that box as it was.
    void ShowConfig();
    // Takes only what the user changed in the dialog since ShowConfig: a value
    // the dialog could not show as it is (a path's bytes, a refused option)
    // stays as the record holds it.
    void ReadConfig();
    void ApplyColors();

    // Trimmed values, as every reader takes them.
    std::string ServerPath() const;
    std::string ClientPath() const;
    std::string CompilerPath() const;
    std::string LastDir() const;
    void SetLastDir(const std::string& folder);

    // Called with a message naming the file and the reason when Config.cfg
    // cannot be read or written; the same message is said once.
    std::function<void(const std::string& message)> ReportFailure;

private:
    void Report(const std::string& message);

    SettingsDisk& disk_;
    std::function<platform::ProgramFilePlace()> place_;
    std::string programFolder_;
    // A file that exists but could not be read is never replaced by what this
    // run made up instead, only by values the user changed in the dialog.
    bool keepUnreadableFile_ = false;
    ConfigRecord madeUp_;
    // The record as this run last read or wrote it: the fields that differ
    // from it are this run's changes.
    ConfigRecord onDisk_;
    // The dialog's values as ShowConfig left them, when it ran.
    struct Shown {
        std::array<Colour, 5> colours{};
        std::array<std::string, 3> paths;
        std::array<int, 4> checks{};
    };
    std::optional<Shown> shown_;
    std::string reported_;
};

// What ConfigRecord values mean to a reader: spaces trimmed from both ends.
std::string TrimmedField(const std::string& field);

} // namespace qm
