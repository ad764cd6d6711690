// Questions of the document commands answered from a script, for their headless and widget tests.
#pragma once

#include "mainwindow/DocumentPrompts.h"

#include <deque>
#include <string>
#include <vector>

namespace qm::test {

// Answers from a script and records what was asked; an exhausted script answers
// Cancel, which keeps everything open.
class ScriptedPrompts : public DocumentPrompts {
public:
    Answer AskSaveChanges(const std::string& name) override {
        asked.push_back(name);
        if (answers.empty()) return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool AskReloadChanged(const std::string& path) override {
        reloadsAsked.push_back(path);
        if (reloads.empty()) return false;
        const bool yes = reloads.front();
        reloads.pop_front();
        return yes;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    std::string ExportFileName(const std::string& title, const std::string& filter,
                               const std::string& initialName) override {
        exportDialogs.push_back({title, filter, initialName});
        if (exportPaths.empty()) return "";
        std::string path = exportPaths.front();
        exportPaths.pop_front();
        return path;
    }

    struct ExportDialog {
        std::string title, filter, initialName;
    };
    std::deque<Answer> answers;
    std::deque<std::string> exportPaths;
    // Answers to "changed on disk: reload?"; exhausted, keep.
    std::deque<bool> reloads;
    std::vector<std::string> reloadsAsked;
    std::vector<std::string> asked;
    std::vector<std::string> errors;
    std::vector<ExportDialog> exportDialogs;
};

} // namespace qm::test
