// Diagnostics from the Output panel into the scripts: kept by file, marked in the shown document, parked with
// a document that leaves the editor and given back when it returns, and walked with F8 and Shift+F8.
#include "mainwindow/qt/ProblemMarks.h"

#include "documents/FileManagment.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/POLSyntax.h"
#include "editor/qt/POLSyntaxWidget.h"
#include "editor/qt/QtScriptView.h"
#include "mainwindow/BuildCommands.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/FileIO.h"
#include "tools/qt/ShellControlWidget.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace qm {

ProblemMarks::ProblemMarks(FormMain& form, ShellControlWidget& panel)
    : form_(form), panel_(panel), marks_(form.EditorWidget()->RTB()) {
    POLSyntaxWidget* editor = form.EditorWidget();
    editor->RTB().SetMarks(&marks_);
    connections_.push_back(marks_.Changed.Connect([editor] { editor->TextLines().update(); }));
    connections_.push_back(marks_.Replaced.Connect([this](std::vector<DiagnosticMarks::Kept>& old) {
        replaced_ = std::move(old);
        // The switch is complete (tab strip, store) once the event loop comes back.
        if (!syncQueued_) {
            syncQueued_ = true;
            QTimer::singleShot(0, this, [this] { Sync(); });
        }
    }));
    // A switch that replaced marked text is followed once it is complete.
    connections_.push_back(form.TabStripWidget()->Model().StateChanged.Connect([this] {
        if (!syncQueued_) Sync();
    }));
    connections_.push_back(panel.OnCompileEnd.Connect([this](std::int32_t&) { CompileEnded(); }));
}

ProblemMarks::~ProblemMarks() {
    form_.EditorWidget()->RTB().SetMarks(nullptr);
}

namespace {

std::string NameOf(const std::string& path) {
    const std::size_t cut = path.find_last_of(platform::PathSeparators());
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

std::int32_t ProblemMarks::OpenDocumentOf(const std::string& path) const {
    // Only a file of an open document's name can be one (a compile names a
    // thousand files, of which a few are open): the disk is asked for those alone.
    FileManagment& store = form_.Store();
    const std::string name = NameOf(path);
    for (std::int32_t pos = 1; pos <= store.max(); ++pos)
        if (NameOf(store.LoadPathFile(pos)) == name) return store.FindOpen(path);
    return 0;
}

std::string ProblemMarks::ShownPath() const {
    const FileManagment& store = form_.Store();
    const std::int32_t shown = form_.TabStripWidget()->Model().GetTab();
    return shown > 0 && shown <= store.max() ? store.LoadPathFile(shown) : std::string();
}

void ProblemMarks::Sync() {
    syncQueued_ = false;
    const std::string path = ShownPath();
    if (path == markedPath_) {
        // The same document read anew: what was marked is gone with its text.
        replaced_.clear();
        return;
    }
    std::vector<DiagnosticMarks::Kept> leaving = replaced_.empty() ? marks_.Take() : std::move(replaced_);
    replaced_.clear();
    if (!markedPath_.empty() && !leaving.empty()) parked_[markedPath_] = std::move(leaving);
    // A document closed takes its marks with it: the file reopened holds its text from the disk.
    FileManagment& store = form_.Store();
    for (auto it = parked_.begin(); it != parked_.end();)
        it = store.FindOpen(it->first) == 0 ? parked_.erase(it) : std::next(it);
    markedPath_ = path;
    if (path.empty()) {
        marks_.Clear();
        return;
    }
    if (auto it = parked_.find(path); it != parked_.end()) {
        marks_.Give(std::move(it->second));
        parked_.erase(it);
        return;
    }
    Build();
}

void ProblemMarks::Build() {
    FileManagment& store = form_.Store();
    const std::int32_t shown = form_.TabStripWidget()->Model().GetTab();
    std::vector<DiagnosticMarks::Placed> placed;
    std::vector<std::int32_t> orders;
    if (shown > 0 && shown <= store.max()) {
        for (const std::string& file : problems_.Files()) {
            if (OpenDocumentOf(file) != shown) continue;
            for (const Problems::Entry& e : problems_.OfFile(file)) {
                const auto kind = e.message.kind == CompilerMessage::Kind::Error ? TextMarks::Kind::Error
                                                                                 : TextMarks::Kind::Warning;
                placed.push_back({e.message.line, e.message.column, kind, e.message.text});
                orders.push_back(e.order);
            }
        }
    }
    marks_.Show(placed, orders);
}

void ProblemMarks::CompileEnded() {
    const std::vector<std::string>& args = panel_.Shell().LastArgs();
    const bool all = std::find(args.begin(), args.end(), "-A") != args.end();
    Take(panel_.Messages(), all, all || args.empty() ? std::string() : args.front());
}

void ProblemMarks::Show(const std::vector<CompilerMessage>& messages, const std::string& script) {
    Take(messages, false, script);
}

void ProblemMarks::Take(const std::vector<CompilerMessage>& messages, bool all, const std::string& script) {
    const std::vector<std::string> changed = problems_.CompileEnded(messages, all, script);
    current_ = -1;
    FileManagment& store = form_.Store();
    const std::int32_t shown = form_.TabStripWidget()->Model().GetTab();
    bool shownChanged = all;
    for (const std::string& file : changed) {
        const std::int32_t pos = OpenDocumentOf(file);
        if (pos == 0) continue;
        if (pos == shown) shownChanged = true;
        parked_.erase(store.LoadPathFile(pos));
    }
    if (all) parked_.clear();
    if (shownChanged) {
        markedPath_ = ShownPath();
        Build();
    }
}

void ProblemMarks::Step(bool forward) {
    QLabel* status = form_.StatusPanels()->Panel(1);
    const std::int32_t next = problems_.Step(current_, forward);
    if (next < 0) {
        status->setText(QStringLiteral("The last compile reported no problems."));
        return;
    }
    current_ = next;
    const CompilerMessage& m = problems_.Last()[std::size_t(next)];
    FileManagment& store = form_.Store();
    const std::int32_t open = store.FindOpen(m.path);
    if (open == 0 && !platform::FileExists(m.path)) {
        status->setText(QString::fromLocal8Bit(m.text.c_str()));
        return;
    }
    // Opening an open file shows its document; its marks come with it.
    form_.Documents().OpenPath(m.path, "");
    Sync();
    const std::int32_t shown = form_.TabStripWidget()->Model().GetTab();
    if (shown <= 0 || store.FindOpen(m.path) != shown) return;
    POLSyntax& editor = form_.EditorWidget()->syntax();
    if (const DiagnosticMarks::Kept* mark = marks_.WithOrder(next))
        editor.SetPosition(mark->start);
    else
        editor.SetPosition(CaretAt(editor.Text(), m.line, m.column));
    form_.EditorWidget()->RTB().setFocus();
    const QString kind =
        m.kind == CompilerMessage::Kind::Error ? QStringLiteral("error") : QStringLiteral("warning");
    status->setText(kind + QStringLiteral(": ") + QString::fromLocal8Bit(m.text.c_str()));
}

} // namespace qm
