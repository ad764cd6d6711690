// The formatter run as the compiler runs (its folder, so that the Formatter settings of its ecompile.cfg
// apply) on a private copy of the text, and its answer put in as one step, or its errors marked.
#include "mainwindow/qt/FormatDocument.h"

#include "base/LineBreaks.h"
#include "documents/FileManagment.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "editor/qt/QtScriptView.h"
#include "mainwindow/BuildCommands.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/ProblemMarks.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/ChildProcess.h"
#include "platform/FileIO.h"
#include "platform/Platform.h"
#include "tools/CompilerMessage.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSocketNotifier>
#include <QTemporaryDir>

namespace qm {

namespace {

// The formatter's lines (LF, or CR LF) as the box holds them: CR LF.
std::string BoxText(std::string_view out) {
    // Each LF gets a CR put before it, and a CR that already stands before an LF is dropped so
    // that it is not doubled: "a\r\nb\n" becomes "a\r\nb\r\n". A CR with no LF after it is kept as
    // it is.
    std::string text;
    // Room for one added CR per sixteen characters: 1600 bytes reserve 1700. Shorter lines only
    // cost a reallocation.
    text.reserve(out.size() + out.size() / 16);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
        if (out[i] == '\n') text += '\r';
        text += out[i];
    }
    return text;
}

} // namespace

FormatDocument::FormatDocument(FormMain& form, ProblemMarks& problems,
                               std::function<std::string()> compilerPath)
    : form_(form), problems_(problems), compilerPath_(std::move(compilerPath)) {
    // The timer stands in for the notifier where the child has no descriptor to watch, and waits
    // for the exit status once the output has ended.
    poll_.setInterval(10);
    connect(&poll_, &QTimer::timeout, this, [this] { Take(); });
    connect(form.mnuEditFormatDocument, &QAction::triggered, this, [this] { Run(); });
    connect(form.mnuEdit, &QMenu::aboutToShow, this, [this] { UpdateEnabled(); });
    // Its key works without the menu: a compiler set in the configuration
    // window must not wait for the Edit menu to be opened.
    form.installEventFilter(this);
    UpdateEnabled();
}

// Only looks on: the base class's answer lets the event go on to the window.
bool FormatDocument::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_ && event->type() == QEvent::WindowActivate) UpdateEnabled();
    return QObject::eventFilter(watched, event);
}

// Defined here because the header only declares QTemporaryDir and ChildProcess, and their
// unique_ptr members need the complete types to be destroyed.
FormatDocument::~FormatDocument() = default;

std::string FormatDocument::CompilerPath() const {
    return compilerPath_ ? compilerPath_() : std::string();
}

void FormatDocument::UpdateEnabled() {
    form_.mnuEditFormatDocument->setEnabled(!CompilerPath().empty() && form_.Documents().HasDocument());
}

// Notes the document's number, path, text and caret line, writes the copy and starts the child,
// then returns to the event loop. Take gathers the output from there, and Finish compares the
// notes with what is shown by then.
void FormatDocument::Run() {
    QLabel* status = form_.StatusPanels()->Panel(1);
    const std::string compiler = CompilerPath();
    FileManagment& store = form_.Store();
    const std::int32_t shown = form_.TabStripWidget()->Model().GetTab();
    // One run at a time: the folder, the output and the notes about the document are single
    // members that a second run would overwrite.
    if (shown <= 0 || shown > store.max() || Running()) return;
    if (compiler.empty()) {
        status->setText(
            QStringLiteral("Format Document needs the compiler: set its path in Options > Configuration."));
        return;
    }
    POLSyntaxWidget* editor = form_.EditorWidget();
    original_ = editor->syntax().Text();
    document_ = shown;
    documentPath_ = store.LoadPathFile(shown);
    // The line is kept, not the character position, since formatting moves positions as it changes
    // spacing.
    caretLine_ = editor->RTB().LineIndexOf(editor->RTB().SelStart());
    // A private copy under the document's own name, so that the compiler takes
    // it for what it is (.src or .inc).
    folder_ = std::make_unique<QTemporaryDir>();
    std::string name = store.Files(shown).FileName;
    if (name.empty()) name = "script.src";
    copyPath_ = QFile::encodeName(folder_->path()).toStdString() + platform::PathSeparator + name;
    if (const std::string error = platform::WriteFileSafely(copyPath_, original_);
        !folder_->isValid() || !error.empty()) {
        status->setText(
            QString::fromLocal8Bit(error.empty() ? "Cannot make a temporary folder" : error.c_str()));
        folder_.reset();
        return;
    }
    std::string error;
    child_ = platform::StartChildProcess(
        {compiler, "-q", "-F", copyPath_},
        platform::CompilerWorkingFolder(compiler, platform::ProgramFolder() + platform::PathSeparator),
        error);
    if (!child_) {
        status->setText(QString::fromLocal8Bit(error.c_str()));
        // Dropping the QTemporaryDir also deletes the folder and the copy in it from the disk.
        folder_.reset();
        return;
    }
    // Both belong to a single run and must be reset before the event loop can call Take.
    output_.clear();
    ended_ = false;
    status->setText(QStringLiteral("Formatting..."));
    // A negative descriptor means there is nothing for Qt to watch, so the output is polled for.
    if (child_->ReadDescriptor() >= 0) {
        notifier_ = new QSocketNotifier(child_->ReadDescriptor(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { Take(); });
    } else {
        poll_.start();
    }
}

// Runs once per notification or timer tick, in two stages: reading until Read returns false, then
// asking for the exit status until there is one. Only then does Finish run, once for each child.
void FormatDocument::Take() {
    if (!child_) return;
    if (!ended_ && !child_->Read(output_)) {
        ended_ = true;
        if (notifier_) {
            // Switched off at once, because a descriptor at its end goes on reporting itself
            // readable. Deletion is left to the event loop, as this call may come from the
            // notifier's own signal.
            notifier_->setEnabled(false);
            notifier_->deleteLater();
            notifier_ = nullptr;
        }
    }
    if (!ended_) return;
    const std::optional<int> status = child_->Exited();
    if (!status) {
        // The output can end before the process has exited. With the notifier gone, the timer is
        // what brings control back here.
        if (!poll_.isActive()) poll_.start();
        return;
    }
    poll_.stop();
    // Released before Finish, so that Running() is false by the time the result is shown.
    child_.reset();
    Finish(*status);
}

// A non-zero status means the output holds messages, zero that it holds the formatted text. The
// text is replaced only if the document is still the one that was sent.
void FormatDocument::Finish(int exitStatus) {
    QLabel* status = form_.StatusPanels()->Panel(1);
    // The copy is no longer needed on disk; copyPath_ stays as a string to match against the
    // messages.
    folder_.reset();
    POLSyntaxWidget* editor = form_.EditorWidget();
    FileManagment& store = form_.Store();
    // The number alone is not enough, since another document may have it by now. The path and the
    // whole text must match too, so typing during the run is not overwritten.
    const bool same = form_.TabStripWidget()->Model().GetTab() == document_ && document_ <= store.max() &&
                      store.LoadPathFile(document_) == documentPath_ && editor->syntax().Text() == original_;
    if (exitStatus != 0) {
        std::vector<CompilerMessage> messages;
        std::size_t start = 0;
        for (std::size_t nl; start < output_.size(); start = nl + 1) {
            nl = output_.find('\n', start);
            // A last line without a line break ends at the end of the output: for "a\nb", start
            // goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
            if (nl == std::string::npos) nl = output_.size();
            std::optional<CompilerMessage> m =
                ParseCompilerMessage(std::string_view(output_).substr(start, nl - start));
            if (!m) continue;
            // The copy's messages are the document's.
            if (m->path == copyPath_) m->path = documentPath_;
            messages.push_back(std::move(*m));
        }
        // Marks are kept by file path, so a document without one gets only the status text. This
        // comes before the check of `same`, as showing errors replaces no text.
        if (!documentPath_.empty()) problems_.Show(messages, documentPath_);
        status->setText(QStringLiteral("The formatter found errors; the document is unchanged."));
        return;
    }
    if (!same) {
        status->setText(QStringLiteral("The document changed while it was formatted; nothing was replaced."));
        return;
    }
    const std::string text = BoxText(output_);
    // Equal text is left alone, which spares the document an edit that changes nothing.
    if (text == original_) {
        status->setText(QStringLiteral("The document is formatted already."));
        return;
    }
    // Selecting the whole text and replacing the selection makes a single edit of it, so one undo
    // brings the old text back.
    QtScriptView& box = editor->RTB();
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    box.SetSelText(text);
    const std::int32_t lines = box.LineCount();
    editor->syntax().SetPosition(box.PositionOfLine(std::min(caretLine_, lines - 1)));
    status->setText(QStringLiteral("Formatted by the compiler."));
}

} // namespace qm
