// Compile, ShellBat and KillProcess: the batch text, its checked writing, and the order close-then-start.
#include "tools/ShellControl.h"

#include "platform/FileIO.h"
#include "platform/Processes.h"
#include "tools/CompileBatch.h"

#include <filesystem>
#include <system_error>

namespace qm {

namespace {

// The folder of a path, with its separator; "" when it has none.
std::string FolderWithSeparator(const std::string& path) {
    // "a/b/Compile.bat" gives "a/b/". Keeping the separator lets callers join a file name directly
    // and cut the folder off the path again by its length.
    const std::size_t end = path.find_last_of(platform::PathSeparators());
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

} // namespace

ShellControl::ShellControl(platform::Processes& processes, BatchRunner& runner,
                           std::function<std::string()> batchPath)
    : processes_(processes), runner_(runner), batchPath_(std::move(batchPath)) {}

void ShellControl::Compile(const std::string& CompilePath, const std::vector<std::string>& Args) {
    if (CompilePath.empty()) return;
    // The pointers refer to the caller's strings, which outlive this call. Every text is checked
    // before anything is written, so one bad argument leaves the existing batch file as it was.
    std::vector<const std::string*> texts = {&CompilePath};
    for (const std::string& a : Args)
        texts.push_back(&a);
    for (const std::string* text : texts) {
        if (PassesAsBatchArgument(*text)) continue;
        std::string reason = "Cannot compile: \"" + *text +
                             "\" holds a quotation mark or a line break, which a batch file cannot pass on";
        OnCompileError.Raise(reason);
        return;
    }
    const std::string path = batchPath_();
    const std::string folder = FolderWithSeparator(path);
    std::string text = CompileBatchText(CompilePath, Args);
    if (!folder.empty()) {
        // The user's configuration folder may not exist before the first compile.
        std::error_code ignored;
        // The result is not looked at here: if the folder is still absent, the write below fails
        // and its error is the one raised.
        std::filesystem::create_directories(folder, ignored);
    }
    std::string error = platform::WriteFileSafely(path, text);
    if (!error.empty()) {
        OnCompileError.Raise(error);
        return;
    }
    // Recorded only after a successful write, and before the run, so whatever RunBatch triggers
    // already sees this compile's text and arguments. `text` is moved from here and must not be
    // used afterwards.
    outPut_ = std::move(text);
    lastArgs_ = Args;
    runner_.RunBatch(path, folder);
}

void ShellControl::ShellBat(const std::string& ExePath, const std::string& ExeDir) {
    if (ExeDir.empty()) return;
    // The two are joined with nothing between them, so ExeDir has to bring its own trailing
    // separator.
    std::string title = ExeDir + ExePath;
    // Asking comes before starting; the other way round, the new copy could be the one asked to
    // close.
    const bool asked = KillProcess(title);
    std::string error = processes_.Start(ExePath, ExeDir);
    if (!error.empty()) OnRunError.Raise(error);
    // Raised even when the start failed, since the old copy was asked to close either way.
    if (asked) OnAskedToClose.Raise(title);
}

bool ShellControl::KillProcess(const std::string& WindowsTitle) {
    return processes_.AskToClose(WindowsTitle) > 0;
}

} // namespace qm
