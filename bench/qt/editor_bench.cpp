// Speed and memory of the whole editor control: opening a script to coloured and painted, a keystroke's
// recolouring, the gutter's ticks, a repaint, and what a 10 MB script costs in resident memory.
#include "EditorBenchSupport.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include <ctime>
#include <map>

namespace {

using namespace qm::bench;
using qm::POLSyntaxWidget;

// Editors opened once per text size and kept for the whole run: opening 10 MB
// for every benchmark run would dwarf what is measured. They go before the
// application does.
POLSyntaxWidget& OpenEditor(std::size_t size) {
    static auto* editors = [] {
        auto* map = new std::map<std::size_t, std::unique_ptr<POLSyntaxWidget>>;
        static auto* forDelete = map;
        qAddPostRoutine([] { delete forDelete; });
        return map;
    }();
    auto& editor = (*editors)[size];
    if (!editor) {
        editor = ShownEditor();
        OpenColoured(*editor, Script(size));
        // A tick now and then would land in whatever is being timed; the tick is measured on its own.
        editor->syntax().OnTimer();
        QCoreApplication::processEvents();
        editor->syntax().TimerScroll().Stop();
    }
    return *editor;
}

void SendKey(QWidget& to, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&to, &release);
}

// ---- opening ----

// Opening a script (the editor enabled, text set, caret to the end, the whole
// text coloured, first paint) beside a bare QPlainTextEdit of the box's size and
// font given the same text, already converted, and painting it once. Time is
// the editor's; plain_ms and ratio compare.
void BM_EditorOpenToColoured(benchmark::State& state) {
    const std::string text = Script(std::size_t(state.range(0)));
    state.SetLabel(SizeLabel(state.range(0)));
    const QString plain = PlainText(text);
    double editorSeconds = 0, plainSeconds = 0, coloured = 0;
    for (auto _ : state) {
        auto editor = ShownEditor();
        const int paintsBefore = editor->RTB().Paints();
        const Stopwatch watch;
        OpenColoured(*editor, text);
        const double seconds = watch.Seconds();
        state.SetIterationTime(seconds);
        editorSeconds += seconds;
        if (editor->RTB().Paints() == paintsBefore) state.SkipWithError("the editor never painted");
        if (coloured == 0) coloured = ColouredShare(*editor);
        const QSize size = editor->RTB().size();
        editor.reset();

        auto edit = ShownPlainEdit(size);
        const Stopwatch plainWatch;
        edit->setPlainText(plain);
        FirstPaint(*edit);
        plainSeconds += plainWatch.Seconds();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    const double n = double(state.iterations());
    state.counters["editor_ms"] = Ms(editorSeconds / n);
    state.counters["plain_ms"] = Ms(plainSeconds / n);
    state.counters["ratio"] = editorSeconds / plainSeconds;
    state.counters["coloured_share"] = coloured;
}
BENCHMARK(BM_EditorOpenToColoured)
    ->Name("Editor/OpenToColoured")
    ->Arg(1 * MB)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenToColoured)
    ->Name("Editor/OpenToColoured")
    ->Arg(10 * MB)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The gutter's first tick after opening: numbers for every line built. It
// comes at most one interval after the first paint, so the user sees it as
// part of opening.
void BM_EditorGutterFirstTick(benchmark::State& state) {
    const std::string text = Script(std::size_t(state.range(0)));
    state.SetLabel(SizeLabel(state.range(0)));
    std::int32_t lines = 0;
    for (auto _ : state) {
        auto editor = ShownEditor();
        OpenColoured(*editor, text);
        editor->syntax().TimerScroll().Stop();
        lines = editor->RTB().LineCount();
        const Stopwatch watch;
        editor->syntax().OnTimer();
        QCoreApplication::processEvents();
        state.SetIterationTime(watch.Seconds());
        if (!GutterNumbered(*editor)) state.SkipWithError("the gutter was not numbered");
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_EditorGutterFirstTick)
    ->Name("Editor/GutterFirstTick")
    ->Arg(1 * MB)
    ->Arg(10 * MB)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- editing ----

// A letter typed in the middle of the middle line, from the key press to its
// line recoloured and the queued paint done. The Backspace that takes it out
// again is not timed. change_us is the key press alone (the Change handler's
// colouring included); paints_per_key what the typing painted.
void BM_EditorTypeOneCharacter(benchmark::State& state) {
    POLSyntaxWidget& editor = OpenEditor(std::size_t(state.range(0)));
    state.SetLabel(SizeLabel(state.range(0)));
    qm::QtScriptView& box = editor.RTB();
    std::int32_t line = box.LineStartOf(box.TextLength() / 2);
    while (box.LineEndOf(line) - line < 8 && box.LineEndOf(line) + 2 < box.TextLength())
        line = box.LineEndOf(line) + 2;
    const std::int32_t caret = line + (box.LineEndOf(line) - line) / 2;
    editor.syntax().SetPosition(caret);
    // As if the user had clicked there: the next change recolours from here, not from where opening left off.
    editor.syntax().LastCaret = caret;
    QCoreApplication::processEvents();
    // The caret in view and the bar in step with it, as where a user types: a
    // first key brings the caret into view, a tick puts the bar there, so the
    // Backspace after each key (which scrolls to the bar) leaves the view alone.
    SendKey(box, Qt::Key_X, QStringLiteral("x"));
    QCoreApplication::processEvents();
    editor.syntax().OnTimer();
    SendKey(box, Qt::Key_Backspace, QString(QChar(8)));
    QCoreApplication::processEvents();

    const std::int32_t length = box.TextLength();
    double changeSeconds = 0;
    int paints = 0;
    double paintedRows = 0;
    box.TakePainted();
    for (auto _ : state) {
        const int paintsBefore = box.Paints();
        const Stopwatch watch;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&box, &press);
        changeSeconds += watch.Seconds();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&box, &release);
        QCoreApplication::processEvents();
        state.SetIterationTime(watch.Seconds());
        paints += box.Paints() - paintsBefore;
        paintedRows += box.TakePainted().boundingRect().height();

        if (box.TextLength() != length + 1 || box.SelStart() != caret + 1) {
            state.SkipWithError("the letter did not land at the caret");
            break;
        }
        SendKey(box, Qt::Key_Backspace, QString(QChar(8)));
        QCoreApplication::processEvents();
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["change_us"] = changeSeconds / n * 1e6;
    state.counters["paints_per_key"] = paints / n;
    state.counters["painted_px_per_key"] = paintedRows / n; // height of the text area repainted
}
BENCHMARK(BM_EditorTypeOneCharacter)
    ->Name("Editor/TypeOneCharacter")
    ->Arg(10 * KB)
    ->Arg(1 * MB)
    ->Arg(10 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same key on a bare QPlainTextEdit of the editor's size holding the same
// text: what Qt itself takes from press to painted, the yardstick of the above.
void BM_PlainTextEditTypeOneCharacter(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)));
    auto edit = ShownPlainEdit(EditorSize);
    edit->setPlainText(PlainText(Script(std::size_t(state.range(0)))));
    FirstPaint(*edit);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(edit->document()->characterCount() / 2);
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    edit->setTextCursor(cursor);
    edit->centerCursor();
    FirstPaint(*edit);
    for (auto _ : state) {
        const Stopwatch watch;
        SendKey(*edit, Qt::Key_X, QStringLiteral("x"));
        QCoreApplication::processEvents();
        state.SetIterationTime(watch.Seconds());
        SendKey(*edit, Qt::Key_Backspace, QString(QChar(8)));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PlainTextEditTypeOneCharacter)
    ->Name("PlainTextEdit/TypeOneCharacter")
    ->Arg(10 * KB)
    ->Arg(1 * MB)
    ->Arg(10 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A tick of the gutter timer when the line count has not changed: the gutter's
// scroll position and the bar brought in step, the gutter repainted. The
// scroll it posts runs afterwards, untimed.
void BM_EditorGutterTickUnchanged(benchmark::State& state) {
    POLSyntaxWidget& editor = OpenEditor(std::size_t(state.range(0)));
    state.SetLabel(SizeLabel(state.range(0)));
    for (auto _ : state) {
        const Stopwatch watch;
        editor.syntax().OnTimer();
        state.SetIterationTime(watch.Seconds());
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_EditorGutterTickUnchanged)
    ->Name("Editor/GutterTickUnchanged")
    ->Arg(10 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The caret moved far from where the last colouring left it (a click, a
// jump), then one letter typed: the recolour range runs over the whole span
// between the two. ms_per_MB is the time over the span's size.
void BM_EditorJumpThenType(benchmark::State& state) {
    POLSyntaxWidget& editor = OpenEditor(std::size_t(state.range(0)));
    state.SetLabel(SizeLabel(state.range(0)));
    qm::QtScriptView& box = editor.RTB();
    const std::int32_t caret = box.LineStartOf(box.TextLength()) + 1;
    double seconds = 0;
    for (auto _ : state) {
        editor.syntax().SetPosition(caret);
        editor.syntax().LastCaret = 0;
        QCoreApplication::processEvents();
        const Stopwatch watch;
        SendKey(box, Qt::Key_X, QStringLiteral("x"));
        QCoreApplication::processEvents();
        state.SetIterationTime(watch.Seconds());
        seconds += watch.Seconds();
        SendKey(box, Qt::Key_Backspace, QString(QChar(8)));
        QCoreApplication::processEvents();
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_per_MB"] = Ms(seconds / n) / (double(caret) / double(MB));
}
BENCHMARK(BM_EditorJumpThenType)
    ->Name("Editor/JumpThenType")
    ->Arg(1 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Select all, Delete, then Ctrl+Z timed from the key to the text back,
// coloured and painted.
void BM_EditorUndoLargeDelete(benchmark::State& state) {
    auto editor = ShownEditor();
    OpenColoured(*editor, Script(std::size_t(state.range(0))));
    state.SetLabel(SizeLabel(state.range(0)));
    qm::QtScriptView& box = editor->RTB();
    const std::int32_t length = box.TextLength();
    for (auto _ : state) {
        editor->syntax().SelectAll();
        SendKey(box, Qt::Key_Delete, QString());
        QCoreApplication::processEvents();
        const Stopwatch watch;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
        QCoreApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
        QCoreApplication::sendEvent(&box, &release);
        QCoreApplication::processEvents();
        state.SetIterationTime(watch.Seconds());
        if (box.TextLength() != length) {
            state.SkipWithError("the undo did not bring the text back");
            break;
        }
    }
}
BENCHMARK(BM_EditorUndoLargeDelete)
    ->Name("Editor/UndoLargeDelete")
    ->Arg(1 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same on a bare QPlainTextEdit: what Qt's own undo of the deletion takes.
void BM_PlainTextEditUndoLargeDelete(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)));
    auto edit = ShownPlainEdit(EditorSize);
    edit->setPlainText(PlainText(Script(std::size_t(state.range(0)))));
    FirstPaint(*edit);
    const int length = edit->document()->characterCount();
    for (auto _ : state) {
        edit->selectAll();
        SendKey(*edit, Qt::Key_Delete, QString());
        QCoreApplication::processEvents();
        const Stopwatch watch;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
        QCoreApplication::sendEvent(edit.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
        QCoreApplication::sendEvent(edit.get(), &release);
        QCoreApplication::processEvents();
        state.SetIterationTime(watch.Seconds());
        if (edit->document()->characterCount() != length) {
            state.SkipWithError("the undo did not bring the text back");
            break;
        }
    }
}
BENCHMARK(BM_PlainTextEditUndoLargeDelete)
    ->Name("PlainTextEdit/UndoLargeDelete")
    ->Arg(1 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The editor left alone with a 1 MB script open and its timer running for
// three seconds: paints of the text area and the gutter, and the process's
// processor time meanwhile.
void BM_EditorIdle(benchmark::State& state) {
    auto editor = ShownEditor();
    OpenColoured(*editor, Script(std::size_t(state.range(0))));
    state.SetLabel(SizeLabel(state.range(0)));
    editor->syntax().TimerScroll().Start();
    const auto runFor = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    runFor(500);
    int textPaints = 0, gutterPaints = 0;
    double cpu = 0;
    for (auto _ : state) {
        const int text0 = editor->RTB().Paints(), gutter0 = editor->TextLines().Paints();
        const std::clock_t cpu0 = std::clock();
        const Stopwatch watch;
        runFor(3000);
        cpu += double(std::clock() - cpu0) / CLOCKS_PER_SEC;
        state.SetIterationTime(watch.Seconds());
        textPaints += editor->RTB().Paints() - text0;
        gutterPaints += editor->TextLines().Paints() - gutter0;
    }
    state.counters["text_paints"] = textPaints;
    state.counters["gutter_paints"] = gutterPaints;
    state.counters["cpu_percent"] = cpu / 3 * 100;
}
BENCHMARK(BM_EditorIdle)
    ->Name("Editor/Idle3s")
    ->Arg(1 * MB)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- painting ----

// One paint of the whole text area with the caret in the middle of the text:
// what every keystroke pays once, since the colouring ends with a repaint.
// plain_us is the same paint of a bare QPlainTextEdit of the box's size, with
// the same text uncoloured, scrolled alike.
void BM_EditorRepaintTextArea(benchmark::State& state) {
    POLSyntaxWidget& editor = OpenEditor(std::size_t(state.range(0)));
    state.SetLabel(SizeLabel(state.range(0)));
    qm::QtScriptView& box = editor.RTB();
    editor.syntax().SetPosition(box.TextLength() / 2);
    QCoreApplication::processEvents();

    auto edit = ShownPlainEdit(box.size());
    edit->setPlainText(PlainText(Script(std::size_t(state.range(0)))));
    edit->verticalScrollBar()->setValue(box.verticalScrollBar()->value());
    QCoreApplication::processEvents();
    const Stopwatch plainWatch;
    constexpr int plainPaints = 50;
    for (int i = 0; i < plainPaints; ++i)
        edit->viewport()->repaint();
    state.counters["plain_us"] = plainWatch.Seconds() / plainPaints * 1e6;

    const int paintsBefore = box.Paints();
    for (auto _ : state)
        box.viewport()->repaint();
    state.counters["paints_per_repaint"] = double(box.Paints() - paintsBefore) / double(state.iterations());
}
BENCHMARK(BM_EditorRepaintTextArea)
    ->Name("Editor/RepaintTextArea")
    ->Arg(10 * KB)
    ->Arg(1 * MB)
    ->Arg(10 * MB)
    ->Unit(benchmark::kMicrosecond);

// ---- memory ----

// Resident memory a script adds per byte of it: the text is made first, then
// `open` creates what holds it and shows it (per_byte), and `more` is what
// follows soon after (per_byte_more). The _trim figures are taken once the
// allocator has given its free memory back: they tell memory in use from
// memory freed but kept. Meaningful only as the one benchmark of a fresh
// process:
//   qt_bench --benchmark_filter=Memory/<name>
template <class Holder, class Open, class More>
void MeasureResident(benchmark::State& state, Open open, More more) {
    const std::string text = Script(std::size_t(state.range(0)));
    state.SetLabel(SizeLabel(state.range(0)));
    const double size = double(text.size());
    std::unique_ptr<Holder> holder;
    double before = 0, afterOpen = 0, afterOpenTrim = 0, afterMore = 0, afterMoreTrim = 0;
    for (auto _ : state) {
        before = ResidentBytes();
        const Stopwatch watch;
        holder = open(text);
        state.SetIterationTime(watch.Seconds());
        afterOpen = ResidentBytes();
        afterOpenTrim = TrimmedResidentBytes();
        more(*holder);
        afterMore = ResidentBytes();
        afterMoreTrim = TrimmedResidentBytes();
    }
    if (before == 0) state.SkipWithError("no /proc/self/status here");
    state.counters["before_MB"] = before / double(MB);
    state.counters["after_MB"] = afterOpen / double(MB);
    state.counters["per_byte"] = (afterOpen - before) / size;
    state.counters["per_byte_trim"] = (afterOpenTrim - before) / size;
    state.counters["per_byte_more"] = (afterMore - before) / size;
    state.counters["per_byte_more_trim"] = (afterMoreTrim - before) / size;
}

// The editor opened, coloured and painted; more: the gutter's first tick, which
// numbers every line.
void BM_MemoryEditor(benchmark::State& state) {
    MeasureResident<POLSyntaxWidget>(
        state,
        [](const std::string& text) {
            auto editor = ShownEditor();
            OpenColoured(*editor, text);
            return editor;
        },
        [](POLSyntaxWidget& editor) {
            editor.syntax().OnTimer();
            QCoreApplication::processEvents();
        });
}
BENCHMARK(BM_MemoryEditor)
    ->Name("Memory/Editor")
    ->Arg(10 * MB)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The yardstick: a bare QPlainTextEdit of the editor's size given the text
// and painted; nothing follows.
void BM_MemoryPlainTextEdit(benchmark::State& state) {
    MeasureResident<QPlainTextEdit>(
        state,
        [](const std::string& text) {
            auto edit = ShownPlainEdit(EditorSize);
            edit->setPlainText(PlainText(text));
            FirstPaint(*edit);
            return edit;
        },
        [](QPlainTextEdit&) {});
}
BENCHMARK(BM_MemoryPlainTextEdit)
    ->Name("Memory/PlainTextEdit")
    ->Arg(10 * MB)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
