// The program's one main window: its menus, status bar and child areas, and the start-up and shut-down it
// runs.
#pragma once

#include "base/Event.h"
#include "base/GuardedSteps.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/SearchMemory.h"
#include "mainwindow/qt/MenuSkin.h"
#include "settings/qt/VbControls.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMenu;

namespace qm {

class BuildControls;
class PanelHandle;
class DocumentCommands;
class DocumentDialogs;
class DocumentPrompts;
class DocumentView;
class EditorPopups;
class FileBrowserWidget;
class FileManagment;
class FindInFilesControls;
class FindReplace;
class Help;
class FileSystem;
class Folders;
class MultiTabWidget;
class POLSyntaxWidget;
class SettingsSession;
struct SettingsUi;
class ScriptNavigation;
class Workspace;
class WorkspaceSession;
class ScriptAssistSession;
class StatusBar;
class RecoveryPrompts;
class RecoveryWatch;

// What the document commands ask the user through, and the disk they work on.
// A null member gets Qt's standard dialogs and message boxes and the real disk;
// tests hand in scripted ones, which must outlive the window.
struct DocumentUi {
    DocumentDialogs* dialogs = nullptr;
    DocumentPrompts* prompts = nullptr;
    FileSystem* fileSystem = nullptr;
    // The settings file of the window's own (the recent files); "" for the one
    // beside Config.cfg, by the same folder rule.
    std::string settingsPath{};
    // Restore or discard what a killed save or an earlier run left behind.
    RecoveryPrompts* recovery = nullptr;
    // Where the copies of unsaved documents are kept; "" for the user's data
    // folder (QStandardPaths::AppDataLocation).
    std::string recoveryFolder{};
};

class FormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FormMain(QWidget* parent = nullptr);
    explicit FormMain(DocumentUi ui, QWidget* parent = nullptr);
    ~FormMain() override;

    // Start-up, the window's Load: run once, before the window is shown.
    void Load();

    // The command-line tail start-up opens; set before Load().
    void SetCommandLine(std::string tail) { commandLine_ = std::move(tail); }
    const std::string& CommandLine() const { return commandLine_; }
    // The files the command line names, as the platform reads them
    // (platform::CommandLineFiles); when set, start-up opens these in order in
    // place of the tail.
    void SetCommandLineFiles(std::vector<std::string> files) { commandLineFiles_ = std::move(files); }

    // Opens the file named on the command line (path, file name). Start-up calls
    // it with the whole tail and an empty name; it opens through the document
    // store unless replaced, and while it is empty the step does nothing.
    std::function<void(const std::string& path, const std::string& fileName)> OpenCommandLineFile;

    // The editor and the tab strip sit at their design places and grow with the
    // window; both live as long as the window.
    POLSyntaxWidget* EditorWidget() const { return editor_; }
    EditorPopups& Popups() const { return *popups_; }
    MultiTabWidget* TabStripWidget() const { return tabStrip_; }
    FileManagment& Store() const { return *store_; }
    DocumentCommands& Documents() const { return *documents_; }
    // The recovery copies of the unsaved documents.
    RecoveryWatch& Recovery() { return *recovery_; }

    qm::StatusBar* StatusPanels() const { return statusBar_; }
    // The file panel at the left; a double-click on a script opens it through the store.
    FileBrowserWidget* FilePanel() const { return filePanel_; }

    // The menu skin. True from start-up on: start-up installs the skin, shut-down
    // removes it; while false neither happens.
    bool MenuXPEnabled = false;
    // Makes the skin's engines; our own engine unless replaced before Load(). One
    // that throws leaves the menus without the skin, every command working.
    std::function<std::unique_ptr<MenuEngine>()> CreateMenuEngine;
    // The 19 menu pictures by key; the toolbar draws with them too.
    const ImageList& Images() const { return imageList_; }

    // The secondary windows: created hidden at start-up, discarded when closed,
    // created again by the command that next needs them.
    LazyWindow<FindReplace>& FindReplaceDialog() { return findReplace_; }
    LazyWindow<Help>& AboutBox() { return help_; }

    // Where the file panel's folder is kept between runs (the settings' LastDir).
    // Start-up moves the panel to ReadLastDir(), trimmed; shut-down hands GetDir()
    // to StoreLastDir. Either unset: its step does nothing.
    std::function<std::string()> ReadLastDir;
    std::function<void(const std::string& folder)> StoreLastDir;
    // The toolbar, the Output: panel and the build, run and context commands.
    BuildControls& Build() const { return *build_; }
    // Search > Find in Files..., its window and its run into the Output: panel.
    FindInFilesControls& FindInFiles() const { return *findInFiles_; }

    // The settings, the function catalogue and the configuration dialog. Their
    // files lie where the program keeps them unless UseSettings, called before
    // Load(), points them elsewhere (tests use a temporary folder and fakes).
    SettingsSession& Settings() const { return *settings_; }
    void UseSettings(const SettingsUi& ui);

    // Where the open and save dialogs start: the shown document's folder, else
    // the file panel's, else the home folder.
    std::string DialogFolder() const;

    // The menu items, named as the commands address them. mnuTextBoxMenu is not in
    // the menu bar: it is the editor's context menu.
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSep1 = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    // The two exports come after Save As; they are additions to the designed menus.
    QAction* mnuFileExportHtml = nullptr;
    QAction* mnuFileExportRtf = nullptr;
    QAction* mnuFileSep2 = nullptr;
    QAction* mnuFileDelete = nullptr;
    QAction* mnuFileSep3 = nullptr;
    // File > Recent Files: the last ten files opened, kept between runs.
    QMenu* mnuFileRecent = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditSep1 = nullptr;
    QAction* mnuEditSelectAll = nullptr;
    // Undo and Redo follow the designed items; they are additions.
    QAction* mnuEditSep2 = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    QAction* mnuEditFormatDocument = nullptr;
    QMenu* mnuSearch = nullptr;
    QAction* mnuSearchFind = nullptr;
    QAction* mnuSearchReplace = nullptr;
    // Go to Line and Open Include are additions to the designed menus.
    QAction* mnuSearchGoToLine = nullptr;
    // F3, Shift+F3, Ctrl+F3 and Find in Files, after the designed items.
    QAction* mnuSearchFindNext = nullptr;
    QAction* mnuSearchFindPrevious = nullptr;
    QAction* mnuSearchFindWord = nullptr;
    QAction* mnuSearchFindInFiles = nullptr;
    QMenu* mnuProyect = nullptr;
    QMenu* mnuProyectCompile = nullptr;
    QAction* mnuCompileThis = nullptr;
    QAction* mnuCompileAll = nullptr;
    QAction* mnuProyectNextProblem = nullptr;
    QAction* mnuProyectPreviousProblem = nullptr;
    QAction* mnuProyectSep1 = nullptr;
    QAction* mnuProyectOpenUOClient = nullptr;
    QAction* mnuProyectOpenServer = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuOptionsConfiguration = nullptr;
    QAction* mnuOptionsCompilerColouring = nullptr;
    QAction* mnuOptionsCompileOnSave = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpInfo = nullptr;
    QMenu* mnuTextBoxMenu = nullptr;
    QAction* mnuTextBoxMenuAddFunction = nullptr;
    QAction* mnuTextBoxMenuSep1 = nullptr;
    QAction* mnuTextBoxMenuCut = nullptr;
    QAction* mnuTextBoxMenuCopy = nullptr;
    QAction* mnuTextBoxMenuPaste = nullptr;
    QAction* mnuTextBoxMenuOpenInclude = nullptr;
    QAction* mnuTextBoxMenuGoToDefinition = nullptr;

    // Go to Line's prompt: the line number the user asks for, nothing when the
    // prompt is cancelled. A number prompt unless replaced (tests script it).
    std::function<std::optional<int>(int currentLine, int lineCount)> AskLineNumber;
    ScriptNavigation& Navigation() const { return *navigation_; }
    // The scripts' tree as the configured compiler sees it.
    Workspace& ScriptsWorkspace() const;
    // The list of usable names, the call tip and the world they read.
    ScriptAssistSession& ScriptNames() const { return *scriptAssist_; }

protected:
    // The two sequences, one guarded step per line, in the order they run.
    virtual std::vector<GuardedStep> StartUpSteps();
    virtual std::vector<GuardedStep> ShutDownSteps();

    // The window's QueryUnload: asks about unsaved documents, then runs shut-down
    // unless the answer set `cancel`.
    void QueryUnload(bool& cancel);

    void closeEvent(QCloseEvent* event) override;
    // Coming back to the window looks for the shown document's file changed on disk.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Files dropped from the desktop, on the window or the editor, open each.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    void ConnectMenus();
    // The recent files: read at start, listed when the menu opens, and written a
    // moment after a change (an open goes on to its first paint without the
    // disk's flush), or at once when the window goes.
    void ReportSettingsFailures();
    // The file panel's width the user dragged it to, kept in Quillmark.ini.
    void LoadPanelWidth();
    void SavePanelWidth();
    // A failure to write Quillmark.ini, in status panel 1 once.
    void SayIniFailure(const std::string& message);
    void LoadRecentFiles();
    // Options > Colouring as the compiler reads it, as the settings file keeps it.
    void LoadColouring();
    void SaveRecentFiles();
    // Match case, Whole word and the last searches, as the settings file keeps them.
    void LoadSearch();
    void SaveSearch();
    // What a search says in status panel 1; nothing said puts the document's path back.
    void ShowSearchMessage(const QString& message);
    // A save still waiting for its moment is made now (the window goes); never throws.
    void SaveWaitingRecentFiles() noexcept;
    void ListRecentFiles();
    void OpenRecentFile(const std::string& path);

    void PlaceChildren();
    // Sets the skin's captions, then installs the first engine in mode 2.
    void SubClassMenuXP();
    // The commands that work on the shown document are enabled only while there is one.
    void EnableDocumentCommands();
    // Status panel 5: the caret's line and column, empty while no document is shown.
    void ShowCaretPosition();

    QWidget* designArea_ = nullptr;
    POLSyntaxWidget* editor_ = nullptr;
    // The editor's completion popups, plugged in for the window's life.
    std::unique_ptr<EditorPopups> popups_;
    MultiTabWidget* tabStrip_ = nullptr;
    FileBrowserWidget* filePanel_ = nullptr;
    qm::StatusBar* statusBar_ = nullptr;
    // Declared in the order they are built; the commands go first, unhooking
    // the store and the children before any of them goes.
    std::unique_ptr<FileSystem> ownFileSystem_;
    std::unique_ptr<DocumentDialogs> ownDialogs_;
    std::unique_ptr<DocumentPrompts> ownPrompts_;
    std::unique_ptr<RecoveryPrompts> ownRecoveryPrompts_;
    std::unique_ptr<FileManagment> store_;
    std::unique_ptr<DocumentView> view_;
    std::unique_ptr<DocumentCommands> documents_;
    // Gone before the documents it copies.
    std::unique_ptr<RecoveryWatch> recovery_;
    std::unique_ptr<WorkspaceSession> workspace_;
    std::unique_ptr<ScriptNavigation> navigation_;
    std::unique_ptr<ScriptAssistSession> scriptAssist_;
    std::vector<Connection> panelConnections_;
    ImageList imageList_;
    // The engine's event source and the engine itself (MenuEvents and MenuEngine).
    std::unique_ptr<MenuEvents> menuEvents_;
    std::unique_ptr<MenuEngine> menuEngine_;
    Connection menuHelp_;
    // Before the dialog, which works on it.
    SearchMemory search_;
    std::unique_ptr<SearchCommands> searchCommands_;
    LazyWindow<FindReplace> findReplace_;
    LazyWindow<Help> help_;
    std::unique_ptr<SettingsSession> settings_;
    std::unique_ptr<BuildControls> build_;
    std::unique_ptr<FindInFilesControls> findInFiles_;
    std::string commandLine_;
    std::vector<std::string> commandLineFiles_;
    // Quillmark.ini: every key of the window is read and written through an
    // IniSettings on this path (never a QSettings on the file itself).
    std::string settingsPath_;
    std::string saidIniFailure_;
    PanelHandle* panelHandle_ = nullptr;
    int panelWidth_ = 0; // 0 or less: as designed
    int dragStartWidth_ = 0;
    // True when DocumentUi named the settings file; UseSettings then leaves it.
    bool ownSettingsPath_ = false;
    RecentFiles recent_;
    QTimer recentSave_;
    Connection fileShown_;
    bool shutDownRun_ = false;
    Connection documentShown_;
};

} // namespace qm
