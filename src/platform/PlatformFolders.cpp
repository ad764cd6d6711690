// Folder listing through std::filesystem, and the mount-table reading the POSIX drives are made of.
#include "platform/PlatformFolders.h"

#include "platform/FileError.h"
#include "platform/Platform.h"

#include <filesystem>
#include <sstream>
#include <system_error>

namespace qm::platform {

namespace {

// The table writes blanks, tabs, newlines and backslashes in paths as \ooo.
std::string UnescapeMountField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            bool octal = digits.size() == 3;
            for (char c : digits)
                octal = octal && c >= '0' && c <= '7';
            if (octal) {
                out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool Under(std::string_view path, std::string_view folder) {
    if (folder == "/") return !path.empty() && path[0] == '/';
    return path.substr(0, folder.size()) == folder &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// Kernel and memory file systems hold nothing a user browses for scripts.
bool UserVolume(std::string_view device, std::string_view type, std::string_view folder) {
    for (std::string_view system : {"/proc", "/sys", "/dev", "/run/user"})
        if (Under(folder, system)) return false;
    if (type.substr(0, 5) == "fuse.") return true;
    if (device.empty() || device[0] != '/') {
        // host:/export (NFS), //server/share (SMB) name a device too.
        return device.find(":/") != std::string_view::npos || device.substr(0, 2) == "//";
    }
    return true;
}

} // namespace

std::vector<std::string> ParseMountPoints(std::string_view table) {
    std::vector<std::string> points{"/"};
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, folder, type;
        if (!(fields >> device >> folder >> type)) continue;
        folder = UnescapeMountField(folder);
        if (folder.empty() || folder[0] != '/' || !UserVolume(device, type, folder)) continue;
        bool known = false;
        for (const std::string& p : points)
            known = known || p == folder;
        if (!known) points.push_back(folder);
    }
    return points;
}

std::string MountPointOf(const std::string& folder, const std::vector<std::string>& mountPoints) {
    std::string best = "/";
    for (const std::string& point : mountPoints)
        if (point.size() > best.size() && Under(folder, point)) best = point;
    return best;
}

std::vector<FolderItem> PlatformFolders::List(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<FolderItem> items;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        // A link counts as what it points to; a dangling one as a file.
        items.push_back({it->path().filename().string(), it->is_directory(ignored)});
    }
    if (error) throw FileError("Cannot read the folder " + folder + ": " + error.message());
    return items;
}

char PlatformFolders::Separator() const {
    return PathSeparator;
}

} // namespace qm::platform
