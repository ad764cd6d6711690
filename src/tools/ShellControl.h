// The bridge to the compiler, the server and the client: writes Compile.bat and has it run, starts a program
// in its folder after asking a running copy to close.
#pragma once

#include "base/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace qm {

namespace platform {
class Processes;
}

// What the build and run commands call; ShellControl is it, tests record it.
class ShellCommands {
public:
    virtual ~ShellCommands() = default;
    // Args: what follows the compiler on its command line, one text an argument.
    virtual void Compile(const std::string& CompilePath, const std::vector<std::string>& Args) = 0;
    virtual void ShellBat(const std::string& ExePath, const std::string& ExeDir) = 0;
};

// Runs a Compile.bat that has just been written: the system shell where it has
// one, the program's own reader of the batch and its output panel elsewhere.
class BatchRunner {
public:
    virtual ~BatchRunner() = default;
    // `folder` is the batch file's folder, ending in a separator; it is also the
    // working folder of the run.
    virtual void RunBatch(const std::string& batchPath, const std::string& folder) = 0;
};

class ShellControl : public ShellCommands {
public:
    // `batchPath` says where Compile.bat is written at the moment of a compile.
    ShellControl(platform::Processes& processes, BatchRunner& runner, std::function<std::string()> batchPath);

    // Writes Compile.bat for the compiler and its arguments and has it run;
    // nothing at all when CompilePath is empty. The file is replaced as a whole
    // or not at all, and nothing is run when it could not be written: an older
    // Compile.bat would compile something the user did not ask for.
    void Compile(const std::string& CompilePath, const std::vector<std::string>& Args) override;
    // The same with one argument text (a script's path, or "" for none).
    void Compile(const std::string& CompilePath, const std::string& Args) {
        Compile(CompilePath, std::vector<std::string>{Args});
    }
    // Asks a running copy of ExeDir + ExePath to close, then starts ExePath in
    // ExeDir; nothing when ExeDir is empty.
    void ShellBat(const std::string& ExePath, const std::string& ExeDir) override;
    // Whether a running copy was asked to close.
    bool KillProcess(const std::string& WindowsTitle);

    void SetBatchPath(std::function<std::string()> batchPath) { batchPath_ = std::move(batchPath); }

    // The text of the last Compile.bat written.
    const std::string& OutPut() const { return outPut_; }
    // The arguments of the last compile written and run.
    const std::vector<std::string>& LastArgs() const { return lastArgs_; }

    // Raised with the reason when a start failed; the owner shows "Error Running Program".
    Event<std::string> OnRunError;
    // Raised with the full path of a running copy that was asked to close; the
    // owner looks again a few seconds later (Processes::StillRunning).
    Event<std::string> OnAskedToClose;
    // Raised with a message naming the file and the reason when a compile wrote
    // or ran nothing because of a failure.
    Event<std::string> OnCompileError;

private:
    platform::Processes& processes_;
    BatchRunner& runner_;
    std::function<std::string()> batchPath_;
    std::string outPut_;
    std::vector<std::string> lastArgs_;
};

} // namespace qm
