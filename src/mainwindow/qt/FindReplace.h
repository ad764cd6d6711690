// The Find/Replace window: a search text, a direction and, for replacing, a replacement text, handed to
// the editor's FindText.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class POLSyntax;

// Shown without being modal while its owner (the main window) is disabled;
// closing it, by its close box, Escape or at shut-down, enables the owner again.
// A top-level window of its own, so that disabling the owner leaves it usable.
// Load() is its initial state: empty boxes, "DOWN", the replace row hidden.
class FindReplace : public QWidget {
public:
    // Both must outlive the window.
    FindReplace(POLSyntax& editor, QWidget& owner);

    void Load();
    // Ctrl+F and Ctrl+R: disable the owner and show the window; Replace also shows
    // the replace row. The search text has the focus.
    void ShowFind();
    void ShowReplace();

    // The Click of the two buttons.
    void FindClick();
    void ReplaceClick();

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

protected:
    // The window's QueryUnload.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowWindow();

    POLSyntax& editor_;
    QWidget& owner_;
};

} // namespace qm
