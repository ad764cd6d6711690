// The Find/Replace window: a search text, a direction and, for replacing, a replacement text, handed to
// the editor's FindText.
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class POLSyntax;
class SearchMemory;

// Shown without being modal while its owner (the main window) is disabled;
// closing it, by its close box, Escape or at shut-down, enables the owner again.
// A top-level window of its own, so that disabling the owner leaves it usable.
// Load() is its initial state: empty boxes, "DOWN", the replace row hidden.
// Beside the designed controls: Match case and Whole word, taken from and kept
// in the search memory, Replace All, and the last searches as the search
// text's drop-down list.
class FindReplace : public QWidget {
public:
    // All three must outlive the window.
    FindReplace(POLSyntax& editor, QWidget& owner, SearchMemory& memory);

    // What a search has to say (status panel 1), and that the memory changed (to be kept).
    std::function<void(const QString&)> ShowStatus;
    std::function<void()> MemoryChanged;

    void Load();
    // Ctrl+F and Ctrl+R: disable the owner and show the window; Replace also shows
    // the replace row. The search text has the focus.
    void ShowFind();
    void ShowReplace();

    // The Click of the buttons.
    void FindClick();
    void ReplaceClick();
    void ReplaceAllClick();

    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option1 = nullptr; // "UP"
    QRadioButton* Option2 = nullptr; // "DOWN"
    QGroupBox* FrameFind = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TextToFind = nullptr;
    QPushButton* Find = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TextToReplace = nullptr;
    QPushButton* Replace = nullptr;
    // The search text's list of the last searches; TextToFind is its edit line.
    QComboBox* TextToFindList = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* WholeWord = nullptr;
    QPushButton* ReplaceAll = nullptr;

protected:
    // The window's QueryUnload.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowWindow();
    void StepAside();
    void Say(const std::string& message);
    // The search text is kept among the last searches, which the list shows again.
    void Remember(const std::string& text);
    void FillHistory();

    POLSyntax& editor_;
    QWidget& owner_;
    SearchMemory& memory_;
};

} // namespace qm
