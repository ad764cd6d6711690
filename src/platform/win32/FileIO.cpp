// Script files on Windows: disk files only, and saves that keep what the file was (ReplaceFileA or in place).
#include "platform/FileIO.h"

#include "platform/SaveNames.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Error.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qm::platform {

namespace {

std::string Failure(const char* what, const std::string& path, DWORD error) {
    return std::string("Cannot ") + what + " " + path + ": " + SystemMessage(error);
}

std::string Refusal(const char* what, const std::string& path, const char* reason) {
    return std::string("Cannot ") + what + " " + path + ": " + reason;
}

std::string OutOfMemory(const char* what, const std::string& path, std::uint64_t bytes) {
    return std::string("Cannot ") + what + " " + path + ": not enough memory for its " +
           std::to_string(bytes) + " bytes";
}

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (ok()) CloseHandle(h_);
    }
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    void reset(HANDLE h) {
        if (ok()) CloseHandle(h_);
        h_ = h;
    }
    // 0, or the reason the handle could not be closed.
    DWORD Close() {
        BOOL closed = CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return closed ? 0 : GetLastError();
    }

private:
    HANDLE h_;
};

std::string FolderOf(const std::string& path) {
    std::size_t sep = path.find_last_of("\\/");
    if (sep == std::string::npos) return ".";
    // "C:\x.src" lives in "C:\", not in "C:" (the current folder of drive C).
    if (sep == 2 && path[1] == ':') return path.substr(0, 3);
    return sep == 0 ? path.substr(0, 1) : path.substr(0, sep);
}

std::string NameOf(const std::string& path) {
    std::size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
    return folder + "\\" + name;
}

// Disk files only: a console, a printer port or a pipe is refused by its kind.
const char* KindOf(HANDLE h) {
    switch (GetFileType(h)) {
    case FILE_TYPE_DISK:
        return nullptr;
    case FILE_TYPE_PIPE:
        return "it is a named pipe, not a file";
    case FILE_TYPE_CHAR:
        return "it is a device, not a file";
    default:
        return "it is not a regular file";
    }
}

// The file a path finally names, links and junctions followed; the path itself
// when it names nothing yet.
std::string FinalPath(const std::string& path) {
    Handle h(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return path;
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetFinalPathNameByHandleA(h.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return path;
        if (length < buffer.size()) {
            std::string resolved(buffer.data(), length);
            // Drop the \\?\ prefix the call adds, so that the ANSI calls below take the path.
            if (resolved.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + resolved.substr(8);
            if (resolved.rfind("\\\\?\\", 0) == 0) return resolved.substr(4);
            return resolved;
        }
        buffer.resize(length + 1);
    }
}

bool Seek(HANDLE h, std::uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(h, to, nullptr, FILE_BEGIN) != 0;
}

// 0 when every byte went out; a write that takes less than it was given is a
// full disk even if the call reports success.
DWORD WriteAll(HANDLE h, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = left < (DWORD(1) << 30) ? static_cast<DWORD>(left) : (DWORD(1) << 30);
        DWORD written = 0;
        if (!::WriteFile(h, p, chunk, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_DISK_FULL;
        p += written;
        left -= written;
    }
    return 0;
}

// Appends the rest of the file from the current position to `out`, or until
// `limit` bytes are in `out`.
DWORD ReadAll(HANDLE h, std::string& out, std::uint64_t limit = UINT64_MAX) {
    std::vector<char> buffer(65536);
    for (;;) {
        if (out.size() >= limit) return 0;
        const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(buffer.size(), limit - out.size()));
        DWORD got = 0;
        if (!::ReadFile(h, buffer.data(), want, &got, nullptr)) return GetLastError();
        if (got == 0) return 0;
        out.append(buffer.data(), got);
    }
}

// 0 when the file holds exactly `bytes`, read back from its start.
DWORD Verify(HANDLE h, std::string_view bytes) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) return GetLastError();
    if (static_cast<std::uint64_t>(size.QuadPart) != bytes.size()) return ERROR_WRITE_FAULT;
    if (!Seek(h, 0)) return GetLastError();
    std::vector<char> buffer(65536);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min(buffer.size(), bytes.size() - done));
        DWORD got = 0;
        if (!::ReadFile(h, buffer.data(), want, &got, nullptr)) return GetLastError();
        if (got == 0 || std::memcmp(buffer.data(), bytes.data() + done, got) != 0) return ERROR_WRITE_FAULT;
        done += got;
    }
    return 0;
}

// Writes from the start, cuts what is left of a longer text, flushes and checks.
DWORD WriteWhole(HANDLE h, std::string_view bytes) {
    if (!Seek(h, 0)) return GetLastError();
    if (DWORD error = WriteAll(h, bytes)) return error;
    if (!SetEndOfFile(h)) return GetLastError();
    if (!FlushFileBuffers(h)) return GetLastError();
    return Verify(h, bytes);
}

std::atomic<unsigned> nameCounter{0};

bool ProcessIsGone(std::uint64_t pid) {
    if (pid > 0xffffffffu) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool gone = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return gone;
}

// Removes the temporaries that saves of ours, killed before they finished,
// left in the folder: only those of processes that are gone.
void RemoveStaleTemporaries(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Join(folder, ".q*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> stale;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::optional<std::uint64_t> owner = TemporaryOwner(found.cFileName);
        if (owner && *owner != GetCurrentProcessId() && ProcessIsGone(*owner))
            stale.push_back(Join(folder, found.cFileName));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    for (const std::string& path : stale)
        DeleteFileA(path.c_str());
}

// The old file's access list, so that the new text is never readable by more
// people than the old one was, not even for a moment.
class SecurityOf {
public:
    explicit SecurityOf(const std::string& path) {
        const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION;
        DWORD needed = 0;
        GetFileSecurityA(path.c_str(), what, nullptr, 0, &needed);
        if (needed == 0) return;
        data_.resize(needed);
        if (!GetFileSecurityA(path.c_str(), what, data_.data(), needed, &needed)) {
            data_.clear();
            return;
        }
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = data_.data();
        attributes_.bInheritHandle = FALSE;
    }
    SECURITY_ATTRIBUTES* get() { return data_.empty() ? nullptr : &attributes_; }

private:
    std::vector<char> data_;
    SECURITY_ATTRIBUTES attributes_{};
};

// A new file under a fresh temporary name in `folder`.
HANDLE CreateTemporary(const std::string& folder, SECURITY_ATTRIBUTES* security, std::string& path,
                       DWORD& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = Join(folder, TemporaryName(GetCurrentProcessId(), nameCounter++));
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, security, CREATE_NEW,
                               FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
    }
    error = ERROR_FILE_EXISTS;
    return INVALID_HANDLE_VALUE;
}

// ReplaceFileA gives the new file the old one's attributes and security. With a
// backup name every failure leaves the old file either under its own name or
// under the backup's, where it is put back; so the caller may always delete the
// temporary. 0 or the reason.
DWORD ReplaceWithBackup(const std::string& target, const std::string& tempPath) {
    // Named as a backup, not as a temporary: should the save stop between the two
    // moves, it is the only copy of the old text, and no cleanup may take it.
    const std::string backup =
        Join(FolderOf(target), BackupName(NameOf(target), GetCurrentProcessId(), nameCounter++));
    if (ReplaceFileA(target.c_str(), tempPath.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
        DeleteFileA(backup.c_str());
        return 0;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        MoveFileExA(backup.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return error;
}

// The outcome of a save route: 0, or the reason with a note whether writing in
// place is still worth a try (nothing of the file was touched then).
struct RouteResult {
    DWORD error = 0;
    bool tryInPlace = false;
};

bool InPlaceMayWork(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// The new text goes to a temporary beside the file, flushed and checked, which
// then takes the file's place in one step.
RouteResult ReplaceByTemporary(const std::string& target, bool exists, std::string_view bytes) {
    SecurityOf security(target);
    // The temporary is hidden; the file must come out with its own attributes.
    // ReplaceFileA does not carry them over everywhere (Wine's does not), so
    // they are put back by hand.
    constexpr DWORD settable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                               FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
    const DWORD oldAttributes = exists ? GetFileAttributesA(target.c_str()) : INVALID_FILE_ATTRIBUTES;
    const DWORD restored = oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & settable)
                               ? oldAttributes & settable
                               : FILE_ATTRIBUTE_NORMAL;
    std::string tempPath;
    DWORD error = 0;
    Handle h(CreateTemporary(FolderOf(target), exists ? security.get() : nullptr, tempPath, error));
    if (!h.ok()) return {error, exists && InPlaceMayWork(error)};
    error = WriteWhole(h.get(), bytes);
    if (DWORD closeError = h.Close(); !error) error = closeError;
    if (error) {
        DeleteFileA(tempPath.c_str());
        return {error, false};
    }
    if (!exists) {
        if (!MoveFileExA(tempPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            error = GetLastError();
            DeleteFileA(tempPath.c_str());
            return {error, false};
        }
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        return {};
    }
    error = ReplaceWithBackup(target, tempPath);
    if (error) {
        DeleteFileA(tempPath.c_str());
        return {error, InPlaceMayWork(error)};
    }
    SetFileAttributesA(target.c_str(), restored);
    return {};
}

// A file with more than one name keeps them all only if it is rewritten itself.
bool HasSecondName(const std::string& target) {
    Handle h(CreateFileA(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    return h.ok() && GetFileInformationByHandle(h.get(), &info) && info.nNumberOfLinks > 1;
}

// Where the old text waits while a file is rewritten in place: beside it, or in
// the user's local application data, or in the temporary folder.
std::vector<std::string> BackupFolders(const std::string& folder) {
    std::vector<std::string> folders{folder};
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local) {
        const std::string own = Join(local, "Quillmark");
        CreateDirectoryA(own.c_str(), nullptr);
        folders.push_back(own);
    }
    char temp[MAX_PATH + 1];
    if (DWORD n = GetTempPathA(sizeof temp, temp); n > 0 && n < sizeof temp) folders.emplace_back(temp, n);
    return folders;
}

std::string WriteBackup(const std::string& folder, const std::string& name, std::string_view bytes,
                        DWORD& error) {
    for (const std::string& place : BackupFolders(folder)) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const std::string path = Join(place, BackupName(name, GetCurrentProcessId(), nameCounter++));
            Handle h(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!h.ok()) {
                error = GetLastError();
                if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
                break;
            }
            error = WriteWhole(h.get(), bytes);
            if (DWORD closeError = h.Close(); !error) error = closeError;
            if (!error) return path;
            DeleteFileA(path.c_str());
            break;
        }
    }
    return "";
}

// Rewrites the file itself, so that its names, owner and security stay. The
// old text goes to a flushed backup first; on any failure the file gets it
// back, and only when even that fails does the backup stay, named in the message.
std::string WriteInPlace(const std::string& path, const std::string& target, std::string_view bytes) {
    Handle h(CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return Failure("write", path, GetLastError());
    if (const char* kind = KindOf(h.get())) return Refusal("write", path, kind);
    std::string oldBytes;
    LARGE_INTEGER size{};
    try {
        if (GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
            oldBytes.reserve(static_cast<std::size_t>(size.QuadPart));
        if (DWORD error = ReadAll(h.get(), oldBytes)) return Failure("write", path, error);
    } catch (const std::exception&) {
        return OutOfMemory("write", path, static_cast<std::uint64_t>(size.QuadPart));
    }
    DWORD error = 0;
    const std::string backup = WriteBackup(FolderOf(target), NameOf(target), oldBytes, error);
    if (backup.empty()) return Failure("write", path, error) + " (no room for a backup of its old text)";
    error = WriteWhole(h.get(), bytes);
    if (!error) {
        DeleteFileA(backup.c_str());
        return "";
    }
    if (WriteWhole(h.get(), oldBytes) != 0)
        return Failure("write", path, error) + "; its old text could not be put back and is kept in " +
               backup;
    DeleteFileA(backup.c_str());
    return Failure("write", path, error);
}

} // namespace

ReadResult ReadWholeFile(const std::string& path) {
    bool longer = false;
    return ReadFileAtMost(path, UINT64_MAX, longer);
}

ReadResult ReadFileAtMost(const std::string& path, std::uint64_t limit, bool& longer) {
    ReadResult result;
    longer = false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.error = Refusal("read", path, "it is a folder, not a file");
        return result;
    }
    Handle h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.ok()) {
        result.error = Failure("read", path, GetLastError());
        return result;
    }
    if (const char* kind = KindOf(h.get())) {
        result.error = Refusal("read", path, kind);
        return result;
    }
    LARGE_INTEGER size{};
    try {
        if (GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
            result.bytes.reserve(
                static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t(size.QuadPart), limit)));
        if (DWORD error = ReadAll(h.get(), result.bytes, limit)) {
            result.error = Failure("read", path, error);
            result.bytes.clear();
            return result;
        }
        if (result.bytes.size() == limit) {
            char probe;
            DWORD got = 0;
            longer = ::ReadFile(h.get(), &probe, 1, &got, nullptr) && got > 0;
        }
    } catch (const std::exception&) {
        result = ReadResult{};
        result.error = OutOfMemory("read", path, static_cast<std::uint64_t>(size.QuadPart));
        return result;
    }
    if (DWORD error = h.Close()) {
        result.error = Failure("read", path, error);
        result.bytes.clear();
    }
    return result;
}

std::string WriteFileSafely(const std::string& path, std::string_view bytes) {
    try {
        const std::string target = FinalPath(path);
        const DWORD attributes = GetFileAttributesA(target.c_str());
        const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return Failure("write", path, GetLastError());
        if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return Refusal("write", path, "it is a folder, not a file");
        // ReplaceFile would swap a read-only file away; it is the user's "do not change".
        if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
            return Failure("write", path, ERROR_ACCESS_DENIED);

        RemoveStaleTemporaries(FolderOf(target));
        if (!exists || !HasSecondName(target)) {
            const RouteResult r = ReplaceByTemporary(target, exists, bytes);
            if (!r.error) return "";
            if (!r.tryInPlace) return Failure("write", path, r.error);
        }
        return WriteInPlace(path, target, bytes);
    } catch (const std::exception&) {
        return OutOfMemory("write", path, bytes.size());
    }
}

std::vector<std::string> StrayBackupsOf(const std::string& path) {
    const std::string target = FinalPath(path);
    const std::string name = NameOf(target);
    std::vector<std::string> places{FolderOf(target)};
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local)
        places.push_back(Join(local, "Quillmark"));
    char temp[MAX_PATH + 1];
    if (DWORD n = GetTempPathA(sizeof temp, temp); n > 0 && n < sizeof temp) places.emplace_back(temp, n);
    std::vector<std::pair<std::uint64_t, std::string>> dated;
    for (const std::string& place : places) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(Join(place, name.substr(0, 100) + ".qm*~").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            const std::optional<std::uint64_t> owner = BackupOwner(found.cFileName, name);
            if (!owner || *owner == GetCurrentProcessId() || !ProcessIsGone(*owner)) continue;
            dated.emplace_back((std::uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                   found.ftLastWriteTime.dwLowDateTime,
                               Join(place, found.cFileName));
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    std::sort(dated.begin(), dated.end());
    std::vector<std::string> backups;
    for (auto& [time, backup] : dated)
        backups.push_back(std::move(backup));
    backups.erase(std::unique(backups.begin(), backups.end()), backups.end());
    return backups;
}

bool MayWriteFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY);
}

std::string RemoveFile(const std::string& path) {
    if (!DeleteFileA(path.c_str())) return Failure("remove", path, GetLastError());
    return "";
}

std::string CreateEmptyFile(const std::string& path) {
    Handle h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return Failure("create", path, GetLastError());
    if (const char* kind = KindOf(h.get())) return Refusal("create", path, kind);
    if (DWORD error = h.Close()) return Failure("create", path, error);
    return "";
}

FileStamp StampOf(const std::string& path) {
    Handle h(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!h.ok() || !GetFileInformationByHandle(h.get(), &info)) return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    // 100-nanosecond steps.
    stamp.modified = std::int64_t((std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                  info.ftLastWriteTime.dwLowDateTime) *
                     100;
    stamp.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    FILE_BASIC_INFO basic;
    if (GetFileInformationByHandleEx(h.get(), FileBasicInfo, &basic, sizeof basic))
        stamp.changed = std::int64_t(basic.ChangeTime.QuadPart) * 100;
    stamp.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return stamp;
}

bool FileExists(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    DWORD length = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::vector<char> buffer(length + 1);
    length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size()) return path;
    return std::string(buffer.data(), length);
}

std::string_view PathSeparators() {
    return "\\/";
}

LineBreak NativeLineBreak() {
    return LineBreak::CRLF;
}

} // namespace qm::platform
