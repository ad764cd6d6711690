// Listing a folder with FindFirstFileA, in the ANSI names CreateFileA takes.
#include "platform/FolderListing.h"

#include "platform/win32/Win32Api.h"

namespace qm::platform {

namespace {

std::string Reason(DWORD error) {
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

} // namespace

FolderListing ListFolder(const std::string& folder) {
    FolderListing listing;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(JoinPath(folder, "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) listing.error = "Cannot read " + folder + ": " + Reason(error);
        return listing;
    }
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        FolderEntry e{name, FolderEntry::Kind::File};
        DWORD attributes = data.dwFileAttributes;
        // A link or junction: what it points to.
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            attributes = GetFileAttributesA(JoinPath(folder, name).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DEVICE))
            e.kind = FolderEntry::Kind::Other;
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            e.kind = FolderEntry::Kind::Folder;
        listing.entries.push_back(std::move(e));
    } while (FindNextFileA(find, &data));
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) listing.error = "Cannot read " + folder + ": " + Reason(error);
    FindClose(find);
    return listing;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + "\\" + name;
}

} // namespace qm::platform
