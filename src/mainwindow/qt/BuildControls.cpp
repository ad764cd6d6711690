// Wires the build and run commands to the menus, the toolbar, the panel and the editor's mouse.
#include "mainwindow/qt/BuildControls.h"

#include "base/Twips.h"
#include "documents/FileManagment.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "editor/qt/QtScriptView.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/ButtomPanel.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/FormatDocument.h"
#include "mainwindow/qt/Help.h"
#include "mainwindow/qt/ProblemMarks.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/FileIO.h"
#include "platform/Processes.h"
#include "platform/ProgramFiles.h"
#include "settings/Configuration.h"
#include "settings/qt/SettingsSession.h"
#include "tools/qt/ShellControlWidget.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace qm {

namespace {

// The toolbar's place on the window, in twips (its top reaches above the area).
constexpr int ToolbarLeft = 120, ToolbarTop = -60, ToolbarWidth = 6615, ToolbarHeight = 735;

// Gives the masks TextBoxMenuRule works with. Another button becomes 0, which adds nothing to the
// held mask, yet pressed while the right button is down it still counts as one that joined.
std::int16_t ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

} // namespace

void BuildControls::UsePictures(const ImageList& images, bool askTheme) {
    for (int i = 0; i < ButtomPanel::ButtomCount; ++i) {
        QToolButton* button = toolbar_->Buttom(i);
        // The list's own picture wins over the theme's. The theme lookup gets the present icon as
        // its fallback, so a button without a picture in either source keeps the one it has.
        const QIcon picture = images.Image(ButtomPanel::PictureKey(i));
        if (!picture.isNull())
            button->setIcon(picture);
        else if (askTheme)
            button->setIcon(QIcon::fromTheme(QString::fromLatin1(ButtomPanel::ThemeIcon(i)), button->icon()));
    }
}

BuildControls::BuildControls(FormMain& form, QWidget* designArea) : form_(form) {
    toolbar_ = new ButtomPanel(designArea);
    toolbar_->setObjectName(QStringLiteral("ButtomPanel1"));
    UsePictures(form.Images(), false);

    // Passed as a function, so the path of the batch file is looked up when the panel asks for it,
    // not here.
    shell_ = new ShellControlWidget([] { return platform::LocateProgramFile("Compile.bat").writePath; },
                                    nullptr, &form);
    form.addDockWidget(Qt::BottomDockWidgetArea, shell_);
    shell_->hide();

    POLSyntaxWidget* editor = form.EditorWidget();
    // Needs shell_ and the editor to exist already, since it is handed objects that belong to
    // both.
    commands_ = std::make_unique<BuildCommands>(form.Store(), form.TabStripWidget()->Model(),
                                                editor->syntax(), shell_->Shell());
    BuildCommands& c = *commands_;
    DocumentCommands& d = form.Documents();
    // Reads the settings at each call, so paths changed in the configuration dialog count without
    // any rewiring.
    c.Paths = [&form] {
        const Configuration& settings = form.Settings().Settings();
        return ToolPaths{settings.CompilerPath(), settings.ServerPath(), settings.ClientPath()};
    };
    c.ShowConfiguration = [&form] { form.Settings().ShowDialog(); };
    c.ShowFunctionPage = [&form](const std::string& name) { form.Settings().ShowDialogForFunction(name); };
    c.FileNew = [&d] { d.FileNew(); };
    c.FileOpen = [&d] { d.FileOpen(); };
    c.FileSave = [&d] { d.FileSave(); };
    c.EditCopy = [&d] { d.EditCopy(); };
    c.EditCut = [&d] { d.EditCut(); };
    c.EditPaste = [&d] { d.EditPaste(); };
    c.ShowInfo = [&form] {
        // Not modal: the main window stays usable.
        Help* about = form.AboutBox().Get();
        about->show();
        about->raise();
        about->activateWindow();
    };

    // One row for each menu item that simply runs a command. The member pointer type admits only
    // BuildCommands methods without arguments or result; items that need more are connected
    // separately below.
    const std::pair<QAction*, void (BuildCommands::*)()> items[] = {
        {form.mnuCompileThis, &BuildCommands::CompileThis},
        {form.mnuCompileAll, &BuildCommands::CompileAll},
        {form.mnuProyectOpenUOClient, &BuildCommands::OpenUOClient},
        {form.mnuProyectOpenServer, &BuildCommands::OpenServer},
        {form.mnuOptionsConfiguration, &BuildCommands::OptionsConfiguration},
        {form.mnuHelpInfo, &BuildCommands::HelpInfo},
        {form.mnuTextBoxMenuAddFunction, &BuildCommands::TextBoxMenuAddFunction},
        {form.mnuTextBoxMenuCut, &BuildCommands::TextBoxMenuCut},
        {form.mnuTextBoxMenuCopy, &BuildCommands::TextBoxMenuCopy},
        {form.mnuTextBoxMenuPaste, &BuildCommands::TextBoxMenuPaste},
    };
    // The lambda copies the member pointer, because it runs long after the loop variable is gone,
    // and reaches the commands through commands_.
    for (const auto& [item, command] : items)
        connect(item, &QAction::triggered, this, [this, command = command] { ((*commands_).*command)(); });

    // Created before format_, which is handed a reference to it.
    problems_ = std::make_unique<ProblemMarks>(form, *shell_);
    format_ = std::make_unique<FormatDocument>(form, *problems_,
                                               [this] { return commands_->TrimmedPaths().compilerPath; });
    connections_.push_back(d.DocumentShownChanged.Connect([this] { format_->UpdateEnabled(); }));
    // Options > Compile on Save: quietly, the panel opening only for errors.
    connections_.push_back(d.FileSaved.Connect([this, &form](std::string& path) {
        if (!form.mnuOptionsCompileOnSave->isChecked()) return;
        // Comes before CompileSaved, so the panel already knows the run is a quiet one when the
        // compile starts.
        shell_->RunQuietly();
        commands_->CompileSaved(path);
    }));
    connect(form.mnuProyectNextProblem, &QAction::triggered, this, [this] { problems_->Step(true); });
    connect(form.mnuProyectPreviousProblem, &QAction::triggered, this, [this] { problems_->Step(false); });

    connections_.push_back(
        toolbar_->OnClick.Connect([this](std::int16_t& index) { commands_->ButtomClick(index); }));
    connections_.push_back(
        shell_->OnMessageClick.Connect([this](std::string& path, std::int32_t& line, std::int32_t& column) {
            OnMessageClick(path, line, column);
        }));
    connections_.push_back(
        shell_->OnCompileEnd.Connect([this](std::int32_t& errors) { OnCompileEnd(errors); }));
    // The notice arrives as bytes in the local encoding, hence the conversion before it is shown.
    connections_.push_back(shell_->OnStillRunning.Connect([this](std::string& notice) {
        form_.StatusPanels()->Panel(1)->setText(
            QString::fromLocal8Bit(notice.data(), qsizetype(notice.size())));
    }));

    // The context menu: a move with the right button alone held, or a plain right
    // click's release; the box's own menu stays off.
    PopupTextBoxMenu = [&form](const QPoint& at) { form.mnuTextBoxMenu->exec(at); };
    // Moves come through the editor's event, presses and releases through the event filter below.
    // menuRule_ needs both: a menu opened by a move must not open again on the release.
    connections_.push_back(
        editor->syntax().MouseMove.Connect([this](std::int16_t& button, std::int16_t&, float&, float&) {
            if (menuRule_.MouseMove(button)) PopUp();
        }));
    // Qt delivers a scroll area's mouse events to its viewport, so a filter on the box itself
    // would miss them.
    editor->RTB().viewport()->installEventFilter(this);
}

// Defined here, where ProblemMarks and FormatDocument are complete types, as unique_ptr needs to
// delete them. Members go in reverse order, so format_ is destroyed before the problems_ it was
// given.
BuildControls::~BuildControls() = default;

void BuildControls::Place(const QSize& area) {
    (void)area;
    // Each axis scales by its own density. At 96 dots per inch the toolbar sits at 8, -4 and
    // measures 441 by 49 pixels.
    const double dpiX = toolbar_->logicalDpiX();
    const double dpiY = toolbar_->logicalDpiY();
    toolbar_->setGeometry(TwipsToPixels(ToolbarLeft, dpiX), TwipsToPixels(ToolbarTop, dpiY),
                          TwipsToPixels(ToolbarWidth, dpiX), TwipsToPixels(ToolbarHeight, dpiY));
}

bool BuildControls::eventFilter(QObject* watched, QEvent* event) {
    // Only watched, never taken: the box handles its presses as always.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        menuRule_.MouseDown(ButtonOf(press->button()));
        // The caret moves on the press, before a move or the release can open the menu, so the
        // menu's commands find it at the clicked place.
        if (press->button() == Qt::RightButton) CaretToRightClick(press->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (menuRule_.MouseUp(ButtonOf(static_cast<QMouseEvent*>(event)->button()))) PopUp();
    }
    return QObject::eventFilter(watched, event);
}

void BuildControls::CaretToRightClick(const QPoint& at) {
    // As other editors do: the context menu acts where it was opened, unless
    // that is inside the selection it may cut or copy.
    QtScriptView& box = form_.EditorWidget()->RTB();
    // Without a document there is no caret to place.
    if (form_.TabStripWidget()->Model().GetTab() == 0) return;
    const std::int32_t pos = box.PositionInView(at);
    const std::int32_t from = box.SelStart(), to = from + box.SelLength();
    // Both ends count as inside: with a selection from 10 of length 5, clicks at 10 to 15 leave it
    // alone.
    if (box.SelLength() > 0 && pos >= from && pos <= to) return;
    form_.EditorWidget()->syntax().SetPosition(pos);
}

void BuildControls::PopUp() {
    // The filter's events carry positions within the box, while the popup wants a global one, so
    // the cursor is asked directly.
    if (PopupTextBoxMenu) PopupTextBoxMenu(QCursor::pos());
}

void BuildControls::OnMessageClick(const std::string& path, std::int32_t line, std::int32_t column) {
    // Opening through the store would create a missing file empty.
    if (!platform::FileExists(path)) return;
    form_.Documents().OpenPath(path, "");
    FileManagment& store = form_.Store();
    // Read after OpenPath, since opening may leave another document shown; line and column would
    // then land in the wrong script.
    const std::int32_t shown = form_.TabStripWidget()->Model().GetTab();
    // The document of that file, whatever name it was opened under (the compiler
    // prints real paths; the user may have come through a link).
    if (shown <= 0 || shown > store.max() || store.FindOpen(path) != shown) return;
    POLSyntax& editor = form_.EditorWidget()->syntax();
    editor.GoToLine(line, column);
    // Moves the keyboard focus to the script, so typing goes on at the reported place.
    form_.EditorWidget()->RTB().setFocus();
}

void BuildControls::OnCompileEnd(std::int32_t errors) {
    // Without errors the status panel keeps the text it has.
    if (errors <= 0) return;
    const QString text = errors == 1 ? QStringLiteral("The compiler found 1 error.")
                                     : QStringLiteral("The compiler found %1 errors.").arg(errors);
    form_.StatusPanels()->Panel(1)->setText(text);
}

} // namespace qm
