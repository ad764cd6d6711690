// The catalogue module: CatalogueLines, its file "Functions.lst", the dialog's list and the editor's two
// texts.
#pragma once

#include "platform/ProgramFiles.h"
#include "settings/SettingsDisk.h"

#include <functional>
#include <string>
#include <vector>

namespace qm {

class Vocabulary;

// The dialog's sorted list ListFunctions and its count label FuncNum.
class CatalogueControls {
public:
    virtual ~CatalogueControls() = default;
    // Replaces the entries; the list sorts them (CatalogueLess), equal entries
    // in the order given, as adding them one by one would.
    virtual void FillFunctions(std::vector<std::string> entries) = 0;
    // Adds an entry in its sorted place, after its equals.
    virtual void AddFunctionEntry(const std::string& entry) = 0;
    // The entries from first to last in the list's order.
    virtual std::vector<std::string> FunctionEntries() const = 0;
    virtual void SetFuncNum(const std::string& caption) = 0;
};

class Functions {
public:
    Functions(SettingsDisk& disk, std::function<platform::ProgramFilePlace()> place);

    // The catalogue; elements that are empty are not entries. After loading and
    // after ReadFunctions it ends with exactly one empty element.
    std::vector<std::string> CatalogueLines{std::string()};

    std::function<CatalogueControls*()> Dialog;
    Vocabulary* Editor = nullptr;

    void LoadFunctions();
    void ShowFunctions();
    void ReadFunctions();
    void SaveFunctions();

    // Called with a message naming the file and the reason when Functions.lst
    // cannot be read or written; the same message is said once.
    std::function<void(const std::string& message)> ReportFailure;

private:
    void Report(const std::string& message);
    std::string reported_;
    SettingsDisk& disk_;
    std::function<platform::ProgramFilePlace()> place_;
    // A file that exists but could not be read is only replaced once the user
    // has given the list other entries than the (empty) ones this run had.
    bool keepUnreadableFile_ = false;
};

} // namespace qm
