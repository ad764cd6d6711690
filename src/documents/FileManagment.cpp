// The document store: untitled and opened documents, re-selection by path, and saving.
#include "documents/FileManagment.h"

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>

namespace qm {

FileManagment::FileManagment(FileSystem& fileSystem, DocumentDialogs& dialogs)
    : fs_(fileSystem), dialogs_(dialogs) {
    // The placeholder in slot 0 lets a document number serve directly as index into files_, and
    // makes max() the count of open documents.
    files_.push_back(std::make_unique<FileEntry>());
}

const FileEntry& FileManagment::Files(std::int32_t pos) const {
    if (pos < 0 || pos > max())
        throw std::out_of_range("document " + std::to_string(pos) + " is not open (" + std::to_string(max()) +
                                " are)");
    return *files_[static_cast<std::size_t>(pos)];
}

FileEntry& FileManagment::Slot(std::int32_t pos) {
    // Shares the range check in Files. Casting const away is valid because this method is not
    // const, so the entry belongs to a store that may be changed.
    return const_cast<FileEntry&>(Files(pos));
}

std::string FileManagment::NameOf(const std::string& path) const {
    // Separators() is used as a set of characters: whichever of them comes last in the path ends
    // the folder part.
    std::size_t sep = path.find_last_of(fs_.Separators());
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::int32_t FileManagment::Append(std::unique_ptr<FileEntry> entry) {
    entry->Id = ++lastId_;
    files_.push_back(std::move(entry));
    return max();
}

void FileManagment::RaiseOnOpen(std::string& text, std::string filename, std::int32_t pos) {
    // The handler gets its own name and number to change; only the text is the record's.
    OnOpen.Raise(text, filename, pos);
}

void FileManagment::NewFile() {
    std::optional<std::string> answer = dialogs_.Prompt(NewFilePrompt, "", "");
    std::string name;
    // Cancelling and an empty answer are treated alike. The counter moves only when its number is
    // used, so the first such name is "Unnamed0.src".
    if (!answer || answer->empty())
        name = "Unnamed" + std::to_string(unnamedCount_++) + ".src";
    else
        name = *answer + ".src";
    // An empty path with a name takes OpenFile's untitled branch, which reads nothing from disk.
    OpenFile("", name);
}

std::vector<std::string> FileManagment::filenames() const {
    if (max() == 0) return {""};
    std::vector<std::string> names;
    names.reserve(files_.size() - 1);
    for (std::size_t i = 1; i < files_.size(); ++i)
        names.push_back(files_[i]->FileName);
    return names;
}

void FileManagment::OpenFile(const std::string& Path, const std::string& filename) {
    std::string pending;
    if (Path.empty() && filename.empty()) {
        pending = dialogs_.OpenFileName(Filter);
    } else if (Path.empty()) {
        auto entry = std::make_unique<FileEntry>();
        entry->FileName = filename;
        entry->Style = fs_.NativeLineBreak();
        std::string noText;
        AddAndShow(std::move(entry), &noText);
        return;
    } else {
        pending = Path;
    }
    if (pending.empty()) return;

    if (const std::int32_t open = FindOpen(pending)) {
        RaiseOnOpen(files_[std::size_t(open)]->Content, files_[std::size_t(open)]->FileName, open);
        return;
    }
    if (pending.size() < MinPathLength) return;
    pending = fs_.AbsolutePath(pending);

    auto entry = std::make_unique<FileEntry>();
    entry->Path = pending;
    entry->FileName = NameOf(pending);
    ReadInto(*entry, pending);
    AddAndShow(std::move(entry), nullptr);
}

namespace {

// The lines a text breaks into, whichever break it uses: the editor's cost
// grows with them as much as with the bytes.
std::uint64_t LineCount(std::string_view bytes) {
    const auto lf = std::uint64_t(std::count(bytes.begin(), bytes.end(), '\n'));
    if (lf > 0) return lf + 1;
    return std::uint64_t(std::count(bytes.begin(), bytes.end(), '\r')) + 1;
}

std::uint64_t DigestOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

} // namespace

void FileManagment::Check(const std::string& path, std::uint64_t size, std::uint64_t lines) {
    std::string named = path, refusal;
    OnBeforeRead.Raise(named, size, lines, refusal);
    if (!refusal.empty()) throw FileError(refusal);
}

void FileManagment::ReadInto(FileEntry& entry, const std::string& path) {
    std::string bytes;
    FileStamp stamp;
    if (fs_.Exists(path)) {
        stamp = fs_.Stamp(path);
        // Never more is read than was checked: a file that grows meanwhile is
        // checked again at its new size before more of it is taken.
        std::uint64_t limit = stamp.exists ? stamp.size : UINT64_MAX;
        if (stamp.exists) Check(path, limit, 0);
        for (int round = 0;; ++round) {
            bool longer = false;
            bytes = fs_.ReadAtMost(path, limit, longer);
            if (!longer || round == 3) break;
            limit = std::max(fs_.Stamp(path).size, limit + 1);
            Check(path, limit, 0);
        }
        Check(path, bytes.size(), LineCount(bytes));
    } else {
        fs_.CreateEmpty(path);
        stamp = fs_.Stamp(path);
    }
    const std::size_t size = bytes.size();
    const std::uint64_t digest = DigestOf(bytes);
    try {
        entry.Style = DetectLineBreak(bytes, fs_.NativeLineBreak());
        // The bytes read become the text: a script of megabytes is not held twice.
        FileBytesToBoxTextInPlace(bytes, entry.Style);
        entry.Content = std::move(bytes);
    } catch (const std::bad_alloc&) {
        throw FileError("Cannot open " + path + ": not enough memory for its " + std::to_string(size) +
                        " bytes");
    }
    entry.ContentIsRtf = false;
    entry.Disk = stamp;
    entry.Digest = digest;
}

void FileManagment::AddAndShow(std::unique_ptr<FileEntry> entry, std::string* text) {
    // Grown while the entry is still held here, so the push_back in Append needs no new memory.
    files_.reserve(files_.size() + 1);
    // Taken before the move. The reference stays good because only the pointer moves, not the
    // entry.
    FileEntry& added = *entry;
    const std::int32_t pos = Append(std::move(entry));
    // A handler may itself open or delete documents, so the clean-up compares both number and
    // address before removing the last entry; otherwise it could drop a different document.
    try {
        RaiseOnOpen(text ? *text : added.Content, added.FileName, pos);
    } catch (...) {
        // The document could not be shown, so it was never opened.
        if (max() == pos && files_.back().get() == &added) files_.pop_back();
        throw;
    }
}

std::int32_t FileManagment::FindOpen(const std::string& path) {
    if (path.empty()) return 0;
    const std::string absolute = fs_.AbsolutePath(path);
    for (std::int32_t pos = 1; pos <= max(); ++pos)
        if (files_[std::size_t(pos)]->Path == absolute) return pos;
    const FileStamp wanted = fs_.Stamp(absolute);
    if (!wanted.exists) return 0;
    for (std::int32_t pos = 1; pos <= max(); ++pos) {
        const FileEntry& doc = *files_[std::size_t(pos)];
        if (doc.Path.empty()) continue;
        const FileStamp now = fs_.Stamp(doc.Path);
        if (now.exists && now.device == wanted.device && now.inode == wanted.inode) return pos;
    }
    return 0;
}

FileManagment::DiskChange FileManagment::CheckDisk(std::int32_t pos) {
    FileEntry& entry = Slot(pos);
    if (pos == 0 || entry.Path.empty() || !entry.Disk.exists) return DiskChange::None;
    const FileStamp now = fs_.Stamp(entry.Path);
    if (!now.exists) return fs_.Exists(entry.Path) ? DiskChange::Text : DiskChange::Gone;
    if (now == entry.Disk) return DiskChange::None;
    if (!now.SameText(entry.Disk)) return DiskChange::Text;
    if (now.changed != entry.Disk.changed) {
        // Written with text of the same length and its time put back, or only
        // touched: the text tells.
        try {
            bool longer = false;
            const std::string bytes = fs_.ReadAtMost(entry.Path, now.size, longer);
            if (longer || DigestOf(bytes) != entry.Digest) return DiskChange::Text;
        } catch (const FileError&) {
            return DiskChange::Text;
        }
    }
    if (now.mode != entry.Disk.mode) return DiskChange::Mode;
    entry.Disk = now;
    return DiskChange::None;
}

void FileManagment::AcceptDisk(std::int32_t pos) {
    FileEntry& entry = Slot(pos);
    if (pos == 0 || entry.Path.empty()) return;
    const FileStamp now = fs_.Stamp(entry.Path);
    if (now.exists) entry.Disk = now;
}

void FileManagment::ReloadFile(std::int32_t pos) {
    FileEntry& entry = Slot(pos);
    if (pos == 0 || entry.Path.empty()) return;
    // All work is done on a copy, so when ReadInto throws, the stored text, stamp and live
    // document are untouched.
    FileEntry fresh = entry;
    ReadInto(fresh, entry.Path);
    fresh.Changed = false;
    fresh.Live.reset(); // the file's text is the content again
    entry = std::move(fresh);
}

void FileManagment::SaveFile(std::int32_t pos, std::string RTFString) {
    FileEntry& entry = Slot(pos);
    entry.Content = std::move(RTFString);
    entry.ContentIsRtf = true;
    // Without this LoadFile would go on answering from the live document instead of the text just
    // stored.
    entry.Live.reset();
}

std::string FileManagment::LoadFile(std::int32_t pos) const {
    const FileEntry& entry = Files(pos);
    return entry.Live ? entry.Live->TextRTF() : entry.Content;
}

void FileManagment::SetLive(std::int32_t pos, std::shared_ptr<LiveDocument> live) {
    // Swapping with a temporary gives the memory back, which clear() need not do. A null `live`
    // only unlinks the old one and leaves Content as it is.
    FileEntry& entry = Slot(pos);
    // The live document is the content now: a stored copy of a long script would only cost memory.
    if (live) std::string().swap(entry.Content);
    entry.Live = std::move(live);
}

void FileManagment::SetChanged(std::int32_t pos, bool changed) {
    Slot(pos).Changed = changed;
}

void FileManagment::DelFile(std::int32_t pos) {
    // The argument is a tab position, so the highest valid one is max() - 1. Tab 0 is slot 1, and
    // the + 1 below also keeps slot 0 from being erased.
    if (pos < 0 || pos >= max())
        throw std::out_of_range("tab " + std::to_string(pos) + " does not exist (" + std::to_string(max()) +
                                " documents are open)");
    files_.erase(files_.begin() + pos + 1);
}

void FileManagment::WriteFile(std::int32_t Index, std::string_view Text, bool SaveAs) {
    FileEntry& entry = Slot(Index);
    if (max() == 0) return;
    std::string path = entry.Path;
    std::string name = entry.FileName;
    if (SaveAs || path.empty()) {
        path = dialogs_.SaveFileName(SaveAsTitle, Filter, entry.FileName);
        if (path.empty()) return;
        path = fs_.AbsolutePath(path);
        name = NameOf(path);
    }
    // A file another program changed since: asked, unless it is gone. Save As
    // to another file leaves the question to the save dialog.
    if (path == entry.Path && CheckDisk(Index) == DiskChange::Text && !dialogs_.AskOverwriteChanged(path))
        return;
    // A file nobody may write is the owner's "do not change", which an
    // administrator's save would pass over unasked.
    if (fs_.Stamp(path).ReadOnly() && fs_.MayWrite(path) && !dialogs_.AskOverwriteReadOnly(path)) return;
    // Only a complete write changes the record, so a failed Save As keeps the old path.
    const std::string bytes = BoxTextToFileBytes(Text, entry.Style);
    fs_.WriteSafely(path, bytes);
    entry.Disk = fs_.Stamp(path);
    entry.Digest = DigestOf(bytes);
    entry.Path = std::move(path);
    entry.FileName = std::move(name);
    entry.Changed = false;
}

} // namespace qm
