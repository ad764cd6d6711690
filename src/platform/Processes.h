// Starting outside programs in their folders, and asking a running copy to close.
#pragma once

#include <memory>
#include <string>

namespace qm::platform {

// The file Open Server starts in the server path's folder.
#ifdef _WIN32
inline constexpr const char* ServerProgramName = "pol.exe";
#else
inline constexpr const char* ServerProgramName = "pol";
#endif

class Processes {
public:
    virtual ~Processes() = default;

    // Asks a running copy of a program to close and does not wait for it.
    // Windows: the top-level window whose title is exactly `title` is posted
    // WM_CLOSE. Elsewhere no window title is a path: only what this object
    // started as `title` (folder and file, as given to Start) is asked, its
    // whole process group receiving SIGTERM. Returns how many were asked.
    virtual int AskToClose(const std::string& title) = 0;

    // Whether a copy AskToClose would ask is still there.
    virtual bool StillRunning(const std::string& title) = 0;

    // Starts the file `file` with `folder` (ending in a separator) as its working
    // folder and does not wait for it. "" on success, else a message naming the
    // file and the reason. Windows: the shell's default action for the file.
    // Elsewhere: a file ending in ".exe" through wine, any other program in a
    // terminal window so that its console shows.
    virtual std::string Start(const std::string& file, const std::string& folder) = 0;
};

// The processes of the system this program runs on.
std::unique_ptr<Processes> SystemProcesses();

// Windows: whether the shell runs batch files (in a console window of their
// own). Elsewhere there is no such shell and the program reads Compile.bat itself.
bool ShellRunsBatchFiles();

// Starts the batch file `fileName` in `folder` through the shell's default
// action, as Compile.bat is started: "" or the reason it could not be. Only where
// ShellRunsBatchFiles(); elsewhere it starts nothing and says so.
std::string StartBatchWithShell(const std::string& fileName, const std::string& folder);

} // namespace qm::platform
