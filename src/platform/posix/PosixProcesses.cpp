// Processes on POSIX systems: each start the leader of a group of its own and kept, SIGTERM to that group for
// a running copy, the terminal and wine as the console and the shell a Windows program would have had.
#include "platform/posix/PosixProcesses.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace qm::platform {

namespace {

// The regular-file test is needed because access also grants X_OK on a folder that may be entered.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool EndsWithExe(std::string_view file) {
    // Guards the subtraction below, which would wrap around for a shorter name.
    if (file.size() < 4) return false;
    std::string_view tail = file.substr(file.size() - 4);
    const char* exe = ".exe";
    for (std::size_t i = 0; i < 4; ++i) {
        // Folds ASCII capitals only, whatever the locale, so "CLIENT.EXE" matches as well.
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] - 'A' + 'a') : tail[i];
        if (c != exe[i]) return false;
    }
    return true;
}

std::string Reason(int error) {
    return std::strerror(error);
}

// Starts argv[0] (a full path) in `folder` as the leader of a session and a
// process group of its own, and returns its process id, or -1 with `error` set.
// The exec's failure comes back through a close-on-exec pipe.
pid_t SpawnLeader(const std::vector<std::string>& args, const std::string& folder, std::string& error) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = Reason(errno);
        return -1;
    }
    const pid_t program = fork();
    if (program < 0) {
        error = Reason(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return -1;
    }
    if (program == 0) {
        // Only async-signal-safe calls from here on.
        close(pipeEnds[0]);
        setsid();
        int code = 0;
        if (chdir(folder.c_str()) != 0)
            code = errno;
        else {
            execv(argv[0], argv.data());
            code = errno;
        }
        (void)!write(pipeEnds[1], &code, sizeof code);
        _exit(127);
    }
    close(pipeEnds[1]);
    int code = 0;
    ssize_t got;
    while ((got = read(pipeEnds[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    close(pipeEnds[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        int status = 0;
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
        }
        error = Reason(code);
        return -1;
    }
    return program;
}

} // namespace

std::string FindOnPath(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        // For ":/usr/bin" the first entry is empty, so "./name" is tried and then "/usr/bin/name".
        // Without a further colon the rest is the last entry, and the search ends after it.
        const std::size_t colon = folders.find(':');
        // An empty entry is the current folder.
        std::string candidate =
            colon == 0 || folders.empty() ? std::string(".") : std::string(folders.substr(0, colon));
        candidate += '/';
        candidate += name;
        if (IsExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) return "";
        folders.remove_prefix(colon + 1);
    }
}

std::string ChooseTerminal(const std::function<std::string(const std::string&)>& find,
                           const char* terminalVariable) {
    if (std::string found = find("x-terminal-emulator"); !found.empty()) return found;
    if (terminalVariable && *terminalVariable)
        if (std::string found = find(terminalVariable); !found.empty()) return found;
    return find("xterm");
}

std::string ChooseWine(const std::function<std::string(const std::string&)>& find) {
    // Debian's wine64 package alone puts its programs outside the PATH.
    for (const char* name : {"wine", "wine64", "/usr/lib/wine/wine", "/usr/lib/wine/wine64"})
        if (std::string found = find(name); !found.empty()) return found;
    return "";
}

PosixProcesses::Helpers PosixProcesses::CurrentHelpers() const {
    if (fixed_) return *fixed_;
    // Looked up at each start: a terminal or wine installed meanwhile is used at once.
    return {ChooseTerminal(FindOnPath, std::getenv("TERMINAL")), ChooseWine(FindOnPath)};
}

void PosixProcesses::Forget() {
    // A copy runs while the program started (the terminal, wine) runs; until it is
    // reaped here its number, and so its group's, cannot be anyone else's.
    for (auto it = started_.begin(); it != started_.end();) {
        int status = 0;
        if (waitpid(it->group, &status, WNOHANG) == it->group)
            it = started_.erase(it);
        else
            ++it;
    }
}

int PosixProcesses::AskToClose(const std::string& title) {
    Forget();
    int asked = 0;
    for (const Started& started : started_)
        if (started.path == title && kill(-started.group, SIGTERM) == 0) ++asked;
    return asked;
}

bool PosixProcesses::StillRunning(const std::string& title) {
    Forget();
    for (const Started& started : started_)
        if (started.path == title) return true;
    return false;
}

std::string PosixProcesses::Start(const std::string& file, const std::string& folder) {
    std::string full = folder;
    if (!full.empty() && full.back() != '/') full += '/';
    full += file;
    const auto failure = [&](const std::string& reason) { return "Cannot start " + full + ": " + reason; };

    struct stat st {};
    if (stat(full.c_str(), &st) != 0) return failure(Reason(errno));
    if (!S_ISREG(st.st_mode)) return failure("it is not a file");
    std::vector<std::string> args;
    const Helpers helpers = CurrentHelpers();
    if (EndsWithExe(file)) {
        // The game client is a Windows program.
        if (helpers.wine.empty())
            return failure(
                "wine is not installed (wine, wine64, /usr/lib/wine), and it is a Windows program");
        args = {helpers.wine, full};
    } else {
        if (access(full.c_str(), X_OK) != 0) return failure(Reason(errno));
        // A console program shows its console in a terminal window, as on Windows.
        if (helpers.terminal.empty())
            return failure("no terminal emulator (x-terminal-emulator, $TERMINAL, xterm)");
        args = {helpers.terminal, "-e", full};
    }
    Forget();
    std::string error;
    const pid_t group = SpawnLeader(args, folder.empty() ? "." : folder, error);
    if (group < 0) return failure(error);
    // Kept by the path it was started as, never by what that path leads to.
    started_.push_back({full, group});
    return "";
}

std::unique_ptr<Processes> SystemProcesses() {
    return std::make_unique<PosixProcesses>();
}

bool ShellRunsBatchFiles() {
    return false;
}

// Starts nothing and answers with a refusal worded like the failures of Start.
std::string StartBatchWithShell(const std::string& fileName, const std::string& folder) {
    return "Cannot start " + folder + fileName + ": this system has no shell that runs batch files";
}

} // namespace qm::platform
