// The settings, the catalogue and the configuration dialog as the main window owns them for a run.
#pragma once

#include "platform/FileAssociation.h"
#include "platform/ProgramFiles.h"
#include "settings/Configuration.h"
#include "settings/Functions.h"
#include "settings/SettingsDisk.h"
#include "settings/qt/Config.h"
#include "settings/qt/ConfigDialogs.h"
#include "settings/qt/VbControls.h"

#include <functional>
#include <memory>
#include <string>

namespace qm {

class POLSyntax;

// Where the files lie and what the dialog asks the user through. Members left
// empty get the real ones: the program's files as ProgramFiles places them, the
// desktop's association, Qt's dialogs. Tests hand in a folder and fakes.
struct SettingsUi {
    std::string folder; // both files in this folder
    SettingsDisk* disk = nullptr;
    platform::FileAssociation* association = nullptr;
    ConfigDialogs* dialogs = nullptr;
};

class SettingsSession {
public:
    SettingsSession(POLSyntax& editor, SettingsUi ui = {});
    ~SettingsSession();

    // The program-wide settings record and catalogue.
    Configuration& Settings() { return *settings_; }
    Functions& Catalogue() { return *catalogue_; }

    // The dialog, created hidden (and loaded) when it does not exist.
    Config* Dialog() { return dialog_.Get(); }
    bool DialogExists() const { return dialog_.Exists(); }
    // Shows the dialog, not modal: on its catalogue page with `functionName`
    // in its name box when one is given.
    Config* ShowDialog();
    Config* ShowDialogForFunction(const std::string& functionName);
    // Closes the dialog if it exists, which stores everything once more.
    void CloseDialog() { dialog_.Close(); }

    // Told once of each failure to read or write Config.cfg or Functions.lst,
    // with a message naming the file and the reason.
    std::function<void(const std::string& message)> ReportFailure;

    // Whether completion and argument tips are on, as the editor has them.
    bool AutoCompleteOn() const;
    bool ShowArgsOn() const;

private:
    POLSyntax& editor_;
    std::unique_ptr<SettingsDisk> ownDisk_;
    std::unique_ptr<platform::FileAssociation> ownAssociation_;
    std::unique_ptr<ConfigDialogs> ownDialogs_;
    std::unique_ptr<Configuration> settings_;
    std::unique_ptr<Functions> catalogue_;
    ConfigContext context_;
    LazyWindow<Config> dialog_;
};

} // namespace qm
