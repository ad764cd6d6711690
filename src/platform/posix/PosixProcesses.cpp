// Processes on POSIX systems: /proc for running copies, a detached double fork for starting, the terminal and
// wine as the console and the shell a Windows program would have had.
#include "platform/posix/PosixProcesses.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

// Resolves links and dots, because /proc/PID/exe shows the resolved path too. A path that cannot
// be resolved is returned as given.
std::string Canonical(const std::string& path) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer)) return buffer;
    return path;
}

std::string Reason(int error) {
    return std::strerror(error);
}

// Starts argv[0] (a full path) in `folder`, in a session of its own, and leaves
// it to run: the middle child exits at once and is reaped here, so the program
// is nobody's zombie. The exec's failure comes back through a close-on-exec pipe.
std::string SpawnDetached(const std::vector<std::string>& args, const std::string& folder) {
    // Built before the fork, since the children must not allocate memory. The strings belong to
    // args, and execv does not change them.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return Reason(errno);
    const pid_t middle = fork();
    if (middle < 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return Reason(error);
    }
    if (middle == 0) {
        // Only async-signal-safe calls from here on.
        close(pipeEnds[0]);
        // The new session cuts the program off from our terminal and its signals. The second fork
        // then makes it a process that does not lead the session, so it cannot pick up a
        // controlling terminal by opening one.
        setsid();
        const pid_t program = fork();
        if (program < 0) {
            const int error = errno;
            (void)!write(pipeEnds[1], &error, sizeof error);
            // _exit rather than exit: the copy must not run the parent's exit handlers or flush
            // its buffered output a second time.
            _exit(1);
        }
        if (program == 0) {
            int error = 0;
            if (chdir(folder.c_str()) != 0)
                error = errno;
            else {
                execv(argv[0], argv.data());
                error = errno;
            }
            (void)!write(pipeEnds[1], &error, sizeof error);
            _exit(127);
        }
        _exit(0);
    }
    // As long as our own write end were open, the read below would never see the end of the pipe.
    close(pipeEnds[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    // Blocks until the program's exec has closed the last write end, which reads as 0 bytes, or
    // until a child has sent its errno.
    while ((got = read(pipeEnds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(pipeEnds[0]);
    if (got == static_cast<ssize_t>(sizeof error)) return Reason(error);
    return "";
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

// The search runs once, here; a terminal or wine installed later is not noticed by this object.
PosixProcesses::PosixProcesses()
    : helpers_{ChooseTerminal(FindOnPath, std::getenv("TERMINAL")), FindOnPath("wine")} {}

// The title is taken as the path of an executable. The result counts the processes that were sent
// the signal, not those that have ended; nothing here waits for them.
int PosixProcesses::AskToClose(const std::string& title) {
    if (title.empty()) return 0;
    const std::string wanted = Canonical(title);
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    const uid_t me = getuid();
    const pid_t self = getpid();
    int asked = 0;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Process folders have purely numeric names; "self" or "meminfo" give 0 and are passed
        // over, and so is this process.
        if (pid <= 0 || *end != '\0' || pid == self) continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat st {};
        // A process may end between the listing and this call; stat then fails and it is skipped.
        if (stat(folder.c_str(), &st) != 0 || st.st_uid != me) continue;
        char exe[PATH_MAX];
        // readlink adds no terminating null, so the comparison below uses the length n.
        const ssize_t n = readlink((folder + "/exe").c_str(), exe, sizeof exe - 1);
        if (n <= 0) continue;
        // A replaced executable reads "PATH (deleted)" and so is not this file.
        if (std::string_view(exe, std::size_t(n)) != wanted) continue;
        if (kill(pid_t(pid), SIGTERM) == 0) ++asked;
    }
    closedir(proc);
    return asked;
}

std::string PosixProcesses::Start(const std::string& file, const std::string& folder) {
    std::string full = folder;
    if (!full.empty() && full.back() != '/') full += '/';
    full += file;
    const auto failure = [&](const std::string& reason) { return "Cannot start " + full + ": " + reason; };

    // Checked here so that the message names the program itself: SpawnDetached can only report
    // that the folder, the terminal or wine failed.
    struct stat st {};
    if (stat(full.c_str(), &st) != 0) return failure(Reason(errno));
    if (!S_ISREG(st.st_mode)) return failure("it is not a file");
    std::vector<std::string> args;
    if (EndsWithExe(file)) {
        // The game client is a Windows program.
        if (helpers_.wine.empty()) return failure("wine is not installed, and it is a Windows program");
        args = {helpers_.wine, full};
    } else {
        // The terminal would start even if the program inside it could not, and that failure would
        // not come back through the pipe.
        if (access(full.c_str(), X_OK) != 0) return failure(Reason(errno));
        // A console program shows its console in a terminal window, as on Windows.
        if (helpers_.terminal.empty())
            return failure("no terminal emulator (x-terminal-emulator, $TERMINAL, xterm)");
        args = {helpers_.terminal, "-e", full};
    }
    // An empty error means that the terminal or wine is running, not that the program inside it
    // has come up.
    const std::string error = SpawnDetached(args, folder.empty() ? "." : folder);
    return error.empty() ? "" : failure(error);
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
