// Compiling from the main window with a fake compiler: F5 to the first line in the Output: panel, and the
// window's responsiveness while 10,000 lines of compiler output stream in.
#include "EditorBenchSupport.h"

#include "mainwindow/BuildCommands.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/qt/BuildControls.h"
#include "mainwindow/qt/FormMain.h"
#include "tools/ShellControl.h"
#include "tools/qt/ShellControlWidget.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace qm::bench {

namespace {

namespace fs = std::filesystem;

// A folder for the fake compiler, the script and Compile.bat, removed at the end.
struct BenchFolder {
    BenchFolder() {
        path = fs::temp_directory_path() / ("quillmark-compile-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

void WriteScript(const std::string& path, const std::string& body) {
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

// A main window with one script open, compiling through its own panel with
// Compile.bat in `folder` and `compiler` as the compiler.
struct CompilingWindow {
    CompilingWindow(const BenchFolder& folder, const std::string& compiler) {
        const std::string script = folder / "x.src";
        std::ofstream(script, std::ios::binary) << "program x()\r\n  print(1);\r\nendprogram\r\n";
        form = std::make_unique<FormMain>(DocumentUi{nullptr, nullptr, nullptr, FreshWindowSettings()});
        form->Load();
        form->show();
        panel = form->Build().ShellPanel();
        panel->Shell().SetBatchPath([&folder] { return folder / "Compile.bat"; });
        form->Build().Commands().Paths = [compiler] { return ToolPaths{compiler, "", ""}; };
        form->Documents().OpenPath(script, "");
        QCoreApplication::processEvents();
    }
    bool FirstLineShown() const {
        QTextBlock first = panel->OutPut()->document()->firstBlock();
        return panel->OutPut()->document()->blockCount() > 1 || !first.text().isEmpty();
    }
    void AwaitEnd() const {
        while (panel->Running())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::unique_ptr<FormMain> form;
    ShellControlWidget* panel = nullptr;
};

} // namespace

// F5 on a saved script: the save, Compile.bat, the fake compiler started and
// its first line in the panel.
void BM_CompileFirstLine(benchmark::State& state) {
    BenchFolder folder;
    const std::string compiler = folder / "ecompile";
    WriteScript(compiler,
                "echo \"Compiling: $1\"\necho \"$1:2:3: error: missing ';' at 'print'\" >&2\nexit 1\n");
    CompilingWindow window(folder, compiler);
    double total = 0;
    for (auto _ : state) {
        Stopwatch watch;
        window.form->mnuCompileThis->trigger();
        while (!window.FirstLineShown())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double seconds = watch.Seconds();
        state.SetIterationTime(seconds);
        total += seconds;
        window.AwaitEnd();
    }
    state.counters["first_line_ms"] = total * 1000.0 / double(state.iterations());
}
BENCHMARK(BM_CompileFirstLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// 10,000 lines as fast as the fake compiler can print them, every other one a
// message link: the longest gap between the ticks of a 1 ms timer while they
// stream is the longest the window was unresponsive.
void BM_CompileStream10k(benchmark::State& state) {
    BenchFolder folder;
    const std::string compiler = folder / "ecompile";
    WriteScript(compiler,
                "awk 'BEGIN { for (i = 1; i <= 5000; i++) {"
                " printf \"Compiling: /srv/pol/scripts/s%d.src\\n\", i;"
                " printf \"/srv/pol/scripts/s%d.src:%d:3: error: missing ; at print\\n\", i, i } }' >&2\n"
                "exit 1\n");
    CompilingWindow window(folder, compiler);
    double worstGap = 0, total = 0;
    int blocks = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 lastTick = 0, gap = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gap = std::max(gap, now - lastTick);
            lastTick = now;
        });
        clock.start();
        ticker.start();
        window.form->mnuCompileAll->trigger();
        window.AwaitEnd();
        // The tick after the end, so the last stretch counts too.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        ticker.stop();
        state.SetIterationTime(seconds);
        total += seconds;
        worstGap = std::max(worstGap, double(gap) / 1e6);
        blocks = window.panel->OutPut()->document()->blockCount();
    }
    state.counters["stream_ms"] = total * 1000.0 / double(state.iterations());
    state.counters["longest_gap_ms"] = worstGap;
    state.counters["lines_shown"] = blocks;
}
BENCHMARK(BM_CompileStream10k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace qm::bench
