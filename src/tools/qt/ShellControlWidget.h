// ShellControl on screen: the "Output:" panel that is the compile's console where the system has no shell to
// run Compile.bat, with the compiler's messages as links to their place.
#pragma once

#include "base/Event.h"
#include "tools/CompilerMessage.h"
#include "tools/ShellControl.h"

#include <QDockWidget>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QSocketNotifier;
class QTextCursor;

namespace qm {

namespace platform {
class ChildProcess;
class Processes;
} // namespace platform

// A dock panel captioned "Output:" holding the read-only text box OutPut. It
// stays hidden until a compile runs (or fails to), then stays until the user
// closes it or the next compile replaces its text.
//
// Where ShellRunsBatchFiles() the batch goes to the shell and its own console.
// Elsewhere the panel reads Compile.bat back (only the lines ShellControl
// writes), starts the compiler in the folder the platform runs it in
// (CompilerWorkingFolder), never waiting for it, and shows standard output and
// error in the order they come, then the end of the run where a console would
// wait at "pause". A compile started while one runs stops that one, and
// everything it started, and says so.
class ShellControlWidget : public QDockWidget, public BatchRunner {
    Q_OBJECT
public:
    // `processes` null: the system's. `batchPath` says where Compile.bat goes.
    ShellControlWidget(std::function<std::string()> batchPath, std::unique_ptr<platform::Processes> processes,
                       QWidget* parent = nullptr);
    ~ShellControlWidget() override;

    ShellControl& Shell() { return shell_; }
    QPlainTextEdit* OutPut() const { return output_; }

    void RunBatch(const std::string& batchPath, const std::string& folder) override;
    // The next run shows the panel only if it ends with errors (or cannot start).
    void RunQuietly() { quietNext_ = true; }
    // Whether a compile started here is still running.
    bool Running() const;

    // Shows "Error Running Program" with the reason; a message box unless replaced.
    std::function<void(const std::string& reason)> ShowRunError;

    // A message line was clicked: its file (absolute, the run's folder put before
    // a relative one), line and column.
    Event<std::string, std::int32_t, std::int32_t> OnMessageClick;
    // A running copy asked to close is still there a few seconds later: the
    // sentence to show.
    Event<std::string> OnStillRunning;
    // How long a running copy has to close before OnStillRunning; 3 s.
    void SetCloseWait(int ms) { closeWaitMs_ = ms; }
    // A run ended, with the number of error messages it printed.
    Event<std::int32_t> OnCompileEnd;

    // The messages shown since the last compile started, in order.
    const std::vector<CompilerMessage>& Messages() const { return messages_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Begin();
    void AppendLine(QTextCursor& cursor, std::string_view line);
    void AppendNotice(const QString& text);
    void TakeOutput();
    // Finishes the run once its output has ended and it has exited.
    void CheckEnd();
    void Finish(int exitCode, bool crashed);
    // Whether a run was going and is now stopped.
    bool StopRun();

    std::unique_ptr<platform::Processes> processes_;
    ShellControl shell_;
    QPlainTextEdit* output_ = nullptr;
    std::unique_ptr<platform::ChildProcess> child_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer poll_;
    bool outputEnded_ = false;
    bool quietNext_ = false;
    bool quiet_ = false;
    std::string folder_;
    std::string pending_;
    std::vector<CompilerMessage> messages_;
    std::int32_t errors_ = 0;
    std::size_t shownLines_ = 0;
    int closeWaitMs_ = 3000;
    Connection runError_, compileError_, askedToClose_;
};

} // namespace qm
