// Edit > Format Document: POL's own formatter (ecompile -q -F) over the shown document's text, run on a
// private copy in the compiler's folder; the result replaces the text as one undo step.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
class QTemporaryDir;

namespace qm {

class FormMain;
class ProblemMarks;

namespace platform {
class ChildProcess;
}

class FormatDocument : public QObject {
    Q_OBJECT
public:
    // `compilerPath` is the settings' compiler, trimmed.
    FormatDocument(FormMain& form, ProblemMarks& problems, std::function<std::string()> compilerPath);
    ~FormatDocument() override;

    // Starts the formatter on the shown document; it ends without waiting here.
    void Run();
    bool Running() const { return child_ != nullptr; }
    // Greyed while no compiler is set or no document is shown.
    void UpdateEnabled();

protected:
    // The main window active again (after the configuration window, say) looks at the compiler anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Take();
    void Finish(int status);
    std::string CompilerPath() const;

    FormMain& form_;
    ProblemMarks& problems_;
    std::function<std::string()> compilerPath_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<platform::ChildProcess> child_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer poll_;
    bool ended_ = false;
    std::string output_, original_, documentPath_, copyPath_;
    std::int32_t document_ = 0;
    std::int32_t caretLine_ = 0;
};

} // namespace qm
