// The platform layer on Windows: the module file name, the raw command line, GetKeyState for the lamps.
#include "platform/Platform.h"

#include "platform/AppExePath.h"
#include "platform/CommandLine.h"
#include "platform/win32/Win32Api.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qm::platform {

namespace {

struct SplitPath {
    std::string folder;
    std::string name;
};

// The folder keeps its backslash only when it is a drive root ("C:\"), as the
// program folder is reported on Windows.
SplitPath SplitExecutablePath() {
    std::string path = ExecutablePath();
    std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return {"", path};
    std::string folder = path.substr(0, slash);
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return {folder, path.substr(slash + 1)};
}

} // namespace

std::string ExecutablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        // A full buffer means the path was cut: try again with more room.
        if (length < buffer.size()) return std::string(buffer.data(), length);
        if (buffer.size() >= 32768) return "";
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExecutableFolder() {
    return SplitExecutablePath().folder;
}

std::string ExecutableName() {
    return SplitExecutablePath().name;
}

std::string BuildAppExePath() {
    SplitPath split = SplitExecutablePath();
    if (split.name.empty()) throw std::runtime_error("the running executable cannot be found");
    return AppExePathWindows(split.folder, split.name);
}

std::string CommandLineTail(int /*argc*/, const char* const* /*argv*/) {
    // argv has been split and unquoted by the C runtime; the raw line has not.
    const char* line = GetCommandLineA();
    return line ? WindowsCommandTail(line) : std::string();
}

LockKeyLamps QueryLockKeyLamps(void* /*nativeDisplay*/) {
    // The low bit of GetKeyState is the toggle state the keyboard lamp shows.
    auto lamp = [](int key) { return (GetKeyState(key) & 1) ? KeyLamp::On : KeyLamp::Off; };
    return {lamp(VK_CAPITAL), lamp(VK_NUMLOCK)};
}

void ReturnFreeMemory() {
    HeapCompact(GetProcessHeap(), 0);
}

std::optional<std::uint64_t> AvailableMemory() {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    // What may still be committed, and what the address space leaves.
    return std::min<std::uint64_t>(status.ullAvailPageFile, status.ullAvailVirtual);
}

} // namespace qm::platform
