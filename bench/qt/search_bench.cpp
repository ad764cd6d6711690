// Searching as a user searches: Replace All of about 100,000 matches in a 10 MB script and the Ctrl+Z that
// takes it back, beside the same on a bare QPlainTextEdit; Find in Files over a tree of 3,000 scripts beside
// grep -rn in the same run; and the longest the window waits while 10,000 hits stream into the Output: panel.
#include "EditorBenchSupport.h"

#include "editor/qt/QtScriptView.h"
#include "mainwindow/FindInFiles.h"
#include "mainwindow/qt/FindInFilesRun.h"
#include "platform/Processes.h"
#include "tools/qt/ShellControlWidget.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace qm::bench {
namespace {

// The needle: about 100,000 places in 10 MB of the distribution's scripts, in any case.
constexpr const char* kNeedle = "in";
constexpr const char* kReplacement = "IN";

void CtrlZ(QWidget& box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
    QCoreApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
    QCoreApplication::sendEvent(&box, &release);
}

// Replace All from the call to the text replaced, coloured and painted, then
// Ctrl+Z from the key to the text back, coloured and painted.
void BM_EditorReplaceAll(benchmark::State& state) {
    auto editor = ShownEditor();
    const std::string text = Script(std::size_t(state.range(0)));
    OpenColoured(*editor, text);
    state.SetLabel(SizeLabel(state.range(0)) + (CorpusPresent() ? " of the corpus" : " generated"));
    auto& box = editor->RTB();
    double replaceSeconds = 0, undoSeconds = 0;
    std::int32_t replaced = 0;
    for (auto _ : state) {
        const Stopwatch all;
        replaced = editor->syntax().ReplaceAll(kNeedle, kReplacement, {false, false});
        state.counters["call_ms"] = Ms(all.Seconds());
        QCoreApplication::processEvents();
        box.viewport()->repaint();
        replaceSeconds = all.Seconds();
        const Stopwatch undo;
        CtrlZ(box);
        state.counters["undo_call_ms"] = Ms(undo.Seconds());
        QCoreApplication::processEvents();
        box.viewport()->repaint();
        undoSeconds = undo.Seconds();
        state.SetIterationTime(replaceSeconds);
        if (box.Text() != text) {
            state.SkipWithError("the undo did not bring the text back");
            break;
        }
    }
    state.counters["replaced"] = replaced;
    state.counters["replace_ms"] = Ms(replaceSeconds);
    state.counters["undo_ms"] = Ms(undoSeconds);
}
BENCHMARK(BM_EditorReplaceAll)
    ->Name("Search/ReplaceAll/Editor")
    ->Arg(10 * MB)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What a Qt editor does with its own text: QTextDocument::find and
// insertText in one edit block, and its undo.
void BM_PlainTextEditReplaceAll(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)));
    auto edit = ShownPlainEdit(EditorSize);
    const QString text = PlainText(Script(std::size_t(state.range(0))));
    edit->setPlainText(text);
    FirstPaint(*edit);
    double replaceSeconds = 0, undoSeconds = 0;
    int replaced = 0;
    for (auto _ : state) {
        const Stopwatch all;
        QTextDocument* doc = edit->document();
        QTextCursor editing(doc);
        editing.beginEditBlock();
        replaced = 0;
        for (QTextCursor at = doc->find(QString::fromLatin1(kNeedle)); !at.isNull();
             at = doc->find(QString::fromLatin1(kNeedle), at)) {
            at.insertText(QString::fromLatin1(kReplacement));
            ++replaced;
        }
        editing.endEditBlock();
        QCoreApplication::processEvents();
        edit->viewport()->repaint();
        replaceSeconds = all.Seconds();
        const Stopwatch undo;
        CtrlZ(*edit);
        QCoreApplication::processEvents();
        edit->viewport()->repaint();
        undoSeconds = undo.Seconds();
        state.SetIterationTime(replaceSeconds);
        if (edit->document()->characterCount() != text.size() + 1) {
            state.SkipWithError("the undo did not bring the text back");
            break;
        }
    }
    state.counters["replaced"] = replaced;
    state.counters["replace_ms"] = Ms(replaceSeconds);
    state.counters["undo_ms"] = Ms(undoSeconds);
}
BENCHMARK(BM_PlainTextEditReplaceAll)
    ->Name("Search/ReplaceAll/PlainTextEdit")
    ->Arg(10 * MB)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The distribution's scripts (or generated ones) copied into nested folders
// until there are `count` files, made once for the run.
const std::string& ScriptTree(std::size_t count, std::int64_t* bytes) {
    static QTemporaryDir dir;
    static std::int64_t total = 0;
    static const std::string root = [count] {
        const fs::path top = fs::path(dir.path().toStdString()) / "scripts";
        std::vector<std::pair<std::string, std::string>> files;
        for (const fs::path& f : CorpusFiles(fs::path(QM_CORPUS_DIR), ".src", ".inc"))
            files.emplace_back(f.filename().string(), ReadFile(f));
        for (const fs::path& f : CorpusFiles(fs::path(QM_CORPUS_DIR), ".em", ".cfg"))
            files.emplace_back(f.filename().string(), ReadFile(f));
        if (files.empty()) files.emplace_back("generated.src", GeneratedScripts().substr(0, 4096));
        for (std::size_t i = 0; i < count; ++i) {
            const auto& [name, text] = files[i % files.size()];
            const fs::path folder = top / ("pkg" + std::to_string(i / 100)) / ("sub" + std::to_string(i % 7));
            fs::create_directories(folder);
            std::ofstream(folder / (std::to_string(i) + "-" + name), std::ios::binary) << text;
            total += std::int64_t(text.size());
        }
        return top.string();
    }();
    if (bytes) *bytes = total;
    return root;
}

constexpr std::size_t kTreeFiles = 3000;
constexpr const char* kTreeNeedle = "CreateItemInBackpack";

// Find in Files as the program runs it, on its thread, from the start to the
// summary line in the Output: panel.
void BM_FindInFilesProgram(benchmark::State& state) {
    std::int64_t bytes = 0;
    const std::string root = ScriptTree(kTreeFiles, &bytes);
    ShellControlWidget panel([] { return std::string(); }, nullptr);
    panel.resize(900, 400);
    ShowAndExpose(panel);
    FindInFilesRun run(panel);
    FindInFilesQuery query;
    query.needle = kTreeNeedle;
    query.folder = root;
    query.patterns = "*";
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&run, &FindInFilesRun::Finished, &loop, &QEventLoop::quit);
        const Stopwatch watch;
        run.Start(query, {});
        loop.exec();
        state.SetIterationTime(watch.Seconds());
    }
    state.SetLabel(std::to_string(kTreeFiles) + " files, " + SizeLabel(bytes));
    state.counters["lines"] = panel.OutPut()->document()->blockCount();
}
BENCHMARK(BM_FindInFilesProgram)
    ->Name("Search/FindInFiles/Program")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The search itself on the calling thread, without the panel.
void BM_FindInFilesSearch(benchmark::State& state) {
    const std::string root = ScriptTree(kTreeFiles, nullptr);
    FindInFilesQuery query;
    query.needle = kTreeNeedle;
    query.folder = root;
    query.patterns = "*";
    query.options.matchCase = state.range(0) != 0;
    const FindInFiles search(query, {});
    std::atomic<bool> stop{false};
    FindInFilesSummary summary;
    const auto threads = unsigned(state.range(1));
    for (auto _ : state)
        summary = search.Run(
            stop, [](FileHits&&) {}, threads);
    state.SetLabel(std::string(query.options.matchCase ? "match case" : "any case") + ", " +
                   std::to_string(threads) + (threads == 1 ? " thread" : " threads"));
    state.counters["matches"] = double(summary.matches);
    state.counters["files"] = double(summary.filesSearched);
}
BENCHMARK(BM_FindInFilesSearch)
    ->Name("Search/FindInFiles/Search")
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 8})
    ->Args({0, 8})
    ->Unit(benchmark::kMillisecond);

// grep -rn over the same tree, its output read to the end, as a terminal would.
void BM_GrepRn(benchmark::State& state) {
    const std::string root = ScriptTree(kTreeFiles, nullptr);
    const std::string command =
        std::string("grep -rn") + (state.range(0) != 0 ? "" : "i") + " -- " + kTreeNeedle + " '" + root + "'";
    std::int64_t lines = 0;
    for (auto _ : state) {
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) {
            state.SkipWithError("grep could not be started");
            break;
        }
        lines = 0;
        char buffer[1 << 16];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
            lines += std::count(buffer, buffer + n, '\n');
        ::pclose(out);
    }
    state.SetLabel(state.range(0) != 0 ? "grep -rn" : "grep -rni");
    state.counters["matches"] = double(lines);
}
BENCHMARK(BM_GrepRn)->Name("Search/FindInFiles/GrepRn")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The longest the event loop waits while 10,000 hits stream into the panel: a
// timer asks to run at once again and again, and the longest gap between two
// of its turns is the longest stall a user would feel.
void BM_FindInFilesStreamStall(benchmark::State& state) {
    // 10,000 hits: 2,000 files of five lines each holding the needle.
    static QTemporaryDir dir;
    static const std::string root = [] {
        const fs::path top = fs::path(dir.path().toStdString()) / "hits";
        for (int i = 0; i < 2000; ++i) {
            const fs::path folder = top / ("p" + std::to_string(i / 100));
            fs::create_directories(folder);
            std::ofstream out(folder / ("s" + std::to_string(i) + ".src"), std::ios::binary);
            for (int l = 0; l < 5; ++l)
                out << "\tvar item := CreateItemInBackpack(who, 0x0EED, " << l << "); // line " << l
                    << "\r\n";
        }
        return top.string();
    }();
    ShellControlWidget panel([] { return std::string(); }, nullptr);
    panel.resize(900, 400);
    ShowAndExpose(panel);
    FindInFilesRun run(panel);
    FindInFilesQuery query;
    query.needle = kTreeNeedle;
    query.folder = root;
    double longest = 0, total = 0;
    int lines = 0;
    for (auto _ : state) {
        QEventLoop loop;
        bool finished = false;
        QObject::connect(&run, &FindInFilesRun::Finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        QElapsedTimer gap;
        QTimer tick;
        tick.setInterval(0);
        longest = 0;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            longest = std::max(longest, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
        });
        const Stopwatch watch;
        run.Start(query, {});
        gap.start();
        tick.start();
        loop.exec();
        tick.stop();
        longest = std::max(longest, double(gap.nsecsElapsed()) / 1e6);
        total = watch.Seconds();
        state.SetIterationTime(total);
        lines = panel.OutPut()->document()->blockCount();
        if (!finished) state.SkipWithError("the search did not end");
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["lines"] = lines;
}
BENCHMARK(BM_FindInFilesStreamStall)
    ->Name("Search/FindInFiles/StreamStall")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qm::bench
