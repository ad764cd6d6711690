// Where the files that belong beside the executable (Config.cfg, Functions.lst, Compile.bat) are read and
// written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qm::platform {

struct ProgramFilePlace {
    std::string readPath;  // where the file is read from
    std::string writePath; // where it is written; its folder may not exist yet
};

struct ProgramFolders {
    std::string programFolder; // the folder of the executable
    std::string userFolder;    // the user's configuration folder for this program
    // Whether the files lie beside the executable (see ProgramFolderHoldsFiles).
    bool programFolderHoldsFiles = true;
};

// The one rule for every such file. A program folder that holds the files (a
// build tree, or a portable folder) has them beside the executable. Any other
// is an installation, shared by every user of the machine, however freely
// this process may write there: the file is written in the user's folder and
// read from there when it exists, else from the program folder, so a default
// shipped beside the executable still serves until the user's own copy is written.
ProgramFilePlace PlaceProgramFile(std::string_view fileName, const ProgramFolders& folders,
                                  const std::function<bool(const std::string& path)>& exists);

// The marker of a portable folder: a file of this name beside the executable.
inline constexpr const char* PortableMarker = "Quillmark.portable";

// A build tree (the folder or its parent holds CMakeCache.txt) or a folder marked portable,
// that this process may write in.
bool ProgramFolderHoldsFiles(const std::string& programFolder);

// The real folders of this run.
ProgramFolders SystemProgramFolders();

// PlaceProgramFile on the real disk, as it is at this moment.
ProgramFilePlace LocateProgramFile(std::string_view fileName);

// The user's configuration folder for this program, the same folder Qt's
// QStandardPaths::AppConfigLocation gives for the application name "quillmark":
// $XDG_CONFIG_HOME/quillmark (else ~/.config/quillmark) on POSIX systems,
// %LOCALAPPDATA%\quillmark on Windows.
std::string UserConfigFolder();

// Whether this process may create files in the folder (false when it is missing).
bool FolderIsWritable(const std::string& folder);

// Creates the folder with its missing parents; "" on success, else a message
// naming the folder and the reason.
std::string CreateFolders(const std::string& folder);

// The folder part of a path ("" when it has none).
std::string FolderOfPath(const std::string& path);

} // namespace qm::platform
