// The main window's build and run side: the toolbar, the Output: panel, the Proyect, Options and Help
// commands and the editor's context menu, wired to the window's menus and children.
#pragma once

#include "base/Event.h"
#include "mainwindow/BuildCommands.h"
#include "mainwindow/TextBoxMenuRule.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

class QSize;

namespace qm {

class ButtomPanel;
class FormatDocument;
class ProblemMarks;
class FormMain;
class ShellControlWidget;

class ImageList;

class BuildControls : public QObject {
    Q_OBJECT
public:
    // Builds the toolbar in `designArea` and docks the panel at the window's bottom.
    BuildControls(FormMain& form, QWidget* designArea);
    ~BuildControls() override;

    ButtomPanel* Toolbar() const { return toolbar_; }
    ShellControlWidget* ShellPanel() const { return shell_; }
    BuildCommands& Commands() { return *commands_; }
    // The compiler's diagnostics in the scripts.
    ProblemMarks& Problems() { return *problems_; }
    // Edit > Format Document.
    FormatDocument& Formatter() { return *format_; }

    // Pops the context menu up at a global position and returns when it closes.
    std::function<void(const QPoint& at)> PopupTextBoxMenu;

    // The toolbar at its design place.
    void Place(const QSize& area);
    // The buttons show the list's pictures where it holds their keys; with
    // askTheme, the others the icon theme's picture where it has one.
    void UsePictures(const ImageList& images, bool askTheme);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMessageClick(const std::string& path, std::int32_t line, std::int32_t column);
    void OnCompileEnd(std::int32_t errors);
    void PopUp();
    // A right-click outside the selection puts the caret where it was.
    void CaretToRightClick(const QPoint& at);

    FormMain& form_;
    ButtomPanel* toolbar_ = nullptr;
    ShellControlWidget* shell_ = nullptr;
    std::unique_ptr<BuildCommands> commands_;
    std::unique_ptr<ProblemMarks> problems_;
    std::unique_ptr<FormatDocument> format_;
    TextBoxMenuRule menuRule_;
    std::vector<Connection> connections_;
};

} // namespace qm
