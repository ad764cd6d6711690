// Search > Find in Files... on the main window: its dialog, its run into the Output: panel, and the open
// documents' texts.
#pragma once

#include "mainwindow/FindInFiles.h"

#include <functional>
#include <memory>
#include <vector>

namespace qm {

class FindInFilesDialog;
class FindInFilesRun;
class FormMain;
class SearchMemory;

class FindInFilesControls {
public:
    // All must outlive the controls; the window's build side (its Output: panel) must exist.
    FindInFilesControls(FormMain& form, SearchMemory& memory);
    ~FindInFilesControls();

    // The menu command: the dialog, on the selection or the word at the caret,
    // at the scripts root of the compiler's configuration or else the file panel's folder.
    void Open();
    // Runs a search as the dialog's Find does.
    void Start(const FindInFilesQuery& query);

    FindInFilesDialog* Dialog() const { return dialog_; }
    FindInFilesRun& Run() const { return *run_; }
    std::function<void()> MemoryChanged;

    // The documents open in the editor, each as it is now (the shown one from the editor).
    std::vector<OpenText> OpenTexts() const;

private:
    FormMain& form_;
    SearchMemory& memory_;
    FindInFilesDialog* dialog_ = nullptr;
    std::unique_ptr<FindInFilesRun> run_;
};

} // namespace qm
