// The settings module: the one record CurrentConfig, its file "Config.cfg", and its copies into and out of
// the configuration dialog.
#pragma once

#include "base/Colour.h"
#include "platform/ProgramFiles.h"
#include "settings/ConfigRecord.h"
#include "settings/SettingsDisk.h"

#include <functional>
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
    void SaveConfig();
    void DefaultConfig();
    void ShowConfig();
    void ReadConfig();
    void ApplyColors();

    // Trimmed values, as every reader takes them.
    std::string ServerPath() const;
    std::string ClientPath() const;
    std::string CompilerPath() const;
    std::string LastDir() const;
    void SetLastDir(const std::string& folder);

private:
    SettingsDisk& disk_;
    std::function<platform::ProgramFilePlace()> place_;
    std::string programFolder_;
    // A file that exists but could not be read is never replaced by what this
    // run made up instead, only by values the user changed in the dialog.
    bool keepUnreadableFile_ = false;
    ConfigRecord madeUp_;
};

// What ConfigRecord values mean to a reader: spaces trimmed from both ends.
std::string TrimmedField(const std::string& field);

} // namespace qm
