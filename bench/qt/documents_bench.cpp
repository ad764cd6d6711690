// Speed of the main window's documents: switching between two open scripts, and File > Open of a 10 MB
// script from disk to coloured and painted, beside reading the file alone.
#include "EditorBenchSupport.h"

#include "../../tests/documents/DocumentFakes.h"
#include "documents/MultiTab.h"
#include "documents/qt/MultiTabWidget.h"
#include "editor/Rtf.h"
#include "mainwindow/DocumentPrompts.h"
#include "mainwindow/qt/FormMain.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <map>

namespace {

using namespace qm::bench;

// Never asked anything in these runs; errors are kept so that a run that
// failed to open or switch says so instead of timing nothing.
class QuietPrompts : public qm::DocumentPrompts {
public:
    Answer AskSaveChanges(const std::string&) override { return Answer::Discard; }
    bool AskReloadChanged(const std::string&) override { return false; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    std::string ExportFileName(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    std::vector<std::string> errors;
};

// The main window on scripted dialogs, shown, with the catalogue's functions
// known to its editor as the editor benchmarks have them.
struct Window {
    qm::test::ScriptedDialogs dialogs;
    QuietPrompts prompts;
    std::unique_ptr<qm::FormMain> form;

    Window()
        : form(std::make_unique<qm::FormMain>(
              qm::DocumentUi{&dialogs, &prompts, nullptr, FreshWindowSettings()})) {
        form->Load();
        form->EditorWidget()->syntax().vocab().SetSTR_Funciones(CatalogueList());
        ShowAndExpose(*form);
    }
    void Open(const std::string& path) {
        dialogs.paths.push_back(path);
        form->mnuFileOpen->trigger();
    }
    qm::QtScriptView& Box() const { return form->EditorWidget()->RTB(); }
    std::int32_t Shown() const { return form->TabStripWidget()->Model().GetTab(); }
};

// A script of about `size` bytes on disk, written once per run.
std::string ScriptFile(std::size_t size) {
    static QTemporaryDir dir;
    static std::map<std::size_t, std::string> paths;
    std::string& path = paths[size];
    if (path.empty()) {
        path = dir.filePath(QStringLiteral("script%1.src").arg(size)).toStdString();
        std::ofstream(path, std::ios::binary) << Script(size);
    }
    return path;
}

void Click(QWidget& w) {
    const QPointF at(w.width() / 2.0, w.height() / 2.0);
    const QPointF global = w.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
}

// A command of the window timed to the editor painted: `command` is the part
// until the command returns, the rest is the first paint and the events it let
// through, the gutter timer's overdue tick among them.
struct Timed {
    double command = 0, total = 0;
    bool gutterTicked = false;
};

template <class Command> Timed TimeToPainted(Window& window, Command&& command) {
    Timed t;
    const Stopwatch watch;
    command();
    t.command = watch.Seconds();
    FirstPaint(window.Box());
    t.total = watch.Seconds();
    t.gutterTicked = GutterNumbered(*window.form->EditorWidget());
    return t;
}

// Sums of Timed over the iterations, reported as per-iteration counters.
struct TimedSums {
    double command = 0, total = 0, ticks = 0;
    void Add(const Timed& t) {
        command += t.command;
        total += t.total;
        ticks += t.gutterTicked ? 1 : 0;
    }
    void Report(benchmark::State& state) const {
        const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["command_ms"] = Ms(command / n);
        state.counters["gutter_in_time"] = ticks / n;
    }
};

// A click on the other of two open scripts' tabs: the shown one detached into
// its record, the other attached, painted. plain_ms is the yardstick: a bare
// QPlainTextEdit of the box's size holding one of the texts given the other.
void BM_DocumentsSwitch(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)));
    const std::size_t size = std::size_t(state.range(0));
    Window window;
    // Each shown a while after opening, as a user would have it: the ticks of
    // the open (its gutter's numbers) are done before the first switch.
    const auto settle = [] {
        const Stopwatch watch;
        while (watch.Seconds() < 0.2)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    };
    window.Open(ScriptFile(size));
    settle();
    // A second file of the same size: the same script, under another name.
    window.Open(ScriptFile(size + 1));
    FirstPaint(window.Box());
    settle();
    if (window.Shown() != 2) state.SkipWithError("the two scripts did not open");

    const QString texts[] = {PlainText(Script(size)), PlainText(Script(size + 1))};
    auto edit = ShownPlainEdit(window.Box().size());
    edit->setPlainText(texts[1]);
    // Its own layout after the text (it lays out every block once the scroll
    // bars it needs are known) is done before the first switch is timed.
    FirstPaint(*edit);
    settle();
    TimedSums sums;
    for (auto _ : state) {
        const std::int32_t to = window.Shown() == 1 ? 2 : 1;
        const Timed t = TimeToPainted(window, [&] { Click(*window.form->TabStripWidget()->Label(to - 1)); });
        state.SetIterationTime(t.total);
        sums.Add(t);
        if (window.Shown() != to) {
            state.SkipWithError("the click did not switch");
            break;
        }
    }
    if (!window.prompts.errors.empty()) state.SkipWithError(window.prompts.errors.front().c_str());
    sums.Report(state);
    // The yardstick's rounds come after the switches, not between them: its
    // reload of the whole text churns the caches and the heap, a weight
    // QScintilla's switch, timed alone, does not carry either.
    const auto rounds = std::max<benchmark::IterationCount>(state.iterations(), 1);
    double plainSeconds = 0;
    for (benchmark::IterationCount i = 0; i < rounds; ++i) {
        const Stopwatch plainWatch;
        edit->setPlainText(texts[std::size_t(i % 2)]);
        FirstPaint(*edit);
        plainSeconds += plainWatch.Seconds();
    }
    state.counters["plain_ms"] = Ms(plainSeconds / double(rounds));

    // Where a switch goes, once, after the timed ones: the shown script written
    // out as RTF, that RTF parsed alone, and loaded into the editor and painted.
    qm::POLSyntax& editor = window.form->EditorWidget()->syntax();
    const Stopwatch storeWatch;
    const std::string rtf = editor.GetRTFtext();
    state.counters["store_out_ms"] = Ms(storeWatch.Seconds());
    const Stopwatch parseWatch;
    benchmark::DoNotOptimize(qm::ReadRtf(rtf).text.data());
    state.counters["rtf_parse_ms"] = Ms(parseWatch.Seconds());
    const Stopwatch loadWatch;
    editor.SetRTFtext(rtf);
    FirstPaint(window.Box());
    state.counters["load_in_ms"] = Ms(loadWatch.Seconds());
}
// At 10 MB the bare QPlainTextEdit's reload, timed beside each switch, takes a
// second: a few rounds do.
BENCHMARK(BM_DocumentsSwitch)
    ->Name("Documents/Switch")
    ->Arg(10 * MB)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentsSwitch)
    ->Name("Documents/Switch")
    ->Arg(1 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// File > Open answered with a script's path, until the editor holds it
// coloured and has painted it, in a fresh window each time; read_ms is the
// same file read into a string alone.
void BM_DocumentsOpenFromDisk(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)));
    const std::string path = ScriptFile(std::size_t(state.range(0)));
    TimedSums sums;
    double readSeconds = 0, rtfOutSeconds = 0;
    for (auto _ : state) {
        Window window;
        const Timed t = TimeToPainted(window, [&] { window.Open(path); });
        state.SetIterationTime(t.total);
        sums.Add(t);
        if (window.Shown() != 1 || window.Box().TextLength() == 0 || !window.prompts.errors.empty()) {
            state.SkipWithError("the script did not open");
            break;
        }

        // Once: what one of the two RTF copies the open makes of the shown script costs.
        if (rtfOutSeconds == 0) {
            const Stopwatch rtfWatch;
            benchmark::DoNotOptimize(window.form->EditorWidget()->syntax().GetRTFtext().data());
            rtfOutSeconds = rtfWatch.Seconds();
        }

        const Stopwatch readWatch;
        const std::string bytes = ReadFile(path);
        benchmark::DoNotOptimize(bytes.data());
        readSeconds += readWatch.Seconds();
    }
    sums.Report(state);
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["read_ms"] = Ms(readSeconds / n);
    state.counters["rtf_out_ms"] = Ms(rtfOutSeconds);
    state.counters["ratio"] = readSeconds > 0 ? sums.total / readSeconds : 0;
}
BENCHMARK(BM_DocumentsOpenFromDisk)
    ->Name("Documents/OpenFromDisk")
    ->Arg(1 * MB)
    ->Arg(10 * MB)
    ->Arg(30 * MB)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
