// The "Output:" panel: Compile.bat read back and run through QProcess, its output streamed in as it comes.
#include "tools/qt/ShellControlWidget.h"

#include "platform/FileIO.h"
#include "platform/Processes.h"
#include "tools/CompileBatch.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace qm {

namespace {

QString FromLocal(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

// With a single separator character, "C:\a" counts as relative; with two it is absolute, while a
// bare "C:" is too short to be.
bool IsAbsolute(const std::string& path) {
    const std::string_view separators = platform::PathSeparators();
    if (!path.empty() && separators.find(path[0]) != std::string_view::npos) return true;
    // A drive ("C:\") where backslashes separate.
    return separators.size() > 1 && path.size() > 2 && path[1] == ':';
}

} // namespace

// The panel passes itself to shell_ as the runner, so a successful shell_.Compile ends in RunBatch
// below. shell_ keeps a reference to *processes_, which is why processes_ is declared before it.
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
    // Otherwise the document would keep undo steps for the output inserted during a run.
    output_->setUndoRedoEnabled(false);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The console's font, not the bold one of the controls on the window.
    output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A text edit's mouse events arrive at its viewport, so the filter sits there. Tracking
    // delivers moves with no button held, which the pointing hand over links needs.
    output_->viewport()->installEventFilter(this);
    output_->viewport()->setMouseTracking(true);
    setWidget(output_);
    hide();

    ShowRunError = [this](const std::string& reason) {
        QMessageBox box(QMessageBox::Critical, window()->windowTitle(),
                        QStringLiteral("Error Running Program"), QMessageBox::Ok, this);
        box.setInformativeText(FromLocal(reason));
        box.exec();
    };
    runError_ = shell_.OnRunError.Connect([this](std::string& reason) {
        if (ShowRunError) ShowRunError(reason);
    });
    // A compile that wrote nothing changes nothing else either: a run still
    // going goes on, and the panel keeps its text, with the reason after it.
    compileError_ = shell_.OnCompileError.Connect([this](std::string& reason) {
        show();
        AppendNotice(FromLocal(reason) + QStringLiteral(". Nothing was compiled."));
    });
}

// Cuts the run's signals off while the members its handlers use still exist.
ShellControlWidget::~ShellControlWidget() {
    StopRun();
}

bool ShellControlWidget::Running() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

void ShellControlWidget::RunBatch(const std::string& batchPath, const std::string& folder) {
    // Comes first so that late output of the previous run cannot land in the panel cleared for
    // this one.
    StopRun();
    if (platform::ShellRunsBatchFiles()) {
        // `folder` must be the leading part of batchPath: "/w/Compile.bat" with "/w/" leaves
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
    folder_ = folder;
    platform::ReadResult read = platform::ReadWholeFile(batchPath);
    if (!read.error.empty()) {
        AppendNotice(FromLocal(read.error) + QStringLiteral(". Nothing was compiled."));
        return;
    }
    const std::optional<BatchCommand> command = ReadCompileBatch(read.bytes);
    if (!command) {
        AppendNotice(QStringLiteral("%1 holds other lines than this program writes; nothing was run.")
                         .arg(FromLocal(batchPath)));
        return;
    }
    QStringList arguments;
    for (const std::string& a : command->arguments)
        arguments << FromLocal(a);

    // Every return above leaves process_ null and raises no OnCompileEnd; from here on the run
    // ends through Finish or StopRun.
    process_ = new QProcess(this);
    // One pipe for both streams keeps their lines in the order the compiler wrote them.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setProgram(FromLocal(command->program));
    process_->setArguments(arguments);
    process_->setWorkingDirectory(FromLocal(folder));
    // Each handler keeps the process it was connected for and compares it with process_, so a
    // signal from a replaced run is ignored.
    QProcess* run = process_;
    connect(run, &QProcess::readyReadStandardOutput, this, [this, run] {
        if (run == process_) TakeOutput();
    });
    connect(run, &QProcess::finished, this, [this, run](int code, QProcess::ExitStatus status) {
        if (run != process_) return;
        // What is still buffered has to be read before Finish writes the closing notice and lets
        // go of the process.
        TakeOutput();
        Finish(code, status == QProcess::CrashExit);
    });
    connect(run, &QProcess::errorOccurred, this, [this, run](QProcess::ProcessError error) {
        // QProcess sends no finished signal after FailedToStart, so the run is ended here. A crash
        // does send finished, and handling it here too would end the run twice.
        if (run != process_ || error != QProcess::FailedToStart) return;
        AppendNotice(QStringLiteral("Cannot start %1: %2").arg(run->program(), run->errorString()));
        Finish(-1, true);
    });
    // A failed start may be signalled from inside this call and set process_ to null, so the
    // handlers are connected before it and nothing uses process_ after it.
    process_->start(QIODevice::ReadOnly);
}

// The text and messages_ are cleared together because each link in the text holds an index into
// messages_.
void ShellControlWidget::Begin() {
    output_->clear();
    shownLines_ = 0;
    messages_.clear();
    pending_.clear();
    errors_ = 0;
    show();
}

// Output arrives in arbitrary pieces, so only complete lines are shown and the remainder waits in
// pending_: "a\nb" followed by "c\n" gives the lines "a" and "bc".
void ShellControlWidget::TakeOutput() {
    if (!process_) return;
    const QByteArray bytes = process_->readAll();
    pending_.append(bytes.constData(), std::size_t(bytes.size()));
    std::size_t start = 0;
    QScrollBar* bar = output_->verticalScrollBar();
    // Read before inserting, since new lines raise the maximum and the bar would no longer seem to
    // be at its end.
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(output_->document());
    cursor.movePosition(QTextCursor::End);
    // One edit block lets the document update its layout once for the whole batch of lines.
    cursor.beginEditBlock();
    for (std::size_t nl; (nl = pending_.find('\n', start)) != std::string::npos; start = nl + 1)
        AppendLine(cursor, std::string_view(pending_).substr(start, nl - start));
    cursor.endEditBlock();
    pending_.erase(0, start);
    // Following the output unless the user scrolled back to read.
    if (atEnd) bar->setValue(bar->maximum());
}

void ShellControlWidget::AppendLine(QTextCursor& cursor, std::string_view line) {
    std::string text(line);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // A cleared document already has one empty block, which the first line fills; a new block
    // there would leave a blank line on top.
    if (shownLines_++ > 0) cursor.insertBlock();
    std::optional<CompilerMessage> message = ParseCompilerMessage(text);
    if (!message) {
        cursor.insertText(FromLocal(text), QTextCharFormat());
        return;
    }
    // Only the stored path changes: with folder_ "/w/", "a.qc" becomes "/w/a.qc" for
    // OnMessageClick, while the panel shows the line as printed.
    if (!IsAbsolute(message->path)) message->path = folder_ + message->path;
    if (message->kind == CompilerMessage::Kind::Error) ++errors_;
    QTextCharFormat link;
    link.setAnchor(true);
    // Taken before the push_back below, the size is the index this message is about to get: "0"
    // for the first link.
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
    // A last line without a line break is still in pending_; it goes through AppendLine so that an
    // error in it is counted and linked.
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
    if (process_) {
        // Finish runs inside a signal of this very process, so it must not be deleted on the spot.
        process_->deleteLater();
        process_ = nullptr;
    }
    // Listeners receive a reference, so they get a copy of the count. process_ is already null
    // here, so a listener may start the next compile.
    std::int32_t errors = errors_;
    OnCompileEnd.Raise(errors);
}

// Abandons the run without a closing notice or OnCompileEnd; process_ is null afterwards.
void ShellControlWidget::StopRun() {
    if (!process_) return;
    QProcess* old = process_;
    process_ = nullptr;
    old->disconnect(this);
    // A process that is not running will send no finished signal to trigger its deletion, so that
    // is scheduled directly.
    if (old->state() == QProcess::NotRunning) {
        old->deleteLater();
        return;
    }
    // Gone once it has ended; the kill makes that quick, and nothing waits here.
    connect(old, &QProcess::finished, old, &QObject::deleteLater);
    old->kill();
}

bool ShellControlWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == output_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            auto* e = static_cast<QMouseEvent*>(event);
            const bool onLink = !output_->anchorAt(e->position().toPoint()).isEmpty();
            output_->viewport()->setCursor(onLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            const QString href = output_->anchorAt(e->position().toPoint());
            bool ok = false;
            // Away from a link href is empty, the conversion fails and ok stays false, so the
            // click takes the default path.
            const qsizetype index = href.toLongLong(&ok);
            if (e->button() == Qt::LeftButton && ok && index >= 0 && index < qsizetype(messages_.size())) {
                // A copy, because a listener could start a compile, and Begin would clear
                // messages_ while the references passed on are still in use.
                CompilerMessage m = messages_[std::size_t(index)];
                OnMessageClick.Raise(m.path, m.line, m.column);
                return true;
            }
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace qm
