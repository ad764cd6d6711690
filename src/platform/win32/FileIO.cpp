// Script files on Windows: ReadFile loops, and replacement through a flushed temporary and ReplaceFileA.
#include "platform/FileIO.h"

// GetFinalPathNameByHandleA is Vista's.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

namespace qm::platform {

namespace {

std::string SystemMessage(DWORD error) {
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = length && text ? std::string(text, length) : "error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ' ||
                                message.back() == '.'))
        message.pop_back();
    return message;
}

std::string Failure(const char* what, const std::string& path, DWORD error) {
    return std::string("Cannot ") + what + " " + path + ": " + SystemMessage(error);
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (ok()) CloseHandle(h_);
    }
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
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

// A free name beside the target for the old file while ReplaceFileA swaps them.
bool BackupName(const std::string& folder, char (&name)[MAX_PATH]) {
    if (!GetTempFileNameA(folder.c_str(), "qm", 0, name)) return false;
    DeleteFileA(name);
    return true;
}

// ReplaceFileA gives the new file the old one's attributes and security. With a
// backup name every failure leaves the old file either under its own name or
// under the backup's, where it is put back; so the caller may always delete the
// temporary. 0 or the reason.
DWORD ReplaceWithBackup(const std::string& target, const char* tempPath) {
    char backup[MAX_PATH];
    if (!BackupName(FolderOf(target), backup)) return GetLastError();
    if (ReplaceFileA(target.c_str(), tempPath, backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        DeleteFileA(backup);
        return 0;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        MoveFileExA(backup, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return error;
}

} // namespace

ReadResult ReadWholeFile(const std::string& path) {
    ReadResult result;
    Handle h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.ok()) {
        result.error = Failure("read", path, GetLastError());
        return result;
    }
    LARGE_INTEGER size;
    if (GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
        result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    std::vector<char> buffer(65536);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            result.error = Failure("read", path, GetLastError());
            result.bytes.clear();
            return result;
        }
        if (got == 0) break;
        result.bytes.append(buffer.data(), got);
    }
    if (DWORD error = h.Close()) {
        result.error = Failure("read", path, error);
        result.bytes.clear();
    }
    return result;
}

std::string WriteFileSafely(const std::string& path, std::string_view bytes) {
    const std::string target = FinalPath(path);
    const DWORD attributes = GetFileAttributesA(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return Failure("write", path, GetLastError());
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Failure("write", path, ERROR_ACCESS_DENIED);
    // ReplaceFile would swap a read-only file away; it is the user's "do not change".
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return Failure("write", path, ERROR_ACCESS_DENIED);

    // GetTempFileNameA creates the file, so the name is ours.
    char tempPath[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(target).c_str(), "qm", 0, tempPath))
        return Failure("write", path, GetLastError());

    DWORD error = 0;
    {
        Handle h(CreateFileA(tempPath, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
        if (!h.ok()) error = GetLastError();
        if (!error) error = WriteAll(h.get(), bytes);
        if (!error && !FlushFileBuffers(h.get())) error = GetLastError();
        if (h.ok()) {
            DWORD closeError = h.Close();
            if (!error) error = closeError;
        }
    }
    if (!error && !exists &&
        !MoveFileExA(tempPath, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (!error && exists) error = ReplaceWithBackup(target, tempPath);
    if (error) {
        DeleteFileA(tempPath);
        return Failure("write", path, error);
    }
    return "";
}

std::string CreateEmptyFile(const std::string& path) {
    Handle h(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return Failure("create", path, GetLastError());
    if (DWORD error = h.Close()) return Failure("create", path, error);
    return "";
}

bool FileExists(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

std::string_view PathSeparators() {
    return "\\/";
}

LineBreak NativeLineBreak() {
    return LineBreak::CRLF;
}

} // namespace qm::platform
