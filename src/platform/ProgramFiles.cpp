// The placement rule of the program's own files, and the parts of it every system shares.
#include "platform/ProgramFiles.h"

#include "platform/FileIO.h"
#include "platform/Platform.h"

#include <filesystem>
#include <system_error>

namespace qm::platform {

namespace {

// Works out where a program file is read and where it is written, two paths that may differ.
// LocateProgramFile collects the folders through SystemProgramFolders, which calls
// ProgramFolderHoldsFiles, and passes them to PlaceProgramFile with a real existence test. Nothing
// is cached here, so a later call can give another read path. Placing a file creates no folder;
// CreateFolders does that.
std::string Join(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    const char last = folder.back();
    if (PathSeparators().find(last) != std::string_view::npos) return folder + std::string(name);
    return folder + PathSeparator + std::string(name);
}

} // namespace

ProgramFilePlace PlaceProgramFile(std::string_view fileName, const ProgramFolders& folders,
                                  const std::function<bool(const std::string& path)>& exists) {
    const std::string beside = Join(folders.programFolder, fileName);
    // Without a user folder both paths stay beside the executable, and `exists` is not called.
    if (folders.programFolderHoldsFiles || folders.userFolder.empty()) return {beside, beside};
    const std::string own = Join(folders.userFolder, fileName);
    return {exists(own) ? own : beside, own};
}

bool ProgramFolderHoldsFiles(const std::string& programFolder) {
    if (programFolder.empty()) return false;
    // The test programs of a build tree lie one folder down.
    const std::string parent = FolderOfPath(programFolder);
    // For "/" FolderOfPath gives "/" again, hence the comparison with the folder itself.
    const bool own =
        FileExists(Join(programFolder, "CMakeCache.txt")) ||
        (!parent.empty() && parent != programFolder && FileExists(Join(parent, "CMakeCache.txt"))) ||
        FileExists(Join(programFolder, PortableMarker));
    // A marker in a folder that cannot be written does not count, so writes go to the user's
    // folder.
    return own && FolderIsWritable(programFolder);
}

ProgramFolders SystemProgramFolders() {
    ProgramFolders folders;
    folders.programFolder = ProgramFolder();
    folders.userFolder = UserConfigFolder();
    folders.programFolderHoldsFiles = ProgramFolderHoldsFiles(folders.programFolder);
    return folders;
}

ProgramFilePlace LocateProgramFile(std::string_view fileName) {
    return PlaceProgramFile(fileName, SystemProgramFolders(),
                            [](const std::string& p) { return FileExists(p); });
}

std::string CreateFolders(const std::string& folder) {
    // FolderOfPath gives "" for a bare file name, which needs no folder made.
    if (folder.empty()) return "";
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder), error);
    if (error) return "Cannot create the folder " + folder + ": " + error.message();
    return "";
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t cut = path.find_last_of(PathSeparators());
    if (cut == std::string::npos) return "";
    // "/a/b" gives "/a"; "/a" has its cut at 0 and keeps the root "/" rather than becoming "".
    return path.substr(0, cut == 0 ? 1 : cut);
}

} // namespace qm::platform
