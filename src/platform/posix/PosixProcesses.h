// How POSIX systems start the server and the client: a terminal window for a console program, wine for a
// Windows one, and SIGTERM for a running copy.
#pragma once

#include "platform/Processes.h"

#include <functional>
#include <string>

namespace qm::platform {

// The full path of `name` found on the PATH, or "" (a name holding "/" is taken
// as a path and must be executable).
std::string FindOnPath(const std::string& name);

// The terminal a console program is started in: x-terminal-emulator, else the
// program $TERMINAL names, else xterm; "" when none is there. `find` looks a
// program up (FindOnPath), `terminalVariable` is $TERMINAL or null.
std::string ChooseTerminal(const std::function<std::string(const std::string&)>& find,
                           const char* terminalVariable);

class PosixProcesses : public Processes {
public:
    // The programs Start uses, as full paths; "" when the system has none.
    struct Helpers {
        std::string terminal; // run as: terminal -e PROGRAM
        std::string wine;     // run as: wine PROGRAM.exe
    };

    // The system's terminal and wine.
    PosixProcesses();
    explicit PosixProcesses(Helpers helpers) : helpers_(std::move(helpers)) {}

    int AskToClose(const std::string& title) override;
    std::string Start(const std::string& file, const std::string& folder) override;

private:
    Helpers helpers_;
};

} // namespace qm::platform
