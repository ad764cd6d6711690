// Listing a folder with FindFirstFileA, in the ANSI names CreateFileA takes.
#include "platform/FolderListing.h"

#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Error.h"

namespace qm::platform {

namespace {} // namespace

FolderListing ListFolder(const std::string& folder) {
    FolderListing listing;
    WIN32_FIND_DATAA data;
    // The first call already fills data with an entry, which is why the loop below tests at its
    // end.
    HANDLE find = FindFirstFileA(JoinPath(folder, "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Nothing matched, as in the root of an empty drive, which has no "." entry: an empty
        // listing, not an error.
        if (error != ERROR_FILE_NOT_FOUND)
            listing.error = "Cannot read " + folder + ": " + SystemMessage(error);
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
        // INVALID_FILE_ATTRIBUTES has every bit set, so it must be tested before the directory
        // bit, which it would also match. What passes both tests stays a File.
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DEVICE))
            e.kind = FolderEntry::Kind::Other;
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            e.kind = FolderEntry::Kind::Folder;
        listing.entries.push_back(std::move(e));
    } while (FindNextFileA(find, &data));
    // FindNextFileA returns false both at the end and on a failure, and only the last error tells
    // them apart, so it is read before FindClose. After a failure the entries found so far stay in
    // the listing beside the error.
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) listing.error = "Cannot read " + folder + ": " + SystemMessage(error);
    FindClose(find);
    return listing;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // "C:\" and "a" give "C:\a" without a doubled separator, and an empty folder leaves the bare
    // name.
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + "\\" + name;
}

} // namespace qm::platform
