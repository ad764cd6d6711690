// Processes on Windows: ShellExecuteA starts a file with its default action, FindWindowA and PostMessageA ask
// a window to close.
#include "platform/Processes.h"
#include "platform/win32/Win32Api.h"
// shellapi.h needs what windows.h declares, so it comes after it.
#include <shellapi.h>

namespace qm::platform {

namespace {

// The shell's result: above 32 it started the file, 32 or less is one of its failure codes.
std::string ShellStart(const std::string& file, const std::string& folder) {
    const HINSTANCE result = ShellExecuteA(nullptr, "", file.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
    const auto code = reinterpret_cast<INT_PTR>(result);
    if (code > 32) return "";
    return "Cannot start " + folder + file + ": the shell answered " + std::to_string(code);
}

class Win32Processes : public Processes {
public:
    int AskToClose(const std::string& title) override {
        HWND window = FindWindowA(nullptr, title.c_str());
        if (!window) return 0;
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 1;
    }

    bool StillRunning(const std::string& title) override {
        return FindWindowA(nullptr, title.c_str()) != nullptr;
    }

    std::string Start(const std::string& file, const std::string& folder) override {
        return ShellStart(file, folder);
    }
};

} // namespace

std::unique_ptr<Processes> SystemProcesses() {
    return std::make_unique<Win32Processes>();
}

bool ShellRunsBatchFiles() {
    return true;
}

std::string StartBatchWithShell(const std::string& fileName, const std::string& folder) {
    return ShellStart(fileName, folder);
}

} // namespace qm::platform
