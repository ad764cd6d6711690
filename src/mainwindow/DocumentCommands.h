// The main window's document view: store, tab strip and editor kept in step, and the File and Edit commands.
#pragma once

#include "base/Event.h"
#include "base/LiveDocument.h"
#include "base/Version.h"
#include "mainwindow/DocumentPrompts.h"
#include "mainwindow/DocumentView.h"
#include "mainwindow/RecoveryCopies.h"
#include "mainwindow/RecoveryPrompts.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {

class FileManagment;
class FileSystem;
class MultiTab;
class POLSyntax;

// Only one document is ever in the editor; the others wait in the store's
// records whole, as the editor detached them (text, colours, undo history), so
// that a switch rebuilds nothing. The shown document's record reads the editor.
// Rich text is written only when something asks the store for it. Every change
// of the shown document keeps the outgoing one, shows the incoming one, tells
// the tab strip and writes the path into the status panel.
//
// The store marks a document changed when the user edits it in the editor (not
// when a text is loaded or coloured); the tab caption and the window title then
// carry a "*", and closing it asks first. Nothing here throws: every command
// and event handler ends at the first failure, with a message for a file that
// could not be read or written, so no exception reaches the event loop.
class DocumentCommands {
public:
    static constexpr const char* ProductCaption = qm::ProductCaption;

    // Listens to the store's OnOpen, the strip's two events and the editor's
    // Edited; all must outlive this object, whose connections end with it.
    // Exports read and write through `fileSystem`, as the store does.
    DocumentCommands(FileManagment& store, POLSyntax& editor, MultiTab& tabs, FileSystem& fileSystem,
                     DocumentView& view, DocumentPrompts& prompts);
    ~DocumentCommands();
    DocumentCommands(const DocumentCommands&) = delete;
    DocumentCommands& operator=(const DocumentCommands&) = delete;

    // Where an export finds the settings and the function catalogue; the program
    // folder's Config.cfg and Functions.lst unless set otherwise.
    std::string configPath;
    std::string functionsPath;

    // File menu.
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileDelete();
    void FileExportHtml();
    void FileExportRtf();
    // Edit menu: the editor's own commands and nothing else; with no document
    // shown they do nothing.
    void EditCopy();
    void EditCut();
    void EditPaste();
    void EditDelete();
    void EditSelectAll();

    // Opens a path (or, with an empty path, a new document named `filename`)
    // through the store: the command line and the file panel come in here.
    //
    // Opening is all or nothing: a file the tab strip has no room for, or one
    // whose text would need more memory than is left, is refused before the
    // editor is touched; a step that still fails drops the new document and
    // puts the one shown before back as it was (text, colours, caret, changed
    // mark, tab page), and the message names the file and the reason.
    void OpenPath(const std::string& path, const std::string& filename);
    // The same for start-up, before the window is shown: a failure is said in
    // status panel 1, not in a message box.
    void OpenPathAtStartUp(const std::string& path, const std::string& filename);

    // The editor's memory for each byte and for each line of a script's text,
    // measured; both 0 checks nothing. What is available comes from
    // `availableMemory`. The lines count once the file is read: a file of
    // short lines costs far more than its bytes say.
    double memoryPerByte = 0;
    double memoryPerLine = 0;
    std::function<std::optional<std::uint64_t>()> availableMemory;

    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous document, after the last
    // the first, shown as a click on its tab would, turning the strip's page so
    // that the shown document's tab is always on it.
    void NextDocument();
    void PreviousDocument();

    // A file was opened (or shown again through File > Open) at `path`; the
    // window keeps its recent files from this.
    Event<std::string> FileShown;
    // File > Save or Save As wrote the shown document to `path`.
    Event<std::string> FileSaved;

    // The window became active again, or a document was shown: when the shown
    // document's file was changed by another program, it is reloaded (silently
    // when it holds no edits, else only if the user agrees); a file that is
    // gone leaves the document changed, said in status panel 1; a new mode
    // only is said there. Each change is dealt with once: a refusal, or a
    // reload that failed (said once), is not brought up again for it.
    void WindowActivated();

    // Follows the path in status panel 1 while the shown document's file is gone.
    static constexpr const char* GoneNote = " (gone from the disk: deleted or renamed by another program)";

    // Before the window closes: asks Save / Discard / Cancel for each changed
    // document in turn. Cancel, or a save that fails or is cancelled at its
    // dialog, sets `cancel` and keeps the window open.
    void QueryUnload(bool& cancel);

    // Asks about the backups that killed saves left of a file just opened;
    // none are looked for while unset.
    RecoveryPrompts* recoveryPrompts = nullptr;

    // Puts `boxText` into the shown document in place of its whole text, as an
    // edit the user made (undoable, marking it changed), coloured anew.
    void ReplaceShownText(const std::string& boxText);

    // The documents with unsaved edits, for their recovery copies.
    std::vector<UnsavedWork> Unsaved() const;
    // The ids of the documents with unsaved edits (cheap: no text).
    std::vector<std::uint64_t> UnsavedIds() const;
    // Work an earlier run left unsaved comes back: the file at `path` (or, ""
    // for a document never saved, a new one called `name`) is shown with
    // `boxText` as its unsaved edit over its own text. False when it could not
    // be opened (said as any failed open).
    bool RestoreUnsaved(const std::string& path, const std::string& name, const std::string& boxText);
    // Raised whenever a document was opened, switched to, saved, closed or
    // marked changed: what is unsaved may have moved.
    Event<> DocumentsChanged;

    // True while a document is shown: the document, Edit and Search commands need one.
    bool HasDocument() const;
    // Raised when a document comes into the editor with none shown before, or
    // the last one leaves it; the window enables those commands then.
    Event<> DocumentShownChanged;

    // The window title for the shown document: the product caption alone while
    // none is shown.
    std::string Title() const;

private:
    class Loading;
    // What the editor and the tab strip showed before an open began.
    struct Shown {
        std::int32_t pos = 0;
        std::int32_t selStart = 0, selLength = 0, lastCaret = 0;
        bool enabled = false;
        std::int32_t page = 0;
    };
    enum class ExportKind { Html, Rtf };

    // The three event handlers; they may throw, their hooks catch.
    void OnOpen(std::string& RTF_Text, std::string& filename, std::int32_t& pos);
    void OnLabelClick(std::string& Caption, std::int32_t& CurPos, std::int32_t& LastPos);
    void OnLabelDClick(std::int32_t& CurPos);
    void OnTextChange() noexcept;

    // Runs an open through the store; on failure puts back what was shown.
    void Opening(const std::function<void()>& open);
    void Restore(const Shown& before) noexcept;
    // "" when a file of `size` bytes and `lines` lines fits into the memory
    // left, else the refusal.
    std::string MemoryRefusal(const std::string& path, std::uint64_t size, std::uint64_t lines) const;
    void Reload(std::int32_t pos);
    // WindowActivated's check of the shown document; throws what a reload throws.
    void CheckShown();
    // Offers, one by one, the backups killed saves left of document pos's file.
    void OfferStrayBackups(std::int32_t pos);
    void ShowDocumentAt(int step);
    // The captions and the full paths of the tabs, from the store.
    void SetTabTexts();
    // The shown document pos leaves the editor whole and waits in its record.
    void KeepShown(std::int32_t pos);
    // Document pos into the editor: the live one its record keeps, else its
    // stored content. Its record then reads the editor. True when it came back
    // where the user left it (caret, selection, line at the top).
    bool ShowStored(std::int32_t pos);

    void Save(bool saveAs);
    void Export(ExportKind kind);
    // True when document pos may close: it is unchanged, the user discarded its
    // edits, or saving them succeeded.
    bool SettleChanges(std::int32_t pos);
    // The plain text of document pos: the editor's for the shown one.
    std::string PlainTextOf(std::int32_t pos) const;

    // The tab captions: file names, with "*" after those that are changed.
    std::vector<std::string> Captions() const;
    // Captions and title again after a name or a changed mark moved.
    void ShowMarks();
    void ShowPath(const std::string& path);
    void ShowTitle();

    // Runs a command or handler: whatever it throws ends it, shown as a message.
    void Guard(const std::function<void()>& command) noexcept;
    void Report(const std::string& text) noexcept;

    FileManagment& store_;
    POLSyntax& editor_;
    MultiTab& tabs_;
    FileSystem& fileSystem_;
    DocumentView& view_;
    DocumentPrompts& prompts_;
    std::vector<Connection> connections_;
    // What the shown document's record holds: the editor itself.
    std::shared_ptr<LiveDocument> shown_;
    bool hadDocument_ = false;
    // Failures go to status panel 1 while set.
    bool reportInPanel_ = false;
    // Set once an open has replaced the editor's text, so a failure knows to put it back.
    bool editorReplaced_ = false;
    // Changes on disk already dealt with (kept over, failed to load, gone), by path.
    std::map<std::string, FileStamp> settled_;
    // The document an open has just read from its file, for OfferStrayBackups.
    std::int32_t freshlyRead_ = 0;
    // > 0 while a document is being put into the editor: the box's Change is no edit then.
    int loading_ = 0;
};

} // namespace qm
