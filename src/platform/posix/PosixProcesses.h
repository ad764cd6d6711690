// How POSIX systems start the server and the client: a terminal window for a console program, wine for a
// Windows one, and SIGTERM for a running copy.
#pragma once

#include "platform/Processes.h"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm::platform {

// The full path of `name` found on the PATH, or "" (a name holding "/" is taken
// as a path and must be executable).
std::string FindOnPath(const std::string& name);

// The terminal a console program is started in: x-terminal-emulator, else the
// program $TERMINAL names, else xterm; "" when none is there. `find` looks a
// program up (FindOnPath), `terminalVariable` is $TERMINAL or null.
std::string ChooseTerminal(const std::function<std::string(const std::string&)>& find,
                           const char* terminalVariable);

// Wine as Debian installs it: wine, else wine64, on the PATH, else in
// /usr/lib/wine/; "" when none is there. `find` looks a program up (FindOnPath).
std::string ChooseWine(const std::function<std::string(const std::string&)>& find);

// Starts programs and remembers each one it started, by the path it was
// started as, as the leader of a process group of its own. Only those are ever
// asked to close: a copy someone else started, even of the same file or through
// a link to it, is never signalled.
class PosixProcesses : public Processes {
public:
    // The programs Start uses, as full paths; "" when the system has none.
    struct Helpers {
        std::string terminal; // run as: terminal -e PROGRAM
        std::string wine;     // run as: wine PROGRAM.exe
    };

    // The system's terminal and wine, looked up at each start.
    PosixProcesses() = default;
    explicit PosixProcesses(Helpers helpers) : fixed_(std::move(helpers)) {}

    // SIGTERM to the group of each program started here as `title` (its full
    // path) that still runs.
    int AskToClose(const std::string& title) override;
    bool StillRunning(const std::string& title) override;
    std::string Start(const std::string& file, const std::string& folder) override;

private:
    struct Started {
        std::string path;
        pid_t group;
    };
    Helpers CurrentHelpers() const;
    // Reaps the started programs that ended and forgets them.
    void Forget();

    std::optional<Helpers> fixed_;
    std::vector<Started> started_;
};

} // namespace qm::platform
