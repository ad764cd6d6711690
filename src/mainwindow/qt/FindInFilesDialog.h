// Search > Find in Files...: the search text with its options, the folder, the file patterns and the
// subfolders switch.
#pragma once

#include "mainwindow/FindInFiles.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qm {

class SearchMemory;

// Kept while the window lives, so that its folder and patterns stay as the
// user left them; Match case, Whole word and the search text's list are the
// search memory's, shared with the Find/Replace window.
class FindInFilesDialog : public QDialog {
public:
    FindInFilesDialog(SearchMemory& memory, QWidget* parent);

    // Shows it with `seed` as the search text (when not empty) and, until the
    // user chooses one, `folder` as the folder.
    void Open(const QString& seed, const QString& folder);
    // The search the boxes ask for; nullopt when the search text holds a
    // character no script byte shows, or is empty.
    std::optional<FindInFilesQuery> Query() const;

    // Find was pressed with a search to run.
    std::function<void(const FindInFilesQuery&)> OnFind;
    // The search text could not be searched for.
    std::function<void()> OnNothingToFind;
    // The memory changed and wants keeping.
    std::function<void()> MemoryChanged;
    // Asks for a folder; Qt's folder dialog unless replaced.
    std::function<QString(const QString& start)> AskFolder;

    QComboBox* SearchText = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* WholeWord = nullptr;
    QLineEdit* Folder = nullptr;
    QPushButton* Browse = nullptr;
    QLineEdit* Patterns = nullptr;
    QCheckBox* Subfolders = nullptr;
    QPushButton* FindButton = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void FindClicked();

    SearchMemory& memory_;
    bool folderChosen_ = false;
};

} // namespace qm
