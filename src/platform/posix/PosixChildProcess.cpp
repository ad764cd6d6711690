// A child on POSIX systems: fork and execv with the argument bytes as given, a process group of its own, one
// non-blocking pipe for both output streams, and the exec's failure carried back on a close-on-exec pipe.
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm::platform {

namespace {

class PosixChildProcess : public ChildProcess {
public:
    PosixChildProcess(pid_t pid, int output) : pid_(pid), output_(output) {}
    ~PosixChildProcess() override {
        if (!status_) {
            kill(-pid_, SIGKILL);
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        } else if (output_ >= 0) {
            // The program ended but something it started still holds the pipe.
            kill(-pid_, SIGKILL);
        }
        if (output_ >= 0) close(output_);
    }

    int ReadDescriptor() const override { return output_; }

    bool Read(std::string& out) override {
        if (output_ < 0) return false;
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(output_, buffer, sizeof buffer);
            // At most one buffer a call: a reader on the event loop takes a
            // flood in pieces, the rest waiting in the pipe.
            if (got > 0) {
                out.append(buffer, std::size_t(got));
                return true;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            close(output_);
            output_ = -1;
            return false;
        }
    }

    std::optional<int> Exited() override {
        if (status_) return status_;
        int status = 0;
        pid_t got;
        while ((got = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (got != pid_) return std::nullopt;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

    void Stop() override {
        // Once the program is reaped and its output closed, its group may be gone
        // and the number someone else's.
        if (!status_ || output_ >= 0) kill(-pid_, SIGKILL);
    }

private:
    pid_t pid_;
    int output_;
    std::optional<int> status_;
};

} // namespace

std::unique_ptr<ChildProcess> StartChildProcess(const std::vector<std::string>& argv,
                                                const std::string& folder, std::string& error) {
    const std::string program = argv.empty() ? std::string() : argv[0];
    const auto failure = [&](int code) {
        error = "Cannot start " + program + ": " + std::strerror(code);
        return nullptr;
    };
    if (argv.empty() || program.empty()) return failure(ENOENT);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int output[2], report[2];
    if (pipe2(output, O_CLOEXEC) != 0) return failure(errno);
    if (pipe2(report, O_CLOEXEC) != 0) {
        const int code = errno;
        close(output[0]);
        close(output[1]);
        return failure(code);
    }
    const pid_t pid = fork();
    if (pid < 0) {
        const int code = errno;
        for (int fd : {output[0], output[1], report[0], report[1]})
            close(fd);
        return failure(code);
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        setpgid(0, 0);
        const int nothing = open("/dev/null", O_RDONLY);
        if (nothing >= 0) dup2(nothing, 0);
        dup2(output[1], 1);
        dup2(output[1], 2);
        int code = 0;
        if (chdir(folder.empty() ? "." : folder.c_str()) != 0)
            code = errno;
        else {
            execv(args[0], args.data());
            code = errno;
        }
        (void)!write(report[1], &code, sizeof code);
        _exit(127);
    }
    // The parent's own call as well, so that the group exists before anyone signals it.
    setpgid(pid, pid);
    close(output[1]);
    close(report[1]);
    int code = 0;
    ssize_t got;
    while ((got = read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        close(output[0]);
        return failure(code);
    }
    fcntl(output[0], F_SETFL, fcntl(output[0], F_GETFL) | O_NONBLOCK);
    return std::make_unique<PosixChildProcess>(pid, output[0]);
}

std::string CompilerWorkingFolder(const std::string& compilerPath, const std::string& programFolder) {
    const std::size_t slash = compilerPath.rfind('/');
    if (slash == std::string::npos) return programFolder;
    return compilerPath.substr(0, slash + 1);
}

} // namespace qm::platform
