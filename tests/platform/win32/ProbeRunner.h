// Starting the probe program (tests/platform/win32/probe) or a command that runs it, and reading its report.
#pragma once

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace qm::test {

struct ProbeReport {
    std::string tail;
    std::string appExePath;
    std::string programFolder;
    // As the C runtime splits the command line.
    std::vector<std::string> arguments;
};

// The probe built beside this test program.
inline std::string ProbePath() {
    return platform::ExecutableFolder() + "\\platform_probe.exe";
}

// A copy of the probe under `path`, or the reason it cannot be made.
inline std::string CopyProbe(const std::string& path) {
    if (CopyFileA(ProbePath().c_str(), path.c_str(), FALSE)) return "";
    return "cannot copy the probe to " + path + ": error " + std::to_string(GetLastError());
}

// What the probe wrote; anything after its last NUL (a console's own words) is not its.
inline ProbeReport ParseReport(const std::string& out) {
    std::vector<std::string> parts;
    for (std::size_t at = 0, end; (end = out.find('\0', at)) != std::string::npos; at = end + 1)
        parts.push_back(out.substr(at, end - at));
    if (parts.size() < 3) {
        ADD_FAILURE() << "the probe reported " << parts.size() << " parts: " << out;
        return {};
    }
    return {parts[0], parts[1], parts[2], std::vector<std::string>(parts.begin() + 3, parts.end())};
}

// Starts `program` (null: the first token of the line) with the whole command line
// `commandLine`, `input` on its standard input, and returns its standard output.
inline std::string RunCaptured(const char* program, std::string commandLine, const std::string& input = "") {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, inRead = nullptr, inWrite = nullptr;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0) || !CreatePipe(&inRead, &inWrite, &inherit, 0)) {
        ADD_FAILURE() << "CreatePipe failed: " << GetLastError();
        return {};
    }
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    DWORD written = 0;
    if (!input.empty()) WriteFile(inWrite, input.data(), DWORD(input.size()), &written, nullptr);
    CloseHandle(inWrite);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = inRead;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(program, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    const DWORD startError = GetLastError();
    CloseHandle(outWrite);
    CloseHandle(inRead);
    std::string out;
    if (started) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(outRead, buffer, sizeof buffer, &got, nullptr) && got > 0)
            out.append(buffer, got);
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0) << commandLine;
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        EXPECT_EQ(code, 0u) << commandLine;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << commandLine << ": error " << startError;
    }
    CloseHandle(outRead);
    return out;
}

// Starts `program` with the whole command line `commandLine` and collects what it reports.
inline ProbeReport RunProbe(const std::string& program, const std::string& commandLine) {
    return ParseReport(RunCaptured(program.c_str(), commandLine));
}

} // namespace qm::test
