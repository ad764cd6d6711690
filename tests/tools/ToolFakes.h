// Processes and a batch runner that record what they were asked, for the compile-and-launch tests.
#pragma once

#include "platform/Processes.h"
#include "tools/ShellControl.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qm::test {

// Every call lands in one log, in order: "close TITLE", "start FOLDER|FILE", "batch PATH|FOLDER".
class RecordingProcesses : public platform::Processes {
public:
    explicit RecordingProcesses(std::vector<std::string>& log) : log_(log) {}
    int AskToClose(const std::string& title) override {
        log_.push_back("close " + title);
        return int(stillRunning.count(title));
    }
    bool StillRunning(const std::string& title) override {
        log_.push_back("running? " + title);
        return stillRunning.count(title) > 0;
    }
    std::string Start(const std::string& file, const std::string& folder) override {
        log_.push_back("start " + folder + "|" + file);
        const auto failure = failures.find(folder + file);
        return failure == failures.end() ? "" : failure->second;
    }
    // Full paths that fail to start, with the reason.
    std::map<std::string, std::string> failures;
    // Titles whose copy stays after being asked to close.
    std::set<std::string> stillRunning;

private:
    std::vector<std::string>& log_;
};

class RecordingRunner : public BatchRunner {
public:
    explicit RecordingRunner(std::vector<std::string>& log) : log_(log) {}
    void RunBatch(const std::string& batchPath, const std::string& folder) override {
        log_.push_back("batch " + batchPath + "|" + folder);
    }

private:
    std::vector<std::string>& log_;
};

} // namespace qm::test
