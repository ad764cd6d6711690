// The platform layer on Windows: the module file name, the raw command line, GetKeyState for the lamps.
#include "platform/Platform.h"

#include "platform/CommandLine.h"
#include "platform/win32/Win32Api.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qm::platform {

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

std::string CommandLineTail(int /*argc*/, const char* const* /*argv*/) {
    // argv has been split and unquoted by the C runtime; the raw line has not.
    const char* line = GetCommandLineA();
    return line ? WindowsCommandTail(line) : std::string();
}

std::vector<std::string> CommandLineFiles(int argc, const char* const* argv) {
    std::string tail = CommandLineTail(argc, argv);
    if (tail.empty()) return {};
    return {std::move(tail)};
}

LockKeyLamps QueryLockKeyLamps(void* /*nativeDisplay*/) {
    // The low bit of GetKeyState is the toggle state the keyboard lamp shows.
    auto lamp = [](int key) { return (GetKeyState(key) & 1) ? KeyLamp::On : KeyLamp::Off; };
    return {lamp(VK_CAPITAL), lamp(VK_NUMLOCK)};
}

LineBreak ClipboardLineBreak() {
    return LineBreak::CRLF;
}

void ReturnFreeMemory() {
    HeapCompact(GetProcessHeap(), 0);
}

void ReturnLargeBlocksWhenFreed() {
    // The process heap already takes blocks this large from VirtualAlloc one by
    // one and gives them back with VirtualFree when they are freed.
}

std::optional<std::uint64_t> AvailableMemory() {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    // What may still be committed, and what the address space leaves.
    return std::min<std::uint64_t>(status.ullAvailPageFile, status.ullAvailVirtual);
}

std::uint64_t ProcessId() {
    return GetCurrentProcessId();
}

bool ProcessIsRunning(std::uint64_t pid) {
    if (pid == 0 || pid > 0xffffffffu) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

std::string ProcessStartMark(std::uint64_t pid) {
    if (pid == 0 || pid > 0xffffffffu) return "";
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return "";
    // Its creation time, in 100 ns steps since 1601: no two processes of one id share it.
    FILETIME created{}, exited{}, kernel{}, user{};
    DWORD code = 0;
    std::string mark;
    if (GetExitCodeProcess(process, &code) && code == STILL_ACTIVE &&
        GetProcessTimes(process, &created, &exited, &kernel, &user))
        mark = std::to_string((std::uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime);
    CloseHandle(process);
    return mark;
}

} // namespace qm::platform
