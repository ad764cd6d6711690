// Questions about work an earlier run left behind, answered from a script.
#pragma once

#include "mainwindow/RecoveryPrompts.h"

#include <deque>
#include <string>
#include <vector>

namespace qm::test {

// An exhausted script answers Later, which keeps everything where it is.
class ScriptedRecoveryPrompts : public RecoveryPrompts {
public:
    Choice AskRestoreBackup(const std::string& path, const std::string& backup, std::int64_t) override {
        asked.push_back(path + " <- " + backup);
        return Next();
    }
    Choice AskRestoreUnsaved(const std::string& what, std::int64_t when) override {
        asked.push_back(what);
        times.push_back(when);
        return Next();
    }

    std::deque<Choice> answers;
    std::vector<std::string> asked;
    std::vector<std::int64_t> times;

private:
    Choice Next() {
        if (answers.empty()) return Choice::Later;
        const Choice c = answers.front();
        answers.pop_front();
        return c;
    }
};

} // namespace qm::test
