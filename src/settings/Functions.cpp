/*
 * Passes the function catalogue between its file, the dialog's list and the editor, with
 * CatalogueLines as the copy that each step works on. Loading and reading replace it; showing and
 * saving hand it on. An edit made in the list therefore reaches the file only when ReadFunctions
 * runs before SaveFunctions.
 */
#include "settings/Functions.h"

#include "editor/Vocabulary.h"
#include "settings/Catalogue.h"

namespace qm {

Functions::Functions(SettingsDisk& disk, std::function<platform::ProgramFilePlace()> place)
    : disk_(disk), place_(std::move(place)) {}

void Functions::LoadFunctions() {
    // Set before the read, so a missing or unreadable file leaves an empty catalogue instead of
    // the previous lines.
    CatalogueLines.assign(1, std::string());
    const SettingsDisk::Contents file = disk_.Read(place_().readPath);
    keepUnreadableFile_ = file.state == SettingsDisk::State::Unreadable;
    if (keepUnreadableFile_) Report(file.error);
    if (file.state != SettingsDisk::State::Read) return;
    CatalogueLines = ReadCatalogueLines(file.bytes);
}

void Functions::ShowFunctions() {
    CatalogueControls* list = Dialog ? Dialog() : nullptr;
    std::vector<std::string> entries;
    for (const std::string& line : CatalogueLines)
        if (!line.empty()) entries.push_back(line);
    const std::size_t count = entries.size();
    if (list) list->FillFunctions(std::move(entries));
    const CatalogueTexts texts = BuildCatalogueTexts(CatalogueLines);
    if (Editor) {
        Editor->SetSTR_Funciones(texts.names);
        Editor->SetSTR_FunctionsSyntax(texts.signatures);
    }
    if (list) list->SetFuncNum(std::to_string(count) + ":0");
}

void Functions::ReadFunctions() {
    CatalogueControls* list = Dialog ? Dialog() : nullptr;
    if (!list) return;
    CatalogueLines = list->FunctionEntries();
    CatalogueLines.emplace_back();
}

// After an unreadable load, a catalogue of nothing but empty lines is not written. One non-empty
// line lifts the guard, and later saves go straight to the write.
void Functions::SaveFunctions() {
    if (keepUnreadableFile_) {
        bool any = false;
        for (const std::string& line : CatalogueLines)
            any = any || !line.empty();
        if (!any) return;
        keepUnreadableFile_ = false;
    }
    const std::string error = disk_.Write(place_().writePath, WriteCatalogueLines(CatalogueLines));
    if (error.empty())
        reported_.clear(); // a later failure is news again
    else
        Report(error);
}

void Functions::Report(const std::string& message) {
    if (message == reported_) return;
    reported_ = message;
    if (ReportFailure) ReportFailure(message);
}

} // namespace qm
