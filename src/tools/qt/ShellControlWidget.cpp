// The "Output:" panel: Compile.bat read back and run through QProcess, its output streamed in as it comes.
#include "tools/qt/ShellControlWidget.h"

#include "platform/ChildProcess.h"
#include "platform/FileIO.h"
#include "platform/Processes.h"
#include "tools/CompileBatch.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextBlock>
#include <QTextCursor>

#include <utility>

namespace qm {

namespace {

QString FromLocal(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

// A leading separator is enough on its own. The drive test needs at least three characters, so
// "C:" alone counts as relative.
bool IsAbsolute(const std::string& path) {
    const std::string_view separators = platform::PathSeparators();
    if (!path.empty() && separators.find(path[0]) != std::string_view::npos) return true;
    // A drive ("C:\") where backslashes separate.
    return separators.size() > 1 && path.size() > 2 && path[1] == ':';
}

} // namespace

// shell_ keeps references to *processes_ and to this panel as its BatchRunner, so processes_ must
// stay declared before shell_: members are built in declaration order and destroyed in reverse.
ShellControlWidget::ShellControlWidget(std::function<std::string()> batchPath,
                                       std::unique_ptr<platform::Processes> processes, QWidget* parent)
    : QDockWidget(QStringLiteral("Output:"), parent),
      processes_(processes ? std::move(processes) : platform::SystemProcesses()),
      shell_(*processes_, *this, std::move(batchPath)) {
    setObjectName(QStringLiteral("ShellControl"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    output_ = new QPlainTextEdit(this);
    output_->setObjectName(QStringLiteral("OutPut"));
    output_->setReadOnly(true);
    // Without this, each appended line would also be kept in the undo history.
    output_->setUndoRedoEnabled(false);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The console's font, not the bold one of the controls on the window.
    output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Mouse events of a QPlainTextEdit arrive at its viewport, so the filter sits there. Tracking
    // delivers moves with no button held, which the link cursor needs.
    output_->viewport()->installEventFilter(this);
    output_->viewport()->setMouseTracking(true);
    setWidget(output_);
    hide();
    // The timer serves two waits: for output when the child has no descriptor to watch, and for
    // the exit status once the output has ended.
    poll_.setInterval(10);
    connect(&poll_, &QTimer::timeout, this, [this] { CheckEnd(); });

    ShowRunError = [this](const std::string& reason) {
        QMessageBox box(QMessageBox::Critical, window()->windowTitle(),
                        QStringLiteral("Error Running Program"), QMessageBox::Ok, this);
        box.setInformativeText(FromLocal(reason));
        box.exec();
    };
    runError_ = shell_.OnRunError.Connect([this](std::string& reason) {
        if (ShowRunError) ShowRunError(reason);
    });
    askedToClose_ = shell_.OnAskedToClose.Connect([this](std::string& title) {
        // `title` is copied because the raiser's string is gone by the time the timer fires.
        // Passing `this` as context drops the call if the panel is destroyed first.
        QTimer::singleShot(closeWaitMs_, this, [this, title] {
            if (!processes_->StillRunning(title)) return;
            std::string notice = title + " was asked to close but is still running.";
            OnStillRunning.Raise(notice);
        });
    });
    // A compile that wrote nothing changes nothing else either: a run still
    // going goes on, and the panel keeps its text, with the reason after it.
    compileError_ = shell_.OnCompileError.Connect([this](std::string& reason) {
        show();
        AppendNotice(FromLocal(reason) + QStringLiteral(". Nothing was compiled."));
    });
}

ShellControlWidget::~ShellControlWidget() {
    // A compile does not outlive its panel; the notifier and child go while the other members
    // still exist.
    StopRun();
}

bool ShellControlWidget::Running() const {
    return child_ != nullptr;
}

void ShellControlWidget::RunBatch(const std::string& batchPath, const std::string& folder) {
    const bool stopped = StopRun();
    if (platform::ShellRunsBatchFiles()) {
        // `folder` must be the leading part of `batchPath`: "/a/Compile.bat" with "/a/" leaves
        // "Compile.bat".
        const std::string name = batchPath.substr(folder.size());
        const std::string error = platform::StartBatchWithShell(name, folder);
        if (!error.empty()) {
            Begin();
            AppendNotice(FromLocal(error));
        }
        return;
    }
    Begin();
    // This has to follow Begin(), which clears the text box.
    if (stopped) AppendNotice(QStringLiteral("The previous compile was stopped."));
    folder_ = folder;
    platform::ReadResult read = platform::ReadWholeFile(batchPath);
    if (!read.error.empty()) {
        // Begin() leaves the panel hidden for a quiet run, so a failure has to show it explicitly.
        show();
        AppendNotice(FromLocal(read.error) + QStringLiteral(". Nothing was compiled."));
        return;
    }
    const std::optional<BatchCommand> command = ReadCompileBatch(read.bytes);
    if (!command) {
        AppendNotice(QStringLiteral("%1 holds other lines than this program writes; nothing was run.")
                         .arg(FromLocal(batchPath)));
        return;
    }
    // The compiler finds its ecompile.cfg, and the folders that cfg names, as it
    // does when run from a terminal in its own folder.
    folder_ = platform::CompilerWorkingFolder(command->program, folder);
    std::vector<std::string> argv = {command->program};
    argv.insert(argv.end(), command->arguments.begin(), command->arguments.end());
    std::string error;
    // The bytes of the batch reach the compiler as they are: a path in the
    // system's code page is no text to decode.
    child_ = platform::StartChildProcess(argv, folder_, error);
    if (!child_) {
        show();
        AppendNotice(FromLocal(error));
        std::int32_t errors = 0;
        OnCompileEnd.Raise(errors);
        return;
    }
    // With a descriptor the event loop reports new output; without one, poll_ calls CheckEnd(),
    // which reads through TakeOutput().
    if (child_->ReadDescriptor() >= 0) {
        notifier_ = new QSocketNotifier(child_->ReadDescriptor(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { TakeOutput(); });
    } else {
        poll_.start();
    }
}

void ShellControlWidget::Begin() {
    // The quiet request is used up here, so it covers one run and the next shows the panel again.
    quiet_ = std::exchange(quietNext_, false);
    output_->clear();
    shownLines_ = 0;
    messages_.clear();
    pending_.clear();
    errors_ = 0;
    if (!quiet_) show();
}

// Shows the complete lines received so far and keeps an unfinished one in pending_: "ab\ncd" shows
// "ab" and holds "cd" until its line break or the end of the run. Decoding whole lines also keeps
// a multi-byte character from being split between two reads.
void ShellControlWidget::TakeOutput() {
    if (!child_) return;
    std::string bytes;
    const bool more = child_->Read(bytes);
    pending_ += bytes;
    std::size_t start = 0;
    if (pending_.find('\n') != std::string::npos) {
        QScrollBar* bar = output_->verticalScrollBar();
        // Taken before inserting, because new lines raise the maximum and the bar would no longer
        // seem to be at the end.
        const bool atEnd = bar->value() == bar->maximum();
        QTextCursor cursor(output_->document());
        cursor.movePosition(QTextCursor::End);
        // Groups the inserts so the document is laid out once for the batch, not once a line.
        cursor.beginEditBlock();
        for (std::size_t nl; (nl = pending_.find('\n', start)) != std::string::npos; start = nl + 1)
            AppendLine(cursor, std::string_view(pending_).substr(start, nl - start));
        cursor.endEditBlock();
        pending_.erase(0, start);
        // Following the output unless the user scrolled back to read.
        if (atEnd) bar->setValue(bar->maximum());
    }
    if (more) return;
    // The output has ended; the exit status follows at once or a moment later.
    if (notifier_) {
        // At end of output the descriptor stays readable, so an enabled notifier would keep
        // firing. It is deleted later because this call may come from its own signal.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    // Set before CheckEnd(), which would otherwise call straight back into TakeOutput().
    outputEnded_ = true;
    CheckEnd();
}

void ShellControlWidget::CheckEnd() {
    if (!child_) return;
    if (!outputEnded_) {
        // No descriptor to wait on: ask for output now and then.
        TakeOutput();
        return;
    }
    const std::optional<int> status = child_->Exited();
    if (!status) {
        // The notifier is gone by now, so only the timer can bring control back here to ask for
        // the status again.
        if (!poll_.isActive()) poll_.start();
        return;
    }
    poll_.stop();
    // A negative status stands for an end without an exit status, and Finish() words its notice
    // accordingly.
    Finish(*status, *status < 0);
}

void ShellControlWidget::AppendLine(QTextCursor& cursor, std::string_view line) {
    std::string text(line);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // The break goes before each line except the first, so the text never ends in an empty line.
    // Notices share the counter.
    if (shownLines_++ > 0) cursor.insertBlock();
    // The stricter form goes first, since a line with a place also satisfies ParseUnplacedMessage.
    std::optional<CompilerMessage> message = ParseCompilerMessage(text);
    if (!message) message = ParseUnplacedMessage(text);
    if (message && message->path.empty()) {
        // An error all the same, though it names no file to go to.
        if (message->kind == CompilerMessage::Kind::Error) ++errors_;
        message.reset();
    }
    if (!message) {
        // The explicit plain format keeps this line from inheriting the underline and anchor of a
        // link just before the cursor.
        cursor.insertText(FromLocal(text), QTextCharFormat());
        return;
    }
    // A plain join, so folder_ needs its trailing separator: "/x/" and "a.src" make "/x/a.src".
    if (!IsAbsolute(message->path)) message->path = folder_ + message->path;
    if (message->kind == CompilerMessage::Kind::Error) ++errors_;
    QTextCharFormat link;
    link.setAnchor(true);
    // The link holds the index the message is about to get in messages_, "0" for the first;
    // eventFilter() reads it back. Entries must therefore not be removed or reordered while the
    // text is shown.
    link.setAnchorHref(QString::number(messages_.size()));
    link.setForeground(message->kind == CompilerMessage::Kind::Error ? QColor(0xB0, 0, 0)
                                                                     : QColor(0x80, 0x50, 0));
    link.setFontUnderline(true);
    messages_.push_back(std::move(*message));
    cursor.insertText(FromLocal(text), link);
}

void ShellControlWidget::AppendNotice(const QString& text) {
    QTextCursor cursor(output_->document());
    cursor.movePosition(QTextCursor::End);
    if (shownLines_++ > 0) cursor.insertBlock();
    QTextCharFormat notice;
    notice.setFontItalic(true);
    cursor.insertText(text, notice);
}

void ShellControlWidget::Finish(int exitCode, bool crashed) {
    // A last line without a line break is still waiting here and may be an error, so it is added
    // before the closing notice and before errors_ is used.
    if (!pending_.empty()) {
        QTextCursor cursor(output_->document());
        cursor.movePosition(QTextCursor::End);
        AppendLine(cursor, pending_);
        pending_.clear();
    }
    if (crashed)
        AppendNotice(QStringLiteral("The compiler stopped without an exit status."));
    else
        AppendNotice(QStringLiteral("The compiler ended with exit status %1.").arg(exitCode));
    output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
    // Released before OnCompileEnd, so that a handler finds Running() false and may start another
    // compile without stopping this one.
    child_.reset();
    outputEnded_ = false;
    if (quiet_ && errors_ > 0) show();
    // A copy, because a handler that starts a new run resets errors_.
    std::int32_t errors = errors_;
    OnCompileEnd.Raise(errors);
}

bool ShellControlWidget::StopRun() {
    // The timer and notifier stop before the child is released, as the notifier watches a
    // descriptor that belongs to the child. Safe to call with no run going; it then returns false.
    poll_.stop();
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    outputEnded_ = false;
    if (!child_) return false;
    // The compiler and whatever it started; the reaping after a kill is quick.
    child_->Stop();
    child_.reset();
    return true;
}

bool ShellControlWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == output_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            auto* e = static_cast<QMouseEvent*>(event);
            // anchorAt() takes viewport coordinates, which is what an event on the viewport
            // carries.
            const bool onLink = !output_->anchorAt(e->position().toPoint()).isEmpty();
            output_->viewport()->setCursor(onLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            const QString href = output_->anchorAt(e->position().toPoint());
            bool ok = false;
            // Off a link the href is empty, so the conversion fails and `ok` stays false; the
            // range test covers the rest.
            const qsizetype index = href.toLongLong(&ok);
            if (e->button() == Qt::LeftButton && ok && index >= 0 && index < qsizetype(messages_.size())) {
                // Copied because a handler may start a compile, and Begin() would clear messages_
                // while the event still uses the entry.
                CompilerMessage m = messages_[std::size_t(index)];
                OnMessageClick.Raise(m.path, m.line, m.column);
                return true;
            }
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace qm
