// Document switching between store, tab strip and editor, the File and Edit commands, and export.
#include "mainwindow/DocumentCommands.h"

#include "base/LineBreaks.h"
#include "documents/FileManagment.h"
#include "documents/MultiTab.h"
#include "editor/POLSyntax.h"
#include "editor/Rtf.h"
#include "mainwindow/ExportCommand.h"
#include "mainwindow/ScriptExport.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/ProgramFiles.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace qm {

namespace {

// The document's path (or, unsaved, its name) with the export's extension in
// place of its own, so the save dialog starts beside the script.
std::string ExportName(const FileEntry& doc, const char* extension, std::string_view separators) {
    std::string name = doc.Path.empty() ? doc.FileName : doc.Path;
    const std::size_t folderEnd = name.find_last_of(separators);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (folderEnd == std::string::npos || dot > folderEnd)) name.resize(dot);
    return name + extension;
}

// Keeps the editor from colouring the changes made meanwhile, as it does while
// it colours itself.
class NotColouring {
public:
    explicit NotColouring(POLSyntax& editor) : editor_(editor), was_(editor.Ready) { editor_.Ready = false; }
    ~NotColouring() { editor_.Ready = was_; }
    NotColouring(const NotColouring&) = delete;
    NotColouring& operator=(const NotColouring&) = delete;

private:
    POLSyntax& editor_;
    bool was_;
};

// "300.0 MB": a byte count for a message.
std::string SizeText(double bytes) {
    const char* units[] = {"bytes", "KB", "MB", "GB", "TB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
    return text;
}

// The shown document as its record sees it: whatever the editor holds now.
class ShownDocument final : public LiveDocument {
public:
    explicit ShownDocument(const POLSyntax& editor) : editor_(editor) {}
    std::string Text() const override { return editor_.Text(); }
    std::string TextRTF() const override { return editor_.GetRTFtext(); }

private:
    const POLSyntax& editor_;
};

} // namespace

// Marks the time a document is being put into the editor, so that the box's
// Change raised by the load is not taken for an edit.
class DocumentCommands::Loading {
public:
    explicit Loading(DocumentCommands& owner) : owner_(owner) { ++owner_.loading_; }
    ~Loading() { --owner_.loading_; }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

private:
    DocumentCommands& owner_;
};

DocumentCommands::DocumentCommands(FileManagment& store, POLSyntax& editor, MultiTab& tabs,
                                   FileSystem& fileSystem, DocumentView& view, DocumentPrompts& prompts)
    // Where the settings lie for this program: the user's own folder for an installed one.
    : configPath(platform::LocateProgramFile("Config.cfg").readPath),
      functionsPath(platform::LocateProgramFile("Functions.lst").readPath),
      availableMemory(platform::AvailableMemory), store_(store), editor_(editor), tabs_(tabs),
      fileSystem_(fileSystem), view_(view), prompts_(prompts),
      shown_(std::make_shared<ShownDocument>(editor)) {
    // Not guarded: a failure goes back through the store, which then drops the
    // new document, to the command, which puts back what was shown.
    connections_.push_back(store_.OnOpen.Connect(
        [this](std::string& text, std::string& name, std::int32_t& pos) { OnOpen(text, name, pos); }));
    connections_.push_back(store_.OnBeforeRead.Connect(
        [this](std::string& path, std::uint64_t& size, std::uint64_t& lines, std::string& refusal) {
            refusal = MemoryRefusal(path, size, lines);
        }));
    connections_.push_back(
        tabs_.OnLabelClick.Connect([this](std::string& caption, std::int32_t& curPos, std::int32_t& lastPos) {
            Guard([&] { OnLabelClick(caption, curPos, lastPos); });
        }));
    connections_.push_back(
        tabs_.OnLabelDClick.Connect([this](std::int32_t& curPos) { Guard([&] { OnLabelDClick(curPos); }); }));
    connections_.push_back(editor_.Edited.Connect([this] { OnTextChange(); }));
    ShowTitle();
}

DocumentCommands::~DocumentCommands() = default;

// ---- the three events ----

void DocumentCommands::OnOpen(std::string& RTF_Text, std::string& filename, std::int32_t& pos) {
    const std::string what = store_.LoadPathFile(pos).empty() ? filename : store_.LoadPathFile(pos);
    freshlyRead_ =
        !store_.Live(pos) && !store_.Files(pos).ContentIsRtf && !store_.LoadPathFile(pos).empty() ? pos : 0;
    if (store_.max() > MultiTab::MaxDocuments)
        throw FileError("Cannot open " + what + ": the tab strip holds no more than " +
                        std::to_string(MultiTab::MaxDocuments) + " documents");
    try {
        Loading loading(*this);
        editor_.SetEnabled(true);
        // The shown document waits whole in its record. Opened again itself, it
        // stays in the editor as it is, unsaved edits and undo included.
        const std::int32_t shown = tabs_.GetTab();
        const bool again = shown != 0 && shown == pos;
        if (shown != 0 && !again) KeepShown(shown);
        editorReplaced_ = !again;
        // A document opened again comes back where the user left it, once coloured.
        std::optional<DocumentPlace> place;
        if (!again) {
            // The load's own change would colour the span from the outgoing
            // document's last caret, all of which the refresh below colours again
            // from 0: it is skipped, and the position it would record set.
            NotColouring quiet(editor_);
            // A file just read is text, whatever it starts with; a script that begins
            // with "{\rtf" must not be taken for rich text.
            const std::shared_ptr<LiveDocument> live = store_.Live(pos);
            if (live && live != shown_) {
                place = live->Place;
                editor_.AttachDocument(live);
            } else if (store_.Files(pos).ContentIsRtf)
                editor_.SetRTFtext(RTF_Text);
            else
                editor_.SetText(RTF_Text);
        }
        store_.SetLive(pos, shown_);
        editor_.LastCaret = 0;
        // The RTF is never shorter than the text: the caret goes to the end, and the
        // refresh from 0 to there colours everything.
        editor_.SetPosition(editor_.RTB().TextLength());
        editor_.Refresh();
        if (place) editor_.SetPlace(*place);
        tabs_.SetMaxValue(store_.max());
        SetTabTexts();
        tabs_.SelTab(pos - 1);
        ShowPath(store_.LoadPathFile(pos));
        ShowTitle();
        if (std::string path = store_.LoadPathFile(pos); !path.empty()) FileShown.Raise(path);
    } catch (const std::bad_alloc&) {
        throw FileError("Cannot open " + what + ": there is not enough memory to show it");
    }
}

void DocumentCommands::OnLabelClick(std::string& /*Caption*/, std::int32_t& CurPos, std::int32_t& LastPos) {
    Loading loading(*this);
    editor_.SetEnabled(true);
    KeepShown(LastPos);
    // The document comes back with its colours: no refresh, and the caret stays at 0.
    ShowStored(CurPos);
    ShowPath(store_.LoadPathFile(CurPos));
    ShowTitle();
    // What another program did to its file meanwhile shows now, not at the next activation.
    Guard([&] { CheckShown(); });
}

void DocumentCommands::OnLabelDClick(std::int32_t& CurPos) {
    const std::int32_t p = CurPos;
    if (!SettleChanges(p + 1)) return;

    // The one closed is the one in the editor (a double click comes after its
    // click, File > Delete closes the current one), so the editor is not stored.
    // Should another be shown, its edits are kept rather than dropped unasked.
    const std::int32_t shown = tabs_.GetTab();
    if (shown != 0 && shown != p + 1) KeepShown(shown);

    Loading loading(*this);
    store_.DelFile(p);
    tabs_.SetMaxValue(store_.max());
    SetTabTexts();
    std::int32_t next = 0;
    if (p - 1 < 0) {
        if (store_.max() == 0) {
            tabs_.SelTab(-1);
            editor_.SetRTFtext("");
            ShowPath("");
            editor_.SetEnabled(false);
            ShowTitle();
            return;
        }
        tabs_.SelTab(0);
        ShowStored(1);
        next = 1;
    } else {
        // The document just before the closed one, caret after its first character.
        tabs_.SelTab(p - 1);
        // Back where the user left it; one never left there yet: after its first character.
        if (!ShowStored(p)) editor_.SetPosition(1);
        next = p;
    }
    // Only the caret's line is recoloured: the document carries the rest.
    editor_.Refresh();
    ShowPath(store_.LoadPathFile(next));
    ShowTitle();
}

void DocumentCommands::OnTextChange() noexcept {
    if (loading_ > 0) return;
    try {
        const std::int32_t shown = tabs_.GetTab();
        if (shown <= 0 || shown > store_.max()) return;
        // Undo back to the saved text clears the mark, redo away from it sets it again.
        const bool changed = !editor_.RTB().AtSavePoint();
        if (changed == store_.Changed(shown)) return;
        store_.SetChanged(shown, changed);
        ShowMarks();
    } catch (...) {
        // A mark that cannot be shown must not break the typing that raised it.
    }
}

// ---- unsaved edits ----

bool DocumentCommands::SettleChanges(std::int32_t pos) {
    if (!store_.Changed(pos)) return true;
    switch (prompts_.AskSaveChanges(store_.Files(pos).FileName)) {
    case DocumentPrompts::Answer::Cancel:
        return false;
    case DocumentPrompts::Answer::Discard:
        return true;
    case DocumentPrompts::Answer::Save:
        break;
    }
    try {
        store_.WriteFile(pos, PlainTextOf(pos), false);
    } catch (const FileError& e) {
        Report(e.what());
        return false;
    }
    if (pos == tabs_.GetTab() && !store_.Changed(pos)) editor_.RTB().SetSavePoint();
    ShowMarks();
    // Still changed: the save dialog was cancelled.
    return !store_.Changed(pos);
}

std::string DocumentCommands::PlainTextOf(std::int32_t pos) const {
    if (pos == tabs_.GetTab()) return editor_.Text();
    if (const std::shared_ptr<LiveDocument>& live = store_.Live(pos)) return live->Text();
    return ReadRtf(store_.LoadFile(pos)).text;
}

void DocumentCommands::KeepShown(std::int32_t pos) {
    if (pos <= 0 || pos > store_.max()) return;
    const DocumentPlace place = editor_.Place();
    std::shared_ptr<LiveDocument> live = editor_.DetachDocument();
    // Caret, selection and the line at the top wait with the document, as in every editor.
    live->Place = place;
    store_.SetLive(pos, std::move(live));
}

bool DocumentCommands::ShowStored(std::int32_t pos) {
    const std::shared_ptr<LiveDocument> live = store_.Live(pos);
    const FileEntry& entry = store_.Files(pos);
    std::optional<DocumentPlace> place;
    if (live && live != shown_) {
        place = live->Place;
        editor_.AttachDocument(live);
    } else if (entry.ContentIsRtf) {
        editor_.SetRTFtext(entry.Content);
    } else {
        editor_.SetText(entry.Content);
    }
    store_.SetLive(pos, shown_);
    if (place) editor_.SetPlace(*place);
    return place.has_value();
}

void DocumentCommands::QueryUnload(bool& cancel) {
    bool keep = true;
    Guard([&] {
        for (std::int32_t pos = 1; pos <= store_.max(); ++pos)
            if (!SettleChanges(pos)) return;
        keep = false;
    });
    // Also when asking failed: unsaved edits are not given up on a fault.
    if (keep) cancel = true;
}

// ---- File menu ----

void DocumentCommands::FileNew() {
    Opening([&] {
        // The shown document leaves the editor whole when the new one comes in.
        store_.NewFile();
    });
}

void DocumentCommands::FileOpen() {
    Opening([&] { store_.OpenFile("", ""); });
}

void DocumentCommands::OpenPath(const std::string& path, const std::string& filename) {
    Opening([&] { store_.OpenFile(path, filename); });
}

void DocumentCommands::OpenPathAtStartUp(const std::string& path, const std::string& filename) {
    reportInPanel_ = true;
    OpenPath(path, filename);
    reportInPanel_ = false;
}

void DocumentCommands::Opening(const std::function<void()>& open) {
    Guard([&] {
        const RichTextBox& box = editor_.RTB();
        const Shown before{tabs_.GetTab(),    box.SelStart(),    box.SelLength(),
                           editor_.LastCaret, editor_.Enabled(), tabs_.ScrollValue()};
        editorReplaced_ = false;
        freshlyRead_ = 0;
        try {
            open();
        } catch (...) {
            Restore(before);
            throw;
        }
        if (const std::int32_t read = std::exchange(freshlyRead_, 0); read > 0 && read == tabs_.GetTab())
            OfferStrayBackups(read);
    });
}

void DocumentCommands::OfferStrayBackups(std::int32_t pos) {
    if (!recoveryPrompts) return;
    const std::string path = store_.LoadPathFile(pos);
    for (const std::string& backup : fileSystem_.StrayBackups(path)) {
        switch (recoveryPrompts->AskRestoreBackup(path, backup, fileSystem_.Stamp(backup).modified)) {
        case RecoveryPrompts::Choice::Later:
            continue;
        case RecoveryPrompts::Choice::Restore:
            ReplaceShownText(FileBytesToBoxText(fileSystem_.Read(backup), store_.Files(pos).Style));
            break;
        case RecoveryPrompts::Choice::Discard:
            break;
        }
        fileSystem_.Remove(backup);
    }
}

void DocumentCommands::ReplaceShownText(const std::string& boxText) {
    if (!HasDocument()) return;
    RichTextBox& box = editor_.RTB();
    {
        NotColouring quiet(editor_);
        box.SetSelStart(0);
        box.SetSelLength(box.TextLength());
        box.SetSelText(boxText);
    }
    editor_.LastCaret = 0;
    editor_.SetPosition(box.TextLength());
    editor_.Refresh();
    editor_.SetPosition(0);
}

void DocumentCommands::Restore(const Shown& before) noexcept {
    try {
        Loading loading(*this);
        if (editorReplaced_) {
            // The store holds the outgoing document whole, as it left the editor.
            NotColouring quiet(editor_);
            if (before.pos > 0 && before.pos <= store_.max())
                ShowStored(before.pos);
            else
                editor_.SetRTFtext("");
            editor_.RTB().SetSelStart(before.selStart);
            editor_.RTB().SetSelLength(before.selLength);
        }
        editor_.LastCaret = before.lastCaret;
        editor_.SetEnabled(before.enabled);
        tabs_.SetMaxValue(store_.max());
        SetTabTexts();
        tabs_.SelTab(before.pos - 1);
        if (before.page != tabs_.ScrollValue() && before.page <= tabs_.ScrollMax())
            tabs_.ScrollTo(before.page);
        ShowPath(before.pos > 0 ? store_.LoadPathFile(before.pos) : std::string());
        ShowTitle();
    } catch (...) {
        // What could not be put back stays as the failure left it; the message follows.
    }
    editorReplaced_ = false;
}

std::string DocumentCommands::MemoryRefusal(const std::string& path, std::uint64_t size,
                                            std::uint64_t lines) const {
    if ((memoryPerByte <= 0 && memoryPerLine <= 0) || !availableMemory) return "";
    const std::optional<std::uint64_t> free = availableMemory();
    const double need =
        double(size) * std::max(memoryPerByte, 0.0) + double(lines) * std::max(memoryPerLine, 0.0);
    if (!free || need <= double(*free)) return "";
    const std::string needText = SizeText(need), freeText = SizeText(double(*free));
    // Rounded alike, "about 2.8 GB, and only 2.8 GB are left" would say nothing.
    if (needText == freeText)
        return "Cannot open " + path + ": its " + SizeText(double(size)) + " would take more than the " +
               freeText + " of memory that are left";
    return "Cannot open " + path + ": its " + SizeText(double(size)) + " would take about " + needText +
           " of memory, and only " + freeText + " are left";
}

void DocumentCommands::WindowActivated() {
    Guard([&] { CheckShown(); });
}

void DocumentCommands::CheckShown() {
    const std::int32_t shown = tabs_.GetTab();
    if (shown <= 0 || shown > store_.max()) return;
    const std::string path = store_.LoadPathFile(shown);
    if (path.empty()) return;
    const FileManagment::DiskChange change = store_.CheckDisk(shown);
    if (change == FileManagment::DiskChange::None) return;
    // Each change of the file is dealt with once: what the user kept, or what
    // could not be read, is not brought up again until the file changes again.
    const FileStamp now = fileSystem_.Stamp(path);
    if (const auto settled = settled_.find(path); settled != settled_.end() && settled->second == now) return;
    switch (change) {
    case FileManagment::DiskChange::None:
        return;
    case FileManagment::DiskChange::Gone:
        // The editor holds the only copy of the text now: it counts as unsaved.
        settled_[path] = now;
        store_.SetChanged(shown, true);
        // No undo leads back to a text on disk now.
        editor_.RTB().DropSavePoint();
        ShowMarks();
        ShowPath(path + GoneNote);
        return;
    case FileManagment::DiskChange::Mode:
        store_.AcceptDisk(shown);
        ShowPath(path + (now.ReadOnly() ? " (now read-only: another program changed its permissions)"
                                        : " (another program changed its permissions)"));
        return;
    case FileManagment::DiskChange::Text:
        break;
    }
    if (store_.Changed(shown) && !prompts_.AskReloadChanged(path)) {
        settled_[path] = now;
        return;
    }
    try {
        Reload(shown);
    } catch (const std::exception&) {
        settled_[path] = now;
        throw;
    }
}

void DocumentCommands::Reload(std::int32_t pos) {
    // The caret keeps its line and column, as in every editor: text another
    // program put in above it moves its offset, not its place.
    const RichTextBox& box = editor_.RTB();
    const std::int32_t caret = box.SelStart();
    const std::int32_t line = box.LineIndexOf(caret);
    const std::int32_t column = caret - box.LineStartOf(caret);
    store_.ReloadFile(pos);
    settled_.erase(store_.LoadPathFile(pos));
    Loading loading(*this);
    {
        NotColouring quiet(editor_);
        // The text just read, not a copy of it: it goes once the editor holds it.
        editor_.SetText(store_.Files(pos).Content);
    }
    editor_.LastCaret = 0;
    editor_.SetPosition(editor_.RTB().TextLength());
    editor_.Refresh();
    const std::int32_t lineStart = box.PositionOfLine(line);
    editor_.SetPosition(std::min(lineStart + column, box.LineEndOf(lineStart)));
    store_.SetLive(pos, shown_);
    ShowMarks();
}

void DocumentCommands::FileSave() {
    Guard([&] { Save(false); });
}

void DocumentCommands::FileSaveAs() {
    Guard([&] { Save(true); });
}

void DocumentCommands::Save(bool saveAs) {
    const std::int32_t shown = tabs_.GetTab();
    if (shown == 0) return;
    const FileStamp before = store_.Files(shown).Disk;
    const std::string oldPath = store_.LoadPathFile(shown);
    store_.WriteFile(shown, editor_.Text(), saveAs);
    // Written (not cancelled): undo back to this text clears the mark again.
    if (!store_.Changed(shown)) editor_.RTB().SetSavePoint();
    const bool written = !(store_.Files(shown).Disk == before) || store_.LoadPathFile(shown) != oldPath;
    // Written: whatever was settled about the file on disk is over. A save the
    // user cancelled leaves the answer given about the change standing.
    if (written) settled_.erase(store_.LoadPathFile(shown));
    // Save As may have renamed the tab; the refresh takes the highlight, SelTab
    // puts it back.
    SetTabTexts();
    tabs_.Refresh();
    tabs_.SelTab(shown - 1);
    ShowTitle();
    if (written) {
        std::string path = store_.LoadPathFile(shown);
        FileSaved.Raise(path);
    }
}

void DocumentCommands::FileDelete() {
    Guard([&] {
        if (tabs_.GetTab() == 0) return;
        // The double click's own path, question included.
        tabs_.EventDblClick(tabs_.GetTab());
    });
}

void DocumentCommands::FileExportHtml() {
    Guard([&] { Export(ExportKind::Html); });
}

void DocumentCommands::FileExportRtf() {
    Guard([&] { Export(ExportKind::Rtf); });
}

void DocumentCommands::Export(ExportKind kind) {
    const std::int32_t shown = tabs_.GetTab();
    if (shown == 0) return;
    const FileEntry doc = store_.Files(shown);
    // The file as a save would write it now, coloured as the editor colours a
    // file it has just read.
    const std::string fileBytes = BoxTextToFileBytes(editor_.Text(), doc.Style);
    const bool html = kind == ExportKind::Html;
    const std::string path =
        prompts_.ExportFileName(html ? "Export as HTML" : "Export as RTF",
                                html ? "HTML page (*.html)|*.html|" : "Rich text (*.rtf)|*.rtf|",
                                ExportName(doc, html ? ".html" : ".rtf", fileSystem_.Separators()));
    if (path.empty()) return;
    ExportIo io = ExportIoOn(fileSystem_);
    io.configPath = configPath;
    io.functionsPath = functionsPath;
    const std::string error =
        WriteExport(html ? ExportRequest::Format::Html : ExportRequest::Format::Rtf, fileBytes, doc.FileName,
                    path, std::nullopt, io, editor_.Colouring() == POLSyntax::ColouringMode::Compiler);
    if (!error.empty()) Report(error);
}

// ---- Edit menu ----

void DocumentCommands::EditCopy() {
    if (HasDocument()) Guard([&] { editor_.Copy(); });
}

void DocumentCommands::EditCut() {
    if (HasDocument()) Guard([&] { editor_.Cut(); });
}

void DocumentCommands::EditPaste() {
    if (HasDocument()) Guard([&] { editor_.Paste(); });
}

void DocumentCommands::EditDelete() {
    if (HasDocument()) Guard([&] { editor_.Delete(); });
}

void DocumentCommands::EditSelectAll() {
    if (HasDocument()) Guard([&] { editor_.SelectAll(); });
}

// ---- what the window shows ----

void DocumentCommands::SetTabTexts() {
    tabs_.SetTabsCaption(Captions());
    std::vector<std::string> tips;
    for (std::int32_t pos = 1; pos <= store_.max(); ++pos) {
        const FileEntry& doc = store_.Files(pos);
        // A file that is gone says so on its tab as well.
        const auto settled = settled_.find(doc.Path);
        const bool gone = !doc.Path.empty() && settled != settled_.end() && !settled->second.exists;
        tips.push_back(doc.Path.empty() ? doc.FileName : doc.Path + (gone ? GoneNote : ""));
    }
    tabs_.SetTabsToolTip(tips);
}

void DocumentCommands::ShowDocumentAt(int step) {
    Guard([&] {
        const std::int32_t count = store_.max();
        const std::int32_t shown = tabs_.GetTab();
        if (count == 0 || shown == 0) return;
        const std::int32_t target = ((shown - 1 + step) % count + count) % count + 1;
        // As a click on its tab, on the page that shows it.
        const std::int32_t page = (target - 1) / MultiTab::LabelCount;
        if (page != tabs_.ScrollValue()) tabs_.ScrollTo(page);
        tabs_.ClickLabel((target - 1) % MultiTab::LabelCount);
    });
}

void DocumentCommands::NextDocument() {
    ShowDocumentAt(1);
}

void DocumentCommands::PreviousDocument() {
    ShowDocumentAt(-1);
}

std::vector<std::string> DocumentCommands::Captions() const {
    std::vector<std::string> captions = store_.filenames();
    for (std::int32_t pos = 1; pos <= store_.max(); ++pos)
        if (store_.Changed(pos)) captions[std::size_t(pos - 1)] += '*';
    return captions;
}

void DocumentCommands::ShowMarks() {
    SetTabTexts();
    tabs_.Refresh();
    // The highlight goes back only where the user left the strip's page: a mark
    // must not turn the page away from what they scrolled to.
    const std::int32_t shown = tabs_.GetTab();
    if (shown > 0 && (shown - 1) / MultiTab::LabelCount == tabs_.ScrollValue()) tabs_.SelTab(shown - 1);
    ShowTitle();
}

void DocumentCommands::ShowPath(const std::string& path) {
    view_.ShowPath(path);
}

std::string DocumentCommands::Title() const {
    std::string title = ProductCaption;
    const std::int32_t shown = tabs_.GetTab();
    if (shown > 0 && shown <= store_.max()) {
        title += " - " + store_.Files(shown).FileName;
        if (store_.Changed(shown)) title += '*';
    }
    return title;
}

bool DocumentCommands::HasDocument() const {
    return tabs_.GetTab() != 0;
}

std::vector<UnsavedWork> DocumentCommands::Unsaved() const {
    std::vector<UnsavedWork> unsaved;
    for (std::int32_t pos = 1; pos <= store_.max(); ++pos) {
        const FileEntry& doc = store_.Files(pos);
        if (doc.Changed)
            unsaved.push_back({doc.Id, doc.Path, doc.FileName, [this, pos] { return PlainTextOf(pos); }});
    }
    return unsaved;
}

std::vector<std::uint64_t> DocumentCommands::UnsavedIds() const {
    std::vector<std::uint64_t> ids;
    for (std::int32_t pos = 1; pos <= store_.max(); ++pos)
        if (store_.Changed(pos)) ids.push_back(store_.Files(pos).Id);
    return ids;
}

bool DocumentCommands::RestoreUnsaved(const std::string& path, const std::string& name,
                                      const std::string& boxText) {
    OpenPath(path, path.empty() ? name : "");
    const std::int32_t shown = tabs_.GetTab();
    if (shown <= 0 || shown > store_.max()) return false;
    if (path.empty() ? store_.Files(shown).FileName != name || !store_.LoadPathFile(shown).empty()
                     : store_.FindOpen(path) != shown)
        return false;
    Guard([&] { ReplaceShownText(boxText); });
    return true;
}

void DocumentCommands::ShowTitle() {
    view_.ShowTitle(Title());
    DocumentsChanged.Raise();
    // Every change of the shown document ends here.
    if (HasDocument() != hadDocument_) {
        hadDocument_ = !hadDocument_;
        DocumentShownChanged.Raise();
    }
}

void DocumentCommands::Guard(const std::function<void()>& command) noexcept {
    try {
        command();
    } catch (const std::exception& e) {
        Report(e.what());
    } catch (...) {
        Report("The command ended with an unexpected error.");
    }
}

void DocumentCommands::Report(const std::string& text) noexcept {
    try {
        if (reportInPanel_)
            view_.ShowPath(text);
        else
            prompts_.ShowError(text);
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

} // namespace qm
