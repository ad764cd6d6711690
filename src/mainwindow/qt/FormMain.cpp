// The main window: built at its design size in twips, started through a list of guarded steps, ended through
// another.
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/KeyboardReach.h"

#include "base/Twips.h"
#include "completion/qt/EditorPopups.h"
#include "completion/qt/ScriptAssistSession.h"
#include "documents/FileManagment.h"
#include "documents/qt/DisplayName.h"
#include "documents/qt/FileBrowserWidget.h"
#include "documents/qt/LocalText.h"
#include "documents/qt/MultiTabWidget.h"
#include "documents/qt/QtDocumentDialogs.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/MenuCaptions.h"
#include "mainwindow/ScriptNavigation.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/FindInFilesControls.h"
#include "mainwindow/qt/FindReplace.h"
#include "mainwindow/qt/FirstPaint.h"
#include "mainwindow/qt/Help.h"
#include "mainwindow/qt/PanelHandle.h"
#include "mainwindow/qt/QtDocumentPrompts.h"
#include "mainwindow/qt/QtDocumentView.h"
#include "mainwindow/qt/QtRecoveryPrompts.h"
#include "mainwindow/qt/RecoveryWatch.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/AppExePath.h"
#include "platform/FileIO.h"
#include "platform/Platform.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFiles.h"
#include "settings/qt/IniSettings.h"
#include "settings/qt/ProgramIcon.h"
#include "settings/qt/SettingsSession.h"
#include "workspace/qt/WorkspaceSession.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

namespace qm {

namespace {

// The window is designed at 15240 x 10380 twips of client area; the status bar
// takes the bottom 375 of them, so the children live in the rest.
constexpr int DesignWidth = 15240;
constexpr int DesignHeight = 10380;
constexpr int StatusBarHeight = 375;
// The area measures 10380 - 375 = 10005 twips. The bottom margins in Place() are taken from this
// height, not from DesignHeight, because the central widget ends where the status bar begins.
constexpr int DesignAreaHeight = DesignHeight - StatusBarHeight;

// A child's design place. The editor and the tab strip keep their distance to
// the window's right edge (and the editor to the bottom) as the window changes
// size; everything else stays where it was designed.
struct DesignPlace {
    int left, top, width, height;
    bool growRight, growDown;
};

// What the whole program's resident memory grows by for each byte of a script
// it opens (the text document, its layouts, the colours, the gutter), as the
// Program/Memory benchmark measures it (30 with a 10 MB script), with a little
// room to spare; a script that would need more than the system has left is
// refused instead of taking the program down.
constexpr double EditorMemoryPerByte = 32;
// And for each line: the text document keeps a block of about 136 bytes per
// line, so a file of short lines costs far more than its bytes say.
constexpr double EditorMemoryPerLine = 136;

// The margins kept on resizing follow from these numbers: 15240 - 2640 - 12375 = 225 twips to the
// right of the editor and the tab strip, and 10005 - 1080 - 8895 = 30 below the editor. The strip
// ends at 600 + 495 = 1095, so it reaches 15 twips into the editor's top edge at 1080.
constexpr DesignPlace EditorPlace{2640, 1080, 12375, 8895, true, true};
constexpr DesignPlace TabStripPlace{2640, 600, 12375, 495, true, false};
// Its bottom, 600 + 9375 = 9975, lines up with the editor's at the design size. In a taller window
// the editor grows past it, since the panel keeps its height.
constexpr DesignPlace FilePanelPlace{120, 600, 2415, 9375, false, false};

// Turns a design place into pixels inside an area of the given size, which is already in pixels.
// At 96 dpi a pixel is 15 twips, so the editor starts at (176, 72) with margins of 15 and 2. In an
// area of 1016 x 667 it becomes 1016 - 176 - 15 = 825 wide and 667 - 72 - 2 = 593 high, which is
// its design size again. A null child is skipped, so this may run before the children exist.
void Place(QWidget* child, const DesignPlace& place, QSize area) {
    if (!child) return;
    const double dpiX = child->logicalDpiX();
    const double dpiY = child->logicalDpiY();
    const int left = TwipsToPixels(place.left, dpiX);
    const int top = TwipsToPixels(place.top, dpiY);
    int width = TwipsToPixels(place.width, dpiX);
    int height = TwipsToPixels(place.height, dpiY);
    if (place.growRight) {
        const int rightMargin = TwipsToPixels(DesignWidth - place.left - place.width, dpiX);
        // An area smaller than the left edge plus the margin would give a negative width; the
        // child then shrinks to nothing instead.
        width = std::max(0, area.width() - left - rightMargin);
    }
    if (place.growDown) {
        const int bottomMargin = TwipsToPixels(DesignAreaHeight - place.top - place.height, dpiY);
        height = std::max(0, area.height() - top - bottomMargin);
    }
    child->setGeometry(left, top, width, height);
}

// Menus and the status bar keep the desktop's font; the form's own font is for
// the controls placed on it.
QFont DesktopFont(const QWidget* widget) {
    QFont font = QApplication::font(widget);
    // Marking every property as set explicitly stops Qt from filling the unset ones from the
    // parent. Without it the bold Arial set on the window would show through in the menu bar and
    // the status bar.
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

// The menu and its action both get the name. SubClassMenuXP() looks for QActions by object name,
// so a menu's own caption can be replaced only through the name on menuAction(). The bar is the
// menu's parent and deletes it.
QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption) {
    auto* menu = new QMenu(QString::fromLatin1(caption), bar);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    bar->addMenu(menu);
    return menu;
}

QMenu* AddSubMenu(QMenu* parent, const char* name, const char* caption) {
    auto* menu = new QMenu(QString::fromLatin1(caption), parent);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    parent->addMenu(menu);
    return menu;
}

// The name is the key by which SubClassMenuXP() finds the item, so it has to match the table of
// captions. Without a shortcut argument the item gets an empty key sequence, which means no
// shortcut.
QAction* AddItem(QMenu* menu, const char* name, const char* caption, QKeySequence shortcut = {}) {
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    return item;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

} // namespace

FormMain::FormMain(QWidget* parent) : FormMain(DocumentUi{}, parent) {}

FormMain::FormMain(DocumentUi ui, QWidget* parent)
    : QMainWindow(parent), findReplace_([this] {
          auto* dialog = new FindReplace(editor_->syntax(), *this, search_);
          dialog->ShowStatus = [this](const QString& message) { ShowSearchMessage(message); };
          dialog->MemoryChanged = [this] { SaveSearch(); };
          return dialog;
      }),
      help_([this] { return new Help(this); }) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(DocumentCommands::ProductCaption));
    setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    setWindowIcon(ProgramIcon());

    designArea_ = new QWidget(this);
    designArea_->setObjectName(QStringLiteral("DesignArea"));
    designArea_->installEventFilter(this);
    setCentralWidget(designArea_);

    BuildMenus();
    imageList_ = ImageList::MenuImages();
    CreateMenuEngine = [] { return std::make_unique<MenuXPEngine>(); };
    menuBar()->setFont(DesktopFont(menuBar()));

    statusBar_ = new qm::StatusBar(this);
    statusBar_->setFont(DesktopFont(statusBar_));
    setStatusBar(statusBar_);

    tabStrip_ = new MultiTabWidget(designArea_);
    tabStrip_->setObjectName(QStringLiteral("MultiTab"));
    editor_ = new POLSyntaxWidget(designArea_);
    editor_->setObjectName(QStringLiteral("POLSyntax"));
    popups_ = std::make_unique<EditorPopups>(*editor_);
    filePanel_ = new FileBrowserWidget(designArea_);
    panelHandle_ = new PanelHandle(designArea_);
    panelHandle_->Pressed = [this] { dragStartWidth_ = filePanel_->width(); };
    panelHandle_->Dragged = [this](int dx) {
        panelWidth_ = dragStartWidth_ + dx;
        PlaceChildren();
    };
    panelHandle_->Released = [this] { SavePanelWidth(); };
    PlaceChildren();

    if (!ui.fileSystem) {
        ownFileSystem_ = std::make_unique<platform::PlatformFileSystem>();
        ui.fileSystem = ownFileSystem_.get();
    }
    if (!ui.dialogs) {
        auto dialogs = std::make_unique<QtDocumentDialogs>(this);
        dialogs->startFolder = [this] { return DialogFolder(); };
        ui.dialogs = dialogs.get();
        ownDialogs_ = std::move(dialogs);
    }
    ownSettingsPath_ = !ui.settingsPath.empty();
    settingsPath_ =
        ui.settingsPath.empty() ? platform::LocateProgramFile("Quillmark.ini").writePath : ui.settingsPath;
    if (!ui.prompts) {
        ownPrompts_ = std::make_unique<QtDocumentPrompts>(this, windowTitle());
        ui.prompts = ownPrompts_.get();
    }
    store_ = std::make_unique<FileManagment>(*ui.fileSystem, *ui.dialogs);
    view_ = std::make_unique<QtDocumentView>(*statusBar_->Panel(1), *this);
    documents_ = std::make_unique<DocumentCommands>(*store_, editor_->syntax(), tabStrip_->Model(),
                                                    *ui.fileSystem, *view_, *ui.prompts);
    documents_->memoryPerByte = EditorMemoryPerByte;
    documents_->memoryPerLine = EditorMemoryPerLine;
    if (!ui.recovery) {
        ownRecoveryPrompts_ = std::make_unique<QtRecoveryPrompts>(this, windowTitle());
        ui.recovery = ownRecoveryPrompts_.get();
    }
    documents_->recoveryPrompts = ui.recovery;
    recovery_ = std::make_unique<RecoveryWatch>(
        *documents_, editor_->syntax(), *ui.recovery,
        ui.recoveryFolder.empty()
            ? ToLocalPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                          QStringLiteral("/recovery"))
            : ui.recoveryFolder);
    recovery_->Report = [this](const std::string& text) {
        statusBar_->Panel(1)->setText(QString::fromStdString(text));
    };
    // SIGTERM or SIGHUP: the unsaved work is in its copies; the window closes
    // without asking, and the next start offers it.
    recovery_->Terminated = [this] {
        shutDownRun_ = true;
        RunGuardedSteps(ShutDownSteps());
        QCoreApplication::exit(0);
    };
    // No message box before the window is shown: a file that cannot be opened
    // says why in status panel 1.
    OpenCommandLineFile = [this](const std::string& path, const std::string& fileName) {
        documents_->OpenPathAtStartUp(path, fileName);
    };
    panelConnections_.push_back(filePanel_->OnFileDClick.Connect(
        [this](std::string& path, std::string& name) { documents_->OpenPath(path, name); }));
    workspace_ = std::make_unique<WorkspaceSession>();
    navigation_ = std::make_unique<ScriptNavigation>(
        editor_->syntax(), *store_, tabStrip_->Model(), workspace_->workspace(),
        [this](const std::string& path) { documents_->OpenPath(path, ""); },
        [this](const std::string& text) { statusBar_->Panel(1)->setText(QString::fromStdString(text)); });
    AskLineNumber = [this](int currentLine, int lineCount) -> std::optional<int> {
        bool ok = false;
        // Any whole number: one past the last line is clamped, not cut to its first digits as typed.
        const int line = QInputDialog::getInt(this, QStringLiteral("Go to Line"),
                                              QStringLiteral("Line number (1 to %1):").arg(lineCount),
                                              currentLine, INT_MIN + 1, INT_MAX, 1, &ok);
        if (!ok) return std::nullopt;
        return line;
    };
    panelConnections_.push_back(filePanel_->OnProblem.Connect(
        [this](std::string& reason) { statusBar_->Panel(1)->setText(QString::fromStdString(reason)); }));
    settings_ = std::make_unique<SettingsSession>(editor_->syntax());
    ReportSettingsFailures();
    // The last folder is the settings' LastDir.
    ReadLastDir = [this] { return settings_->Settings().LastDir(); };
    StoreLastDir = [this](const std::string& folder) { settings_->Settings().SetLastDir(folder); };
    // The scripts' tree is the configured compiler's: its ecompile.cfg and packages.
    workspace_->workspace().CompilerPath = [this] { return settings_->Settings().CompilerPath(); };
    workspace_->workspace().Setup();
    workspace_->watcher().Follow();
    // The scripter's own names: the list, the call tip, Go to Definition and its way back.
    scriptAssist_ = std::make_unique<ScriptAssistSession>(*editor_, popups_->CompleteFunction().tip(),
                                                          workspace_->workspace());
    scriptAssist_->Updater().ScriptPath = [this] { return navigation_->ShownScriptPath(); };
    navigation_->World = [this] { return scriptAssist_->Updater().Fresh(); };
    panelConnections_.push_back(scriptAssist_->Assist().DefinitionAsked.Connect(
        [this](std::int32_t& pos) { navigation_->GoToDefinition(pos); }));
    panelConnections_.push_back(scriptAssist_->Assist().BackAsked.Connect([this] { navigation_->GoBack(); }));

    // The design size is the window's normal size, centred on the screen; main()
    // shows it maximised, and the user may restore, move and resize it.
    const int width = TwipsToPixels(DesignWidth, logicalDpiX());
    const int height = TwipsToPixels(DesignAreaHeight, logicalDpiY());
    resize(width, menuBar()->sizeHint().height() + height + statusBar_->height());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect free = screen->availableGeometry();
        move(free.center() - rect().center());
    }

    ConnectMenus();
    build_ = std::make_unique<BuildControls>(*this, designArea_);
    InstallKeyboardReach(*this);
    // Start-up shows our own pictures; the icon theme is asked once, when the window has painted.
    AfterFirstPaint(*this, [this] {
        imageList_ = imageList_.WithThemePictures();
        ShowPictures(*this, imageList_);
        build_->UsePictures(imageList_, true);
        filePanel_->AskIconTheme();
    });
    findInFiles_ = std::make_unique<FindInFilesControls>(*this, search_);
    findInFiles_->MemoryChanged = [this] { SaveSearch(); };
    connect(mnuSearchFindInFiles, &QAction::triggered, this, [this] { findInFiles_->Open(); });
    PlaceChildren();
    LoadRecentFiles();
    LoadColouring();
    LoadSearch();
    LoadPanelWidth();
    recentSave_.setSingleShot(true);
    recentSave_.setInterval(1000);
    connect(&recentSave_, &QTimer::timeout, this, [this] { RunGuarded([this] { SaveRecentFiles(); }); });

    setAcceptDrops(true);
    // The editor takes dropped text itself; dropped files are the window's.
    editor_->RTB().viewport()->installEventFilter(this);
}

Workspace& FormMain::ScriptsWorkspace() const {
    return workspace_->workspace();
}

// Covers a window destroyed before its timer has run out, for example without the shut-down steps.
// After a normal close the timer is already stopped and this does nothing.
FormMain::~FormMain() {
    SaveWaitingRecentFiles();
}

void FormMain::BuildMenus() {
    QMenuBar* bar = menuBar();

    mnuFile = AddMenu(bar, "mnuFile", "&File");
    mnuFileNew = AddItem(mnuFile, "mnuFileNew", "New", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen = AddItem(mnuFile, "mnuFileOpen", "Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSep1 = AddSeparator(mnuFile, "mnuFileSep1");
    mnuFileSave = AddItem(mnuFile, "mnuFileSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSaveAs = AddItem(mnuFile, "mnuFileSaveAs", "Save As");
    mnuFileExportHtml = AddItem(mnuFile, "mnuFileExportHtml", "Export as HTML...");
    mnuFileExportRtf = AddItem(mnuFile, "mnuFileExportRtf", "Export as RTF...");
    mnuFileSep2 = AddSeparator(mnuFile, "mnuFileSep2");
    mnuFileDelete = AddItem(mnuFile, "mnuFileDelete", "Delete");
    // The caption is the designed one; what it does is said here, and the keys
    // every tabbed program closes a document with run it.
    mnuFileDelete->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    mnuFileDelete->setStatusTip(QStringLiteral("Close the current document"));
    mnuFileDelete->setToolTip(QStringLiteral("Close the current document"));
    mnuFileSep3 = AddSeparator(mnuFile, "mnuFileSep3");
    mnuFileRecent = AddSubMenu(mnuFile, "mnuFileRecent", "Recent Files");
    AddSeparator(mnuFile, "mnuFileSep4");
    mnuFileExit = AddItem(mnuFile, "mnuFileExit", "Exit", QKeySequence(Qt::CTRL | Qt::Key_E));
    // Ctrl+Q, Qt's standard key for Quit, as well.
    mnuFileExit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    mnuEdit = AddMenu(bar, "mnuEdit", "&Edit");
    mnuEditCopy = AddItem(mnuEdit, "mnuEditCopy", "Copy");
    mnuEditCut = AddItem(mnuEdit, "mnuEditCut", "Cut");
    mnuEditPaste = AddItem(mnuEdit, "mnuEditPaste", "Paste");
    mnuEditDelete = AddItem(mnuEdit, "mnuEditDelete", "Delete");
    mnuEditSep1 = AddSeparator(mnuEdit, "mnuEditSep1");
    mnuEditSelectAll = AddItem(mnuEdit, "mnuEditSelectAll", "Select All");
    mnuEditSep2 = AddSeparator(mnuEdit, "mnuEditSep2");
    mnuEditUndo = AddItem(mnuEdit, "mnuEditUndo", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditRedo = AddItem(mnuEdit, "mnuEditRedo", "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y));
    // An addition: POL's own formatter over the document's text.
    mnuEditFormatDocument = AddItem(mnuEdit, "mnuEditFormatDocument", "Format Document",
                                    QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F));

    mnuSearch = AddMenu(bar, "mnuSearch", "&Search");
    mnuSearchFind = AddItem(mnuSearch, "mnuSearchFind", "Find", QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuSearchReplace = AddItem(mnuSearch, "mnuSearchReplace", "Replace", QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuSearchGoToLine =
        AddItem(mnuSearch, "mnuSearchGoToLine", "Go to Line...", QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuSearchFindNext = AddItem(mnuSearch, "mnuSearchFindNext", "Find Next", QKeySequence(Qt::Key_F3));
    mnuSearchFindPrevious =
        AddItem(mnuSearch, "mnuSearchFindPrevious", "Find Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3));
    mnuSearchFindWord =
        AddItem(mnuSearch, "mnuSearchFindWord", "Find Word at Caret", QKeySequence(Qt::CTRL | Qt::Key_F3));
    mnuSearchFindInFiles = AddItem(mnuSearch, "mnuSearchFindInFiles", "Find in Files...",
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));

    mnuProyect = AddMenu(bar, "mnuProyect", "&Proyect");
    mnuProyectCompile = AddSubMenu(mnuProyect, "mnuProyectCompile", "Compile");
    mnuCompileThis = AddItem(mnuProyectCompile, "mnuCompileThis", "This", QKeySequence(Qt::Key_F5));
    mnuCompileAll = AddItem(mnuProyectCompile, "mnuCompileAll", "All", QKeySequence(Qt::Key_F6));
    // Additions: from one diagnostic of the last compile to the next.
    mnuProyectNextProblem =
        AddItem(mnuProyect, "mnuProyectNextProblem", "Next Problem", QKeySequence(Qt::Key_F8));
    mnuProyectPreviousProblem = AddItem(mnuProyect, "mnuProyectPreviousProblem", "Previous Problem",
                                        QKeySequence(Qt::SHIFT | Qt::Key_F8));
    mnuProyectSep1 = AddSeparator(mnuProyect, "mnuProyectSep1");
    mnuProyectOpenUOClient =
        AddItem(mnuProyect, "mnuProyectOpenUOClient", "Open UO Client", QKeySequence(Qt::Key_F11));
    mnuProyectOpenServer =
        AddItem(mnuProyect, "mnuProyectOpenServer", "Open Server", QKeySequence(Qt::Key_F12));

    mnuOptions = AddMenu(bar, "mnuOptions", "&Options");
    mnuOptionsConfiguration = AddItem(mnuOptions, "mnuOptionsConfiguration", "Configuration");
    // An addition to the designed menu: the second way of colouring.
    mnuOptionsCompilerColouring =
        AddItem(mnuOptions, "mnuOptionsCompilerColouring", "Colouring as the compiler reads it");
    mnuOptionsCompilerColouring->setCheckable(true);
    // An addition: saving a script compiles it.
    mnuOptionsCompileOnSave = AddItem(mnuOptions, "mnuOptionsCompileOnSave", "Compile on Save");
    mnuOptionsCompileOnSave->setCheckable(true);

    mnuHelp = AddMenu(bar, "mnuHelp", "&Help");
    mnuHelpInfo = AddItem(mnuHelp, "mnuHelpInfo", "Info");

    // Kept out of the menu bar: it only ever pops up over the editor.
    mnuTextBoxMenu = new QMenu(QStringLiteral("TextBoxMenu"), this);
    mnuTextBoxMenu->setObjectName(QStringLiteral("mnuTextBoxMenu"));
    mnuTextBoxMenu->menuAction()->setObjectName(QStringLiteral("mnuTextBoxMenu"));
    mnuTextBoxMenuAddFunction = AddItem(mnuTextBoxMenu, "mnuTextBoxMenuAddFunction", "Add Function");
    mnuTextBoxMenuSep1 = AddSeparator(mnuTextBoxMenu, "mnuTextBoxMenuSep1");
    mnuTextBoxMenuCut = AddItem(mnuTextBoxMenu, "mnuTextBoxMenuCut", "Cut");
    mnuTextBoxMenuCopy = AddItem(mnuTextBoxMenu, "mnuTextBoxMenuCopy", "Copy");
    mnuTextBoxMenuPaste = AddItem(mnuTextBoxMenu, "mnuTextBoxMenuPaste", "Paste");
    mnuTextBoxMenuOpenInclude = AddItem(mnuTextBoxMenu, "mnuTextBoxMenuOpenInclude", "Open Include",
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    mnuTextBoxMenuGoToDefinition =
        AddItem(mnuTextBoxMenu, "mnuTextBoxMenuGoToDefinition", "Go to Definition", QKeySequence(Qt::Key_F2));
    // The context menu is not in the window: its shortcuts work through the window.
    addAction(mnuTextBoxMenuOpenInclude);
    addAction(mnuTextBoxMenuGoToDefinition);
}

void FormMain::ConnectMenus() {
    DocumentCommands* d = documents_.get();
    const std::pair<QAction*, void (DocumentCommands::*)()> commands[] = {
        {mnuFileNew, &DocumentCommands::FileNew},
        {mnuFileOpen, &DocumentCommands::FileOpen},
        {mnuFileSave, &DocumentCommands::FileSave},
        {mnuFileSaveAs, &DocumentCommands::FileSaveAs},
        {mnuFileExportHtml, &DocumentCommands::FileExportHtml},
        {mnuFileExportRtf, &DocumentCommands::FileExportRtf},
        {mnuFileDelete, &DocumentCommands::FileDelete},
        {mnuEditCopy, &DocumentCommands::EditCopy},
        {mnuEditCut, &DocumentCommands::EditCut},
        {mnuEditPaste, &DocumentCommands::EditPaste},
        {mnuEditDelete, &DocumentCommands::EditDelete},
        {mnuEditSelectAll, &DocumentCommands::EditSelectAll},
    };
    for (const auto& [item, command] : commands)
        connect(item, &QAction::triggered, this, [d, command = command] { (d->*command)(); });
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuSearchFind, &QAction::triggered, this, [this] { findReplace_.Get()->ShowFind(); });
    connect(mnuSearchReplace, &QAction::triggered, this, [this] { findReplace_.Get()->ShowReplace(); });
    connect(mnuSearchGoToLine, &QAction::triggered, this, [this] {
        if (!AskLineNumber) return;
        if (std::optional<int> line = AskLineNumber(navigation_->CaretLine(), navigation_->LineCount())) {
            navigation_->GoToLine(*line);
            // The script box itself, not its container: typing goes on there.
            editor_->RTB().setFocus();
        }
    });
    connect(mnuTextBoxMenuOpenInclude, &QAction::triggered, this, [this] { navigation_->OpenInclude(); });
    connect(mnuTextBoxMenuGoToDefinition, &QAction::triggered, this,
            [this] { navigation_->GoToDefinition(editor_->syntax().RTB().SelStart()); });
    // Help > Info, Options > Configuration and the context menu's Add Function go through the
    // build and run side (BuildControls), as the toolbar's Configuration button does.
    // The choice lives in the program's own settings file; Config.cfg keeps its record.
    connect(mnuOptionsCompilerColouring, &QAction::toggled, this, [this](bool compiler) {
        editor_->syntax().SetColouring(compiler ? POLSyntax::ColouringMode::Compiler
                                                : POLSyntax::ColouringMode::Classic);
        IniSettings stored(settingsPath_);
        stored.setValue(QStringLiteral("Colouring"),
                        compiler ? QStringLiteral("compiler") : QStringLiteral("classic"));
        SayIniFailure(stored.sync());
    });
    connect(mnuOptionsCompileOnSave, &QAction::toggled, this, [this](bool on) {
        IniSettings stored(settingsPath_);
        stored.setValue(QStringLiteral("CompileOnSave"), on);
        SayIniFailure(stored.sync());
    });
    searchCommands_ = std::make_unique<SearchCommands>(editor_->syntax(), search_);
    searchCommands_->Say = [this](const std::string& message) {
        ShowSearchMessage(QString::fromStdString(message));
    };
    searchCommands_->MemoryChanged = [this] { SaveSearch(); };
    searchCommands_->OpenFind = [this] { mnuSearchFind->trigger(); };
    connect(mnuSearchFindNext, &QAction::triggered, this, [this] { searchCommands_->FindNext(); });
    connect(mnuSearchFindPrevious, &QAction::triggered, this, [this] { searchCommands_->FindPrevious(); });
    connect(mnuSearchFindWord, &QAction::triggered, this, [this] { searchCommands_->FindWord(); });
    // Undo and redo are the script box's own.
    connect(mnuEditUndo, &QAction::triggered, this, [this] {
        if (documents_->HasDocument()) editor_->RTB().Undo();
    });
    connect(mnuEditRedo, &QAction::triggered, this, [this] {
        if (documents_->HasDocument()) editor_->RTB().Redo();
    });
    documentShown_ = d->DocumentShownChanged.Connect([this] {
        EnableDocumentCommands();
        ShowCaretPosition();
    });
    connect(&editor_->RTB(), &QtScriptView::CaretMoved, this, &FormMain::ShowCaretPosition);
    // INS shows the script box's own mode.
    connect(&editor_->RTB(), &QtScriptView::OverwriteModeChanged, statusBar_,
            [this](bool overwrite) { statusBar_->SetInsertMode(!overwrite); });

    // Document switching has no menu item: window-wide keys, as in every tabbed editor.
    const auto addSwitch = [this](const char* name, QList<QKeySequence> keys,
                                  void (DocumentCommands::*command)()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        DocumentCommands* commands = documents_.get();
        connect(action, &QAction::triggered, this, [commands, command] { (commands->*command)(); });
    };
    addSwitch("NextDocument",
              {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
              &DocumentCommands::NextDocument);
    addSwitch("PreviousDocument",
              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
              &DocumentCommands::PreviousDocument);

    connect(mnuFileRecent, &QMenu::aboutToShow, this, [this] { ListRecentFiles(); });
    fileShown_ = d->FileShown.Connect([this](std::string& path) {
        if (recent_.Add(path)) recentSave_.start();
        // Listed at once: a menu that is disabled never says it is about to show.
        ListRecentFiles();
    });
    EnableDocumentCommands();
}

void FormMain::ShowCaretPosition() {
    statusBar_->Panel(5)->setText(documents_->HasDocument()
                                      ? QString::fromStdString(editor_->syntax().CaretPositionText())
                                      : QString());
}

void FormMain::EnableDocumentCommands() {
    const bool on = documents_->HasDocument();
    for (QAction* item : {mnuFileSave, mnuFileSaveAs, mnuFileExportHtml, mnuFileExportRtf, mnuFileDelete})
        item->setEnabled(on);
    for (QMenu* menu : {mnuEdit, mnuSearch, mnuTextBoxMenu})
        for (QAction* item : menu->actions())
            item->setEnabled(on);
    // Searching the files needs no document.
    mnuSearchFindInFiles->setEnabled(true);
    mnuCompileThis->setEnabled(on);
}

void FormMain::SubClassMenuXP() {
    // The captions come first, so they are in place whether or not an engine can be made.
    for (const MenuCaption& c : SkinCaptions) {
        // The length is passed along because the name is a view with its own size, and the
        // conversion should not look for a terminating zero.
        const QString name = QString::fromLatin1(c.item.data(), static_cast<qsizetype>(c.item.size()));
        // findChildren() searches the whole tree below the window and gives back every action of
        // that name, including the actions standing for menus, which AddMenu() and AddSubMenu()
        // named for this.
        for (QAction* item : findChildren<QAction*>(name))
            SetMenuCaption(item, c.caption);
    }
    menuEvents_ = std::make_unique<MenuEvents>();
    menuEngine_ = CreateMenuEngine();
    // Thrown for the guarded start-up step that runs this. The new captions stay in place even
    // then.
    if (!menuEngine_) throw std::runtime_error("no menu engine");
    menuHelp_ = menuEvents_->MenuHelp.Connect([](std::string&, std::string&, bool&) {});
    menuEngine_->InstallMenus(*this, platform::ProgramFilePath("FormMain"), imageList_, 2, *menuEvents_);
}

void FormMain::LoadRecentFiles() {
    const IniSettings settings(settingsPath_);
    std::vector<std::string> paths;
    // Bytes, not text: a file name need not be valid in any encoding.
    for (const QVariant& path : settings.value(QStringLiteral("RecentFiles")).toList())
        paths.push_back(path.toByteArray().toStdString());
    recent_.SetPaths(paths);
    ListRecentFiles();
}

void FormMain::LoadColouring() {
    const IniSettings settings(settingsPath_);
    const bool compiler =
        settings.value(QStringLiteral("Colouring")).toString() == QStringLiteral("compiler");
    const QSignalBlocker quiet(mnuOptionsCompilerColouring);
    mnuOptionsCompilerColouring->setChecked(compiler);
    const QSignalBlocker quietSave(mnuOptionsCompileOnSave);
    mnuOptionsCompileOnSave->setChecked(settings.value(QStringLiteral("CompileOnSave")).toBool());
    editor_->syntax().SetColouring(compiler ? POLSyntax::ColouringMode::Compiler
                                            : POLSyntax::ColouringMode::Classic);
}

void FormMain::ShowSearchMessage(const QString& message) {
    if (!message.isEmpty()) {
        statusBar_->Panel(1)->setText(message);
        return;
    }
    // A plain hit has nothing to say: the panel shows the document's path again.
    const std::int32_t shown = tabStrip_->Model().GetTab();
    const bool any = documents_->HasDocument() && shown >= 1 && shown <= store_->max();
    view_->ShowPath(any ? store_->LoadPathFile(shown) : std::string());
}

void FormMain::LoadSearch() {
    const IniSettings settings(settingsPath_);
    search_.options.matchCase = settings.value(QStringLiteral("MatchCase"), true).toBool();
    search_.options.wholeWord = settings.value(QStringLiteral("WholeWord"), false).toBool();
    std::vector<std::string> texts;
    // Bytes, as the script holds them.
    for (const QVariant& text : settings.value(QStringLiteral("FindHistory")).toList())
        texts.push_back(text.toByteArray().toStdString());
    search_.SetHistory(texts);
}

void FormMain::SaveSearch() {
    IniSettings settings(settingsPath_);
    settings.setValue(QStringLiteral("MatchCase"), search_.options.matchCase);
    settings.setValue(QStringLiteral("WholeWord"), search_.options.wholeWord);
    QVariantList texts;
    for (const std::string& text : search_.History())
        texts.push_back(QByteArray::fromStdString(text));
    settings.setValue(QStringLiteral("FindHistory"), texts);
    // A search must not fail for a settings file that cannot be written.
    if (const std::string error = settings.sync(); !error.empty())
        statusBar_->Panel(1)->setText(QString::fromStdString(error));
}

void FormMain::SaveRecentFiles() {
    IniSettings settings(settingsPath_);
    QVariantList paths;
    for (const std::string& path : recent_.Paths())
        paths.push_back(QByteArray::fromStdString(path));
    settings.setValue(QStringLiteral("RecentFiles"), paths);
    SayIniFailure(settings.sync());
}

// It is noexcept because the destructor calls it, and the write goes through RunGuarded(). An
// active timer is the mark of unsaved changes: stopping it before writing lets the shut-down step
// and the destructor both call this, with the second call finding nothing to do.
void FormMain::SaveWaitingRecentFiles() noexcept {
    if (!recentSave_.isActive()) return;
    recentSave_.stop();
    RunGuarded([this] { SaveRecentFiles(); });
}

void FormMain::ListRecentFiles() {
    // The item being chosen may be the one that opened a file and lists the
    // menu anew: the old items go once its signal is done.
    for (QAction* old : mnuFileRecent->actions()) {
        mnuFileRecent->removeAction(old);
        old->deleteLater();
    }
    int n = 0;
    for (const std::string& path : recent_.Paths()) {
        ++n;
        QAction* item = mnuFileRecent->addAction(QStringLiteral("&%1 %2").arg(n % 10).arg(
            DisplayName(path).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        // A file that is gone is greyed; should it go between listing and choosing, choosing removes it.
        item->setEnabled(platform::FileExists(path));
        connect(item, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    mnuFileRecent->setEnabled(n > 0);
}

// A file that has gone is dropped from the list, which is saved at once without waiting for the
// timer.
void FormMain::OpenRecentFile(const std::string& path) {
    if (!platform::FileExists(path)) {
        recent_.Remove(path);
        SaveRecentFiles();
        ListRecentFiles();
        return;
    }
    documents_->OpenPath(path, "");
}

// Chooses the folder in which a file dialog starts: that of the document shown, else the file
// panel's, else the home folder. Tabs count from 1, so 0 means that none is shown. A document
// whose path has no folder, or whose folder no longer exists, falls through to the panel.
std::string FormMain::DialogFolder() const {
    const std::int32_t shown = tabStrip_->Model().GetTab();
    if (shown > 0 && shown <= store_->max()) {
        const std::string folder = platform::FolderOfPath(store_->LoadPathFile(shown));
        if (!folder.empty() && platform::FileExists(folder)) return folder;
    }
    if (filePanel_ && !filePanel_->Browser().GetDir().empty()) return filePanel_->Browser().GetDir();
    return ToLocalPath(QDir::homePath());
}

// Any URL is let in at this stage; dropEvent() then picks out the local files and leaves a drop
// without any of them unaccepted.
void FormMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// All paths are collected before the first document is opened, and they are opened in the order in
// which they were dropped.
void FormMain::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(ToLocalPath(url.toLocalFile()));
    if (paths.empty()) return;
    event->acceptProposedAction();
    for (const std::string& path : paths)
        documents_->OpenPath(path, "");
}

void FormMain::PlaceChildren() {
    Place(tabStrip_, TabStripPlace, designArea_->size());
    Place(editor_, EditorPlace, designArea_->size());
    Place(filePanel_, FilePanelPlace, designArea_->size());
    if (build_) build_->Place(designArea_->size());
    if (!filePanel_ || !panelHandle_ || !editor_ || !tabStrip_) return;
    // The user's width, never below the designed one and leaving the script room.
    const int design = filePanel_->width();
    const int most = std::max(design, designArea_->width() / 2);
    const int extra = std::clamp(panelWidth_, design, most) - design;
    if (extra > 0) {
        filePanel_->resize(design + extra, filePanel_->height());
        for (QWidget* right : {static_cast<QWidget*>(editor_), static_cast<QWidget*>(tabStrip_)}) {
            const QRect r = right->geometry();
            right->setGeometry(r.x() + extra, r.y(), std::max(0, r.width() - extra), r.height());
        }
    }
    const int handleLeft = filePanel_->geometry().right() + 1;
    panelHandle_->setGeometry(handleLeft, filePanel_->y(), std::max(1, editor_->x() - handleLeft),
                              filePanel_->height());
}

void FormMain::LoadPanelWidth() {
    const IniSettings settings(settingsPath_);
    panelWidth_ = settings.value(QStringLiteral("FilePanelWidth"), 0).toInt();
    PlaceChildren();
}

void FormMain::SavePanelWidth() {
    IniSettings settings(settingsPath_);
    settings.setValue(QStringLiteral("FilePanelWidth"), filePanel_->width());
    SayIniFailure(settings.sync());
}

bool FormMain::eventFilter(QObject* watched, QEvent* event) {
    // The filter is already on the design area before the editor exists, hence the null check.
    if (editor_ && watched == editor_->RTB().viewport()) {
        // Drag-enter and drag-move events derive from QDropEvent, so this cast matches them as
        // well as the drop itself. Dragged text has no URLs and goes on to the editor.
        auto* drop = dynamic_cast<QDropEvent*>(event);
        if (drop && drop->mimeData()->hasUrls()) {
            if (event->type() == QEvent::DragEnter)
                dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            else if (event->type() == QEvent::Drop)
                dropEvent(static_cast<QDropEvent*>(event));
            else
                drop->acceptProposedAction();
            // Ends the event here; otherwise the editor would handle the same drop too and could
            // insert the file's address as text.
            return true;
        }
    }
    if (watched == designArea_ && event->type() == QEvent::Resize) PlaceChildren();
    return QMainWindow::eventFilter(watched, event);
}

std::vector<GuardedStep> FormMain::StartUpSteps() {
    return {
        // InitCommonControls has no counterpart: Qt needs no such initialisation.
        {"Build AppExePath", [] { SetAppExePath(platform::BuildAppExePath()); }},
        {"Install the menu skin",
         [this] {
             MenuXPEnabled = true;
             if (MenuXPEnabled) SubClassMenuXP();
         }},
        {"Install the menu skin again with a second engine, in mode 0",
         [this] {
             if (!MenuXPEnabled) return;
             auto events = std::make_unique<MenuEvents>();
             std::unique_ptr<MenuEngine> engine = CreateMenuEngine();
             if (!engine) throw std::runtime_error("no menu engine");
             // The first pair goes: its event source, then its engine.
             menuEvents_ = std::move(events);
             menuEngine_ = std::move(engine);
             menuHelp_ = menuEvents_->MenuHelp.Connect([](std::string&, std::string&, bool&) {});
             menuEngine_->InstallMenus(*this, platform::ProgramFilePath("FormMain"), imageList_, 0,
                                       *menuEvents_);
         }},
        {"Set the menu skin's option 3",
         [this] {
             if (MenuXPEnabled && menuEngine_)
                 menuEngine_->SetMenuOption(*this, QVariant::fromValue<qint16>(3));
         }},
        {"Load the function catalogue", [this] { settings_->Catalogue().LoadFunctions(); }},
        // Showing the settings creates the dialog, hidden, whose load hands the
        // catalogue to the editor; each option saved as on runs its action.
        {"Load the settings", [this] { settings_->Settings().LoadConfig(); }},
        {"Create the Find/Replace dialog, the About box and the configuration dialog, hidden",
         [this] {
             findReplace_.Get();
             help_.Get();
             settings_->Dialog();
         }},
        {"Show the settings in the dialog again", [this] { settings_->Settings().ShowConfig(); }},
        {"Give the file panel its starting folder",
         [this] {
             // A folder that is gone or unreadable throws: the panel stays where it started.
             if (ReadLastDir) filePanel_->Browser().SetDir(ReadLastDir());
         }},
        {"Set the AutoComplete switch",
         [this] {
             editor_->syntax().vocab().SetEnabledAutoComplete(settings_->Settings().CurrentConfig.Options[0]);
         }},
        {"Disable the editor: no document is shown yet", [this] { editor_->syntax().SetEnabled(false); }},
        {"Open the file named on the command line",
         [this] {
             if (commandLine_.empty() && commandLineFiles_.empty()) {
                 editor_->syntax().SetEnabled(false);
                 return;
             }
             // The whole tail is the path: neither split at blanks nor unquoted,
             // unless the platform found the files it names. Each OnOpen shows its
             // file before start-up goes on.
             const std::vector<std::string> files =
                 commandLineFiles_.empty() ? std::vector<std::string>{commandLine_} : commandLineFiles_;
             for (const std::string& file : files)
                 if (OpenCommandLineFile) OpenCommandLineFile(file, "");
         }},
        // Asked once the window is up, over it.
        {"Offer the work an earlier run left unsaved",
         [this] {
             QTimer::singleShot(0, recovery_.get(),
                                [this] { RunGuarded([this] { recovery_->OfferLeftWork(); }); });
         }},
    };
}

// The folder is put into the settings before they are saved, or the save would write the previous
// one. The configuration dialog closes last because its closing saves again and should find the
// final values.
std::vector<GuardedStep> FormMain::ShutDownSteps() {
    return {
        {"Remove the menu skin",
         [this] {
             if (!MenuXPEnabled) return;
             // The engine needs its event source while it removes the menus, so both are released
             // only after this call.
             if (menuEngine_ && menuEvents_) menuEngine_->RemoveMenus(*this, imageList_, *menuEvents_);
             menuHelp_.Disconnect();
             menuEvents_.reset();
             menuEngine_.reset();
         }},
        {"Store the file panel's folder as the last folder",
         [this] {
             if (StoreLastDir) StoreLastDir(filePanel_->Browser().GetDir());
         }},
        {"Save the settings", [this] { settings_->Settings().SaveConfig(); }},
        {"Write the recent files that wait", [this] { SaveWaitingRecentFiles(); }},
        {"Close the Find/Replace dialog", [this] { findReplace_.Close(); }},
        {"Close the About box", [this] { help_.Close(); }},
        {"Close the configuration dialog, which saves once more", [this] { settings_->CloseDialog(); }},
    };
}

void FormMain::UseSettings(const SettingsUi& ui) {
    settings_ = std::make_unique<SettingsSession>(editor_->syntax(), ui);
    ReportSettingsFailures();
    // The window's own settings file lies with the others.
    if (!ui.folder.empty() && !ownSettingsPath_) {
        settingsPath_ = ui.folder + platform::PathSeparator + "Quillmark.ini";
        LoadRecentFiles();
        LoadColouring();
        LoadSearch();
        LoadPanelWidth();
    }
}

void FormMain::ReportSettingsFailures() {
    // Said where the user looks, without a box that start-up or closing would have to wait for.
    settings_->ReportFailure = [this](const std::string& message) {
        statusBar_->Panel(1)->setText(DisplayName(message));
    };
}

void FormMain::SayIniFailure(const std::string& message) {
    if (message.empty() || message == saidIniFailure_) return;
    saidIniFailure_ = message;
    statusBar_->Panel(1)->setText(DisplayName(message));
}

void FormMain::Load() {
    RunGuardedSteps(StartUpSteps());
}

void FormMain::QueryUnload(bool& cancel) {
    if (shutDownRun_) return;
    // Only the question about unsaved documents may keep the window open.
    documents_->QueryUnload(cancel);
    if (cancel) return;
    recovery_->EndOfRun();
    shutDownRun_ = true;
    RunGuardedSteps(ShutDownSteps());
}

void FormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event comes for losing the activation too, which isActiveWindow() filters out. It can
    // also arrive while the constructor is still running, before documents_ is set.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && documents_)
        documents_->WindowActivated();
}

void FormMain::closeEvent(QCloseEvent* event) {
    // File > Exit and the close box both come here.
    bool cancel = false;
    QueryUnload(cancel);
    if (cancel) {
        // Ignoring the event keeps the window open, and as shutDownRun_ is still false the next
        // attempt asks again.
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace qm
