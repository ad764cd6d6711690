// POL's own compiler (QM_ECOMPILE) from the window beside the same compiler run as from a terminal, on a tree
// of 1,400 scripts: the whole Compile All and the longest stall of the window while its output streams in;
// Format Document on a 2,000-line script beside the formatter run alone; and a key typed in a 1 MB script
// with 1,000 diagnostics marked beside the same key with none. The compiler runs skip where it is missing.
#include "EditorBenchSupport.h"

#include "editor/DiagnosticMarks.h"
#include "mainwindow/BuildCommands.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/FormMain.h"
#include "mainwindow/qt/FormatDocument.h"
#include "mainwindow/qt/StatusBar.h"
#include "platform/ChildProcess.h"
#include "tools/qt/ShellControlWidget.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace qm::bench {

namespace {

namespace fs = std::filesystem;

bool HaveCompiler() {
    return fs::exists(QM_ECOMPILE) && fs::exists(fs::path(QM_ECOMPILE_DEMO) / "ecompile.cfg");
}

// The demo tree (cfg, modules, package) with the compiler beside its cfg and
// 1,400 scripts: the corpus's .src files (and their .inc files) copied over and
// over into scripts/, else the demo's own.
const std::string& Tree() {
    static QTemporaryDir dir;
    static const std::string root = [] {
        const fs::path tree = fs::path(dir.path().toStdString()) / "pol";
        fs::copy(QM_ECOMPILE_DEMO, tree, fs::copy_options::recursive);
        fs::copy_file(QM_ECOMPILE, tree / "ecompile");
        std::vector<fs::path> sources, includes;
        const fs::path corpus(QM_CORPUS_DIR);
        if (fs::exists(corpus))
            for (const auto& e : fs::recursive_directory_iterator(corpus)) {
                if (e.path().extension() == ".src") sources.push_back(e.path());
                if (e.path().extension() == ".inc") includes.push_back(e.path());
            }
        if (sources.empty())
            for (const auto& e : fs::directory_iterator(tree / "scripts"))
                if (e.path().extension() == ".src") sources.push_back(e.path());
        for (const fs::path& inc : includes)
            fs::copy_file(inc, tree / "scripts/include" / inc.filename(), fs::copy_options::skip_existing);
        for (int n = 0, copy = 0; n < 1400; ++copy) {
            const fs::path folder = tree / "scripts" / ("copy" + std::to_string(copy));
            fs::create_directories(folder);
            for (std::size_t i = 0; i < sources.size() && n < 1400; ++i, ++n)
                fs::copy_file(sources[i], folder / sources[i].filename(), fs::copy_options::skip_existing);
        }
        return tree.string();
    }();
    return root;
}

// Runs the compiler to its end in `folder`, reading its output as a terminal
// does; the bytes it printed.
std::size_t RunAlone(const std::vector<std::string>& argv, const std::string& folder) {
    std::string error, out;
    auto child = platform::StartChildProcess(argv, folder, error);
    if (!child) return 0;
    for (;;) {
        if (!child->Read(out)) {
            while (!child->Exited())
                QThread::usleep(200);
            break;
        }
        QThread::usleep(200);
    }
    return out.size();
}

struct Window {
    Window() {
        form = std::make_unique<FormMain>(DocumentUi{nullptr, nullptr, nullptr, FreshWindowSettings()});
        form->Load();
        form->show();
        panel = form->Build().ShellPanel();
        panel->Shell().SetBatchPath(
            [this] { return (fs::path(batch.path().toStdString()) / "Compile.bat").string(); });
        const std::string compiler = Tree() + "/ecompile";
        form->Build().Commands().Paths = [compiler] { return ToolPaths{compiler, "", ""}; };
        QCoreApplication::processEvents();
    }
    QTemporaryDir batch;
    std::unique_ptr<FormMain> form;
    ShellControlWidget* panel = nullptr;
};

} // namespace

// F6: Compile All (-A -b) from the window, to the end shown in the panel. The
// longest gap between the ticks of a 1 ms timer is the longest stall.
void BM_RealCompileAllWindow(benchmark::State& state) {
    if (!HaveCompiler()) {
        state.SkipWithError("no compiler at " QM_ECOMPILE);
        return;
    }
    Window window;
    double worst = 0, worstAt = 0, worstOf = 0, worstStreaming = 0;
    int lines = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0, gap = 0, gapAt = 0, streamGap = 0;
        bool started = false;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (now - last > gap) {
                gap = now - last;
                gapAt = now;
            }
            // After the first tick the compile has started: the rest is the output streaming in.
            if (started) streamGap = std::max(streamGap, now - last);
            started = true;
            last = now;
        });
        clock.start();
        ticker.start();
        window.form->mnuCompileAll->trigger();
        while (window.panel->Running())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        ticker.stop();
        worstStreaming = std::max(worstStreaming, double(streamGap) / 1e6);
        if (double(gap) / 1e6 > worst) {
            worst = double(gap) / 1e6;
            worstAt = double(gapAt) / 1e6;
            worstOf = double(clock.nsecsElapsed()) / 1e6;
        }
        lines = window.panel->OutPut()->document()->blockCount();
    }
    state.counters["longest_stall_ms"] = worst;
    // The same without the start (Compile.bat written safely, the compiler started).
    state.counters["longest_stall_streaming_ms"] = worstStreaming;
    // When it ended, in the run, and the run's length: where in the run it stood.
    state.counters["stall_ended_at_ms"] = worstAt;
    state.counters["run_ms"] = worstOf;
    state.counters["lines_shown"] = lines;
}
BENCHMARK(BM_RealCompileAllWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same compiler with the same arguments in the same folder, its output read
// as fast as it comes.
void BM_RealCompileAllTerminal(benchmark::State& state) {
    if (!HaveCompiler()) {
        state.SkipWithError("no compiler at " QM_ECOMPILE);
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Stopwatch watch;
        bytes = RunAlone({Tree() + "/ecompile", "-A", "-b"}, Tree() + "/");
        state.SetIterationTime(watch.Seconds());
    }
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_RealCompileAllTerminal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// 2,000 lines of a script the formatter has work on.
std::string LongScript() {
    std::string text = "use uo;\r\nprogram  longscript( )\r\n";
    for (int i = 0; text.size() < 60000 || i < 1996; ++i) {
        if (i >= 1996) break;
        text += i % 4 == 0   ? "if(" + std::to_string(i) + ")\r\n"
                : i % 4 == 3 ? "   endif\r\n"
                             : "print( \"a\" +" + std::to_string(i) + " );\r\n";
    }
    return text + "endprogram\r\n";
}

} // namespace

// Edit > Format Document on the 2,000-line script, to its answer in the box.
void BM_RealFormatDocument(benchmark::State& state) {
    if (!HaveCompiler()) {
        state.SkipWithError("no compiler at " QM_ECOMPILE);
        return;
    }
    Window window;
    const std::string script = Tree() + "/scripts/long.src";
    std::ofstream(script, std::ios::binary) << LongScript();
    window.form->Documents().OpenPath(script, "");
    QCoreApplication::processEvents();
    QtScriptView& box = window.form->EditorWidget()->RTB();
    for (auto _ : state) {
        box.SetSelStart(0);
        box.SetSelLength(box.TextLength());
        box.SetSelText(LongScript());
        QCoreApplication::processEvents();
        const Stopwatch watch;
        window.form->mnuEditFormatDocument->trigger();
        while (window.form->Build().Formatter().Running())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QCoreApplication::processEvents();
        state.SetIterationTime(watch.Seconds());
        if (window.form->EditorWidget()->syntax().Text() == LongScript()) {
            const std::string said = window.form->StatusPanels()->Panel(1)->text().toStdString();
            state.SkipWithError(("the text was not formatted: " + said).c_str());
            break;
        }
    }
}
BENCHMARK(BM_RealFormatDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The formatter alone on the same text, from a file in its folder.
void BM_RealFormatterAlone(benchmark::State& state) {
    if (!HaveCompiler()) {
        state.SkipWithError("no compiler at " QM_ECOMPILE);
        return;
    }
    const std::string script = Tree() + "/scripts/long-alone.src";
    std::ofstream(script, std::ios::binary) << LongScript();
    for (auto _ : state) {
        const Stopwatch watch;
        RunAlone({Tree() + "/ecompile", "-q", "-F", script}, Tree() + "/");
        state.SetIterationTime(watch.Seconds());
    }
}
BENCHMARK(BM_RealFormatterAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A letter typed on a marked line of a 1 MB script, from the press to the
// paint done; with 1,000 diagnostics marked (Arg 1000) or none (Arg 0).
void BM_MarkedScriptTypeOneCharacter(benchmark::State& state) {
    auto editor = ShownEditor();
    std::string text;
    while (text.size() < MB)
        text += "  var x := Foo(1); // a line of a script\r\n";
    OpenColoured(*editor, text);
    editor->syntax().OnTimer();
    QtScriptView& box = editor->RTB();
    DiagnosticMarks marks(box);
    box.SetMarks(&marks);
    const auto count = std::int32_t(state.range(0));
    std::vector<DiagnosticMarks::Placed> placed;
    const std::int32_t lines = box.LineCount();
    for (std::int32_t i = 0; i < count; ++i)
        placed.push_back(
            {1 + i * (lines / std::max(count, 1)), 12, TextMarks::Kind::Error, "Unknown identifier 'Foo'."});
    // One on the typed line itself, in view.
    const std::int32_t line = (lines / 2 / std::max(count, 1)) * std::max(count, 1);
    if (count > 0) placed.push_back({line + 1, 12, TextMarks::Kind::Warning, "here"});
    marks.Show(placed);
    const std::int32_t caret = box.PositionOfLine(line) + 4;
    editor->syntax().SetPosition(caret);
    editor->syntax().LastCaret = caret;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const Stopwatch watch;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&box, &release);
        box.viewport()->repaint();
        editor->TextLines().repaint();
        state.SetIterationTime(watch.Seconds());
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        QCoreApplication::sendEvent(&box, &back);
        QCoreApplication::processEvents();
    }
    state.counters["marks"] = double(marks.Marks().size());
    box.SetMarks(nullptr);
}
BENCHMARK(BM_MarkedScriptTypeOneCharacter)
    ->Arg(0)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

} // namespace qm::bench
