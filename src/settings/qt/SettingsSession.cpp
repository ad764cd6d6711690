/*
 * Builds the settings record, the catalogue and the services they need, and ties them to one
 * dialog made on demand. Services the caller left null are created and owned here; those handed in
 * stay the caller's and must outlive the session. Record and catalogue reach the dialog and the
 * editor's vocabulary through hooks set in the constructor, and their failures go out through
 * ReportFailure.
 */
#include "settings/qt/SettingsSession.h"

#include "editor/POLSyntax.h"
#include "platform/Platform.h"

#include <QMessageBox>
#include <QTabWidget>

namespace qm {

namespace {

std::function<platform::ProgramFilePlace()> PlaceOf(const std::string& folder, const char* name) {
    // The lambda keeps only the pointer, so `name` must outlive it, as the string literals passed
    // below do.
    if (folder.empty()) return [name] { return platform::LocateProgramFile(name); };
    const std::string path = folder + platform::PathSeparator + name;
    return [path] { return platform::ProgramFilePlace{path, path}; };
}

} // namespace

// The factory reads context_ when it runs, and context_ is filled by the constructor's last
// statement, so the dialog must not be requested earlier.
SettingsSession::SettingsSession(POLSyntax& editor, SettingsUi ui)
    : editor_(editor), dialog_([this] { return new Config(context_); }) {
    if (!ui.disk) {
        ownDisk_ = std::make_unique<PlatformSettingsDisk>();
        ui.disk = ownDisk_.get();
    }
    if (!ui.association) {
        ownAssociation_ = platform::MakeSystemFileAssociation();
        ownAssociation_->ShowMessage = [](const std::string& text) {
            QMessageBox::information(nullptr, QString(), QString::fromLatin1(text.c_str()));
        };
        ui.association = ownAssociation_.get();
    }
    if (!ui.dialogs) {
        ownDialogs_ = std::make_unique<QtConfigDialogs>();
        ui.dialogs = ownDialogs_.get();
    }
    const std::string programFolder = ui.folder.empty() ? platform::ProgramFolder() : ui.folder;
    settings_ = std::make_unique<Configuration>(*ui.disk, PlaceOf(ui.folder, "Config.cfg"), programFolder);
    catalogue_ = std::make_unique<Functions>(*ui.disk, PlaceOf(ui.folder, "Functions.lst"));
    settings_->Dialog = [this]() -> ConfigControls* { return dialog_.Get(); };
    settings_->Editor = &editor_.vocab();
    catalogue_->Dialog = [this]() -> CatalogueControls* { return dialog_.Get(); };
    catalogue_->Editor = &editor_.vocab();
    // Looks up ReportFailure at each call, so the owner may set it after construction; messages
    // that come while it is empty are dropped.
    const auto report = [this](const std::string& message) {
        if (ReportFailure) ReportFailure(message);
    };
    settings_->ReportFailure = report;
    catalogue_->ReportFailure = report;
    context_ = {settings_.get(), catalogue_.get(), &editor_, ui.association, ui.dialogs};
}

// Members go in reverse order of declaration: dialog_ first, while everything context_ points to
// still exists, and ReportFailure last.
SettingsSession::~SettingsSession() = default;

Config* SettingsSession::ShowDialog() {
    Config* dialog = dialog_.Get();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

Config* SettingsSession::ShowDialogForFunction(const std::string& functionName) {
    Config* dialog = dialog_.Get();
    // Pages count from zero, so 3 is the fourth. Page and name are set before the window is shown.
    dialog->SSTab->setCurrentIndex(3);
    dialog->SetFunctionNameText(functionName);
    return ShowDialog();
}

bool SettingsSession::AutoCompleteOn() const {
    return editor_.vocab().AutoCompleteOn();
}

bool SettingsSession::ShowArgsOn() const {
    return editor_.vocab().ShowFuncOn();
}

} // namespace qm
