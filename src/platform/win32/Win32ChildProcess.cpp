// A child on Windows: CreateProcessA with each argument quoted as the C runtime splits it, a job that takes
// every process the program starts, and one inherited pipe for both output streams, read without waiting.
#include "platform/ChildProcess.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Error.h"

namespace qm::platform {

namespace {

// One argument as the C runtime reads it back: quoted when it holds a blank or
// a quote, backslashes doubled only where a quote follows them.
std::string QuoteArgument(const std::string& arg) {
    // An empty argument needs its quotes too, since without them it would vanish from the command
    // line and shift the ones after it.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // A run of n backslashes before a quote becomes 2n+1: n pairs that read back as n, and one
        // that makes the quote literal. So a\"b is written as a\\\"b inside the outer quotes.
        if (c == '"') backslashes = backslashes * 2 + 1;
        out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

// Owns its three handles until destruction, except that Read closes the pipe early and sets
// output_ to null once it has ended.
class Win32ChildProcess : public ChildProcess {
public:
    Win32ChildProcess(HANDLE process, HANDLE job, HANDLE output)
        : process_(process), job_(job), output_(output) {}
    ~Win32ChildProcess() override {
        // Closing the job also ends processes left behind by a program that has itself exited,
        // through the kill-on-close limit set at the start.
        if (!Exited()) TerminateJobObject(job_, 1);
        CloseHandle(job_);
        CloseHandle(process_);
        if (output_) CloseHandle(output_);
    }

    int ReadDescriptor() const override { return -1; }

    // Appends what is waiting and returns true while the pipe is open, even if nothing came. The
    // peek fails once every write end is closed and the data is used up, so a process that
    // inherited the pipe can keep it open after the program has exited.
    bool Read(std::string& out) override {
        if (!output_) return false;
        for (;;) {
            DWORD available = 0;
            if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) {
                CloseHandle(output_);
                output_ = nullptr;
                return false;
            }
            // ReadFile would block on an empty pipe; asking only for bytes the peek has counted
            // keeps it from waiting.
            if (available == 0) return true;
            std::string buffer(available, '\0');
            DWORD got = 0;
            if (!ReadFile(output_, buffer.data(), available, &got, nullptr)) {
                CloseHandle(output_);
                output_ = nullptr;
                return false;
            }
            out.append(buffer.data(), got);
        }
    }

    std::optional<int> Exited() override {
        if (status_) return status_;
        // The wait decides, not the exit code, because a program may itself exit with 259, the
        // value of STILL_ACTIVE.
        if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) return std::nullopt;
        DWORD code = 0;
        status_ = GetExitCodeProcess(process_, &code) ? int(code) : -1;
        return status_;
    }

    void Stop() override { TerminateJobObject(job_, 1); }

private:
    HANDLE process_;
    HANDLE job_;
    HANDLE output_;
    std::optional<int> status_;
};

} // namespace

std::unique_ptr<ChildProcess> StartChildProcess(const std::vector<std::string>& argv,
                                                const std::string& folder, std::string& error) {
    const std::string program = argv.empty() ? std::string() : argv[0];
    const auto failure = [&](DWORD code) {
        error = "Cannot start " + program + ": " + SystemMessage(code);
        return nullptr;
    };
    if (program.empty()) return failure(ERROR_FILE_NOT_FOUND);
    std::string commandLine;
    for (const std::string& a : argv) {
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += QuoteArgument(a);
    }

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return failure(GetLastError());
    // Both ends were created inheritable, but the child may only get the write end. With a copy of
    // the read end it would keep its own pipe alive after the parent has closed it.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    // With NUL as its input, a program that reads from it meets the end of the file at once.
    HANDLE nothing = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nothing;
    start.hStdOutput = write;
    start.hStdError = write;
    PROCESS_INFORMATION info{};
    // Started suspended, so that it is put in the job before it can run code that starts further
    // processes. Given as the application name, the program is not searched for on the PATH.
    const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                                        folder.empty() ? nullptr : folder.c_str(), &start, &info);
    // Taken before the CloseHandle calls, which may overwrite the last error.
    const DWORD code = GetLastError();
    // The parent's own write end has to go, or Read would never see the pipe end.
    CloseHandle(write);
    if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
    if (!started) {
        CloseHandle(read);
        if (job) CloseHandle(job);
        return failure(code);
    }
    if (job) AssignProcessToJobObject(job, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    return std::make_unique<Win32ChildProcess>(info.hProcess, job, read);
}

std::string CompilerWorkingFolder(const std::string&, const std::string& programFolder) {
    return programFolder;
}

} // namespace qm::platform
