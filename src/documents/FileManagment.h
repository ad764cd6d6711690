// The store of open documents: their paths, tab names and texts, and the file commands on them.
#pragma once

#include "base/Event.h"
#include "base/LineBreaks.h"
#include "base/LiveDocument.h"
#include "documents/DocumentDialogs.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct FileEntry {
    // The document's own number for as long as it is open, never given twice
    // in a run (its slot changes as others close).
    std::uint64_t Id = 0;
    // "" until the document is first saved; absolute.
    std::string Path;
    // The tab caption: the path's last part, or the name a new document was given.
    std::string FileName;
    // Box text (CR LF) right after opening, then whatever the main window stores
    // (the editor's RTF). Opaque here.
    std::string Content;
    // True once the main window has stored rich text here. Until then Content is
    // the file's own text, which must load as text even if it happens to start
    // like RTF.
    bool ContentIsRtf = false;
    // How the file on disk breaks its lines; writing restores it.
    LineBreak Style = LineBreak::CRLF;
    // Edits not yet written. The store only keeps it; the main window sets it.
    bool Changed = false;
    // The file as it was when last read or written here, to notice another
    // program's change before a save overwrites it.
    FileStamp Disk;
    // A digest of the text read or written then, to tell a real change of the
    // file from a mere touch when only its change time moved.
    std::uint64_t Digest = 0;
    // The document as the editor keeps it alive while it is open (text,
    // colours, undo history). While set it is the document's content: Content
    // is then emptied, and LoadFile asks this instead.
    std::shared_ptr<LiveDocument> Live;
};

// Documents are numbered 1..max() by slot; slot 0 always exists, reads as empty
// and is no document. Tab positions are document numbers - 1.
//
// Numbers out of range throw std::out_of_range; unreadable or unwritable files
// throw FileError. Either way the store is left as it was.
class FileManagment {
public:
    static constexpr const char* NewFilePrompt = "Ingrese el nombre del nuevo archivo";
    static constexpr const char* Filter = "POL eScript (*.src)|*.src|POL Includes (*.inc)|*.inc|";
    static constexpr const char* SaveAsTitle = "Save As ...";
    // Shorter pending paths are ignored (not even a drive, a backslash and x.src).
    static constexpr std::size_t MinPathLength = 8;

    // Both must outlive the store.
    FileManagment(FileSystem& fileSystem, DocumentDialogs& dialogs);

    // Asks for a name and adds an untitled document called name + ".src", or
    // "Unnamed<n>.src" when the answer is empty or the prompt cancelled.
    void NewFile();

    std::int32_t max() const { return static_cast<std::int32_t>(files_.size()) - 1; }

    // FileName by tab position; {""} when no document is open.
    std::vector<std::string> filenames() const;

    // Both empty: asks with the open dialog. Path empty: adds an untitled document
    // named `filename`. Otherwise opens Path, made absolute; `filename` is then
    // ignored. A file that is already open (FindOpen) is re-selected without
    // reading; a path that does not exist is created empty. All or
    // nothing: when OnBeforeRead refuses the file, or reading it or an OnOpen
    // handler throws, no document is added.
    void OpenFile(const std::string& Path, const std::string& filename);

    // The open document of the file at `path` (relative paths from the current
    // folder), or 0. A file is one document under every name it has: its
    // absolute path, or, where it exists, its device and inode, so that a
    // symbolic or hard link to an open file finds that file's document.
    std::int32_t FindOpen(const std::string& path);

    // Reads document pos's file again: its text, line breaks and stamp are the
    // file's, and it is unchanged. Throws FileError, changing nothing.
    void ReloadFile(std::int32_t pos);

    const std::string& LoadPathFile(std::int32_t pos) const { return Files(pos).Path; }
    // Content; for a live document its rich text, written now.
    std::string LoadFile(std::int32_t pos) const;
    // Sets Content in memory only; from then on it is rich text, and no live
    // document stands for it.
    void SaveFile(std::int32_t pos, std::string RTFString);
    const std::shared_ptr<LiveDocument>& Live(std::int32_t pos) const { return Files(pos).Live; }
    void SetLive(std::int32_t pos, std::shared_ptr<LiveDocument> live);
    // Drops document pos + 1 (a tab position); later documents move down one number.
    void DelFile(std::int32_t pos);

    // Writes the editor's plain text (CR LF) to the document's file in the file's
    // own line-break style, asking for a path first on SaveAs or when it has none.
    // When another program changed the file since it was read or written here,
    // asks first whether to overwrite it (a file deleted meanwhile is simply
    // written). A cancelled dialog or question writes nothing. Content is not
    // touched. With no document open it does nothing.
    void WriteFile(std::int32_t Index, std::string_view Text, bool SaveAs);

    // What another program did to document pos's file since it was read or
    // written here. When only the file's change time moved, its text is read
    // and compared: the same text with the same mode is no change at all, and
    // the stamp is taken as the file's again.
    enum class DiskChange { None, Text, Mode, Gone };
    DiskChange CheckDisk(std::int32_t pos);
    // Takes the file as it is now for the one this document was read from
    // (after the user was told of a change that needs no reload).
    void AcceptDisk(std::int32_t pos);

    bool Changed(std::int32_t pos) const { return Files(pos).Changed; }
    void SetChanged(std::int32_t pos, bool changed);

    const FileEntry& Files(std::int32_t pos) const;
    std::int64_t UnnamedCount() const { return unnamedCount_; }

    // Raised for every document opened, created or re-selected, before OpenFile
    // returns. RTF_Text is the record's own Content (a handler that stores into
    // that record first reads what it stored), or a separate "" for a new
    // untitled document. The reference stays valid while the handler opens
    // further documents; it dangles once that record is deleted.
    // RTF_Text, filename, pos.
    Event<std::string, std::string, std::int32_t> OnOpen;

    // Raised before a file of `size` bytes at `path` is read, with `lines` 0,
    // and again once it is read with the lines it breaks into; a listener that
    // sets `refusal` (a message naming the file and why) stops the open there.
    // path, size, lines, refusal.
    Event<std::string, std::uint64_t, std::uint64_t, std::string> OnBeforeRead;

private:
    FileEntry& Slot(std::int32_t pos);
    std::string NameOf(const std::string& path) const;
    std::int32_t Append(std::unique_ptr<FileEntry> entry);
    // Appends and raises OnOpen; a handler that throws leaves no record behind.
    void AddAndShow(std::unique_ptr<FileEntry> entry, std::string* text);
    // The file's text and line breaks, checked with OnBeforeRead first.
    void ReadInto(FileEntry& entry, const std::string& path);
    // Raises OnBeforeRead; throws its refusal.
    void Check(const std::string& path, std::uint64_t size, std::uint64_t lines);
    void RaiseOnOpen(std::string& text, std::string filename, std::int32_t pos);

    FileSystem& fs_;
    DocumentDialogs& dialogs_;
    // Pointers so that OnOpen's reference to a Content survives the vector growing.
    std::vector<std::unique_ptr<FileEntry>> files_;
    std::int64_t unnamedCount_ = 0;
    std::uint64_t lastId_ = 0;
};

} // namespace qm
