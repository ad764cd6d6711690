// The compiler's diagnostics in the scripts: marks in the shown document (gutter, wavy line, tool tips) that
// follow its edits and its switches, and F8 / Shift+F8 through the last compile's messages.
#pragma once

#include "base/Event.h"
#include "editor/DiagnosticMarks.h"
#include "mainwindow/Problems.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

namespace qm {

class FormMain;
class ShellControlWidget;

class ProblemMarks : public QObject {
    Q_OBJECT
public:
    ProblemMarks(FormMain& form, ShellControlWidget& panel);
    ~ProblemMarks() override;

    // F8 (forward) and Shift+F8: the next or previous message of the last
    // compile, its file opened, the caret at its place, its text in status panel 1.
    void Step(bool forward);

    // Messages about `script` from another run of the compiler (the formatter),
    // shown as after compiling it.
    void Show(const std::vector<CompilerMessage>& messages, const std::string& script);

    const DiagnosticMarks& Marks() const { return marks_; }
    const Problems& Kept() const { return problems_; }

private:
    void CompileEnded();
    void Take(const std::vector<CompilerMessage>& messages, bool all, const std::string& script);
    // The shown document changed, or its text was replaced: its marks follow.
    void Sync();
    // The marks of the shown document built anew from what is kept for its file.
    void Build();
    std::string ShownPath() const;
    // The open document of the file at `path`, or 0.
    std::int32_t OpenDocumentOf(const std::string& path) const;

    FormMain& form_;
    ShellControlWidget& panel_;
    DiagnosticMarks marks_;
    Problems problems_;
    // The marks of open documents not shown, by their path.
    std::map<std::string, std::vector<DiagnosticMarks::Kept>> parked_;
    // The document the marks are of, and what its last replacement took away.
    std::string markedPath_;
    std::vector<DiagnosticMarks::Kept> replaced_;
    std::int32_t current_ = -1;
    bool syncQueued_ = false;
    std::vector<Connection> connections_;
};

} // namespace qm
