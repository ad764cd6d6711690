// What the editor and document benchmarks share: the script corpus, the catalogue, a stopwatch, resident
// memory, and an editor opened and painted as the main window opens one.
#pragma once

#include "../BenchCorpus.h"
#include "editor/qt/POLSyntaxWidget.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace qm::bench {

inline constexpr std::size_t KB = 1 << 10;
inline constexpr std::size_t MB = 1 << 20;

// "10 KB", "1 MB": the label of a benchmark run on a text of that size.
inline std::string SizeLabel(std::int64_t bytes) {
    return bytes >= std::int64_t(MB) ? std::to_string(bytes / std::int64_t(MB)) + " MB"
                                     : std::to_string(bytes / std::int64_t(KB)) + " KB";
}

// Wall-clock time of one stretch, for benchmarks on manual time: the parts of
// an iteration that are set-up stay out of the figure without PauseTiming's
// own cost in every iteration.
class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Resident set in bytes from /proc/self/status; 0 where there is no such file.
inline double ResidentBytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

// The resident set once the allocator has handed its free memory back, where
// it can (glibc); otherwise as it stands.
inline double TrimmedResidentBytes() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    return ResidentBytes();
}

// Shows a top-level widget and lets the platform expose it, so that repaint() really paints.
inline void ShowAndExpose(QWidget& w) {
    w.show();
    for (int i = 0; i < 100 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A QPlainTextEdit that lays text out as the editor's script box does (same
// font, no wrapping) at the given size, shown: the yardstick of what Qt itself costs.
inline std::unique_ptr<QPlainTextEdit> ShownPlainEdit(QSize size) {
    auto edit = std::make_unique<QPlainTextEdit>();
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setFont(POLSyntaxWidget::ScriptFont());
    edit->resize(size);
    ShowAndExpose(*edit);
    return edit;
}

// The document text Qt holds for box bytes: CR LF as one line break.
inline QString PlainText(const std::string& bytes) {
    QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// The first paint of a text area: painted now, then what the paint and the
// edit queued (a caret moved into view, a second update) handled.
inline void FirstPaint(QAbstractScrollArea& edit) {
    edit.viewport()->repaint();
    QCoreApplication::processEvents();
}

// The distribution's scripts on one line: each line's comment cut off (it would
// run to the end of everything after it), the lines joined by a blank.
inline std::string OneLineScript(std::size_t size) {
    const std::string script = Script(size + size / 4);
    std::string out;
    out.reserve(size + 64);
    std::size_t from = 0;
    while (from < script.size() && out.size() < size) {
        std::size_t end = script.find("\r\n", from);
        if (end == std::string::npos) end = script.size();
        std::string_view line(script.data() + from, end - from);
        if (const std::size_t comment = line.find("//"); comment != std::string_view::npos)
            line = line.substr(0, comment);
        out.append(line);
        out += ' ';
        from = end + 2;
    }
    out.resize(std::min(out.size(), size));
    return out;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& w) : widget_(w) { w.installEventFilter(this); }
    ~PaintCounter() override { widget_.removeEventFilter(this); }
    int Paints() const { return paints_; }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints_;
        return false;
    }

private:
    QWidget& widget_;
    int paints_ = 0;
};

// What a widget queued is handled until it has painted by itself (no forced
// repaint), as the event loop would paint it for a user: the same for every
// editor measured.
inline void PaintedByItself(QWidget& area) {
    PaintCounter counter(area);
    QCoreApplication::processEvents();
    for (int i = 0; i < 200 && counter.Paints() == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

inline const QSize EditorSize(1200, 800);

// The editor as the main window holds it: shown at EditorSize with the
// default vocabulary and the catalogue's functions.
// The window's own settings file (recent files, the colouring mode) in a
// folder of the run's own, so that a benchmark never reads what a user of the
// build folder chose.
inline std::string FreshWindowSettings() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("Quillmark.ini")).toStdString();
}

#ifdef QM_PROGRAM_PATH
// The program copied into a folder of its own with the catalogue it is built
// with, as a fresh installation: it starts with no settings of a user's.
inline std::string FreshProgram() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        namespace fs = std::filesystem;
        const fs::path program(QM_PROGRAM_PATH);
        const fs::path copy = fs::path(dir.path().toStdString()) / program.filename();
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
        const fs::path catalogue = program.parent_path() / "Functions.lst";
        if (fs::exists(catalogue)) fs::copy_file(catalogue, copy.parent_path() / "Functions.lst");
        return copy.string();
    }();
    return path;
}
#endif

inline std::unique_ptr<POLSyntaxWidget> ShownEditor() {
    auto editor = std::make_unique<POLSyntaxWidget>();
    editor->syntax().vocab().SetSTR_Funciones(CatalogueList());
    editor->resize(EditorSize);
    ShowAndExpose(*editor);
    return editor;
}

// Opening a text: the editor enabled, the text set, the caret at the end, the
// whole text coloured by the refresh from the start to there, first paint.
inline void OpenColoured(POLSyntaxWidget& editor, const std::string& text) {
    POLSyntax& syntax = editor.syntax();
    syntax.SetEnabled(true);
    syntax.SetText(text);
    syntax.SetPosition(editor.RTB().TextLength());
    syntax.Refresh();
    FirstPaint(editor.RTB());
}

// The gutter holds a number for every line of the script (and the one after):
// the tick that numbers them has run.
inline bool GutterNumbered(POLSyntaxWidget& editor) {
    return editor.TextLines().LineCount() == editor.RTB().LineCount() + 1;
}

// Share of the box's characters that are not in the normal colour: shows that a
// benchmark really coloured what it claims to have.
inline double ColouredShare(POLSyntaxWidget& editor) {
    const std::vector<Colour> colours = editor.RTB().ColorRange(0, editor.RTB().TextLength());
    const Colour normal = editor.syntax().vocab().RGB_NORMAL;
    const auto n = std::count_if(colours.begin(), colours.end(), [&](Colour c) { return c != normal; });
    return colours.empty() ? 0.0 : double(n) / double(colours.size());
}

// Milliseconds for a counter.
inline double Ms(double seconds) {
    return seconds * 1e3;
}

} // namespace qm::bench
