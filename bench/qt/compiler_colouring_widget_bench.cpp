// Colouring as the compiler reads the script, in the shown editor: a key typed, a block comment opened at
// the top, and the mode switched on.
#include "EditorBenchSupport.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {

using namespace qm;
using namespace qm::bench;

std::unique_ptr<POLSyntaxWidget> CompilerEditor(std::size_t size, bool blockEnds = true) {
    std::unique_ptr<POLSyntaxWidget> editor = ShownEditor();
    editor->syntax().SetColouring(POLSyntax::ColouringMode::Compiler);
    OpenColoured(*editor, blockEnds ? Script(size) : WithoutBlockComments(Script(size)));
    editor->syntax().OnTimer();
    QCoreApplication::processEvents();
    return editor;
}

void Send(QWidget& to, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&to, &release);
}

// A letter typed in the middle of the script, from the key press to its lines
// recoloured and painted. Arg: bytes.
void BM_CompilerEditorTypeOneCharacter(benchmark::State& state) {
    std::unique_ptr<POLSyntaxWidget> editor = CompilerEditor(std::size_t(state.range(0)));
    editor->syntax().TimerScroll().Stop();
    state.SetLabel(SizeLabel(state.range(0)));
    QtScriptView& box = editor->RTB();
    const std::int32_t caret = box.LineStartOf(box.TextLength() / 2) + 2;
    editor->syntax().SetPosition(caret);
    editor->syntax().LastCaret = caret;
    QCoreApplication::processEvents();
    // The caret in view and the bar in step with it, as where a user types.
    Send(box, Qt::Key_X, QStringLiteral("x"));
    QCoreApplication::processEvents();
    editor->syntax().OnTimer();
    Send(box, Qt::Key_Backspace, QString(QChar(8)));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const Stopwatch watch;
        Send(box, Qt::Key_X, QStringLiteral("x"));
        QCoreApplication::processEvents();
        state.SetIterationTime(watch.Seconds());
        Send(box, Qt::Key_Backspace, QString(QChar(8)));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CompilerEditorTypeOneCharacter)
    ->Arg(10 * KB)
    ->Arg(1 * MB)
    ->Arg(10 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// "/*" typed on the first line of a 10 MB script, then the event loop runs
// until the rest is recoloured: the longest gap between two ticks of a 1 ms
// timer is the longest the window stood still. Manual time: to all coloured.
void BM_CompilerEditorOpenBlockAtTheTop(benchmark::State& state) {
    std::unique_ptr<POLSyntaxWidget> editor = CompilerEditor(std::size_t(state.range(0)), false);
    state.SetLabel(SizeLabel(state.range(0)));
    QtScriptView& box = editor->RTB();
    editor->syntax().TimerScroll().Start();
    // A first key costs once what later keys do not (Qt's own first use of its
    // input path); the figure is the recolouring's, so one is typed beforehand.
    Send(box, Qt::Key_X, QStringLiteral("x"));
    Send(box, Qt::Key_Backspace, QString(QChar(8)));
    QCoreApplication::processEvents();
    double longest = 0;
    for (auto _ : state) {
        editor->syntax().SetPosition(0);
        editor->syntax().LastCaret = 0;
        QElapsedTimer sinceTick;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        const Stopwatch watch;
        sinceTick.start();
        probe.start();
        Send(box, Qt::Key_Slash, QStringLiteral("/"));
        Send(box, Qt::Key_Asterisk, QStringLiteral("*"));
        // The block runs to the end of the text: done when no slice is left.
        while (editor->syntax().ColouringPending() && watch.Seconds() < 30)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(watch.Seconds());
        probe.stop();
        Send(box, Qt::Key_Backspace, QString(QChar(8)));
        Send(box, Qt::Key_Backspace, QString(QChar(8)));
        while (editor->syntax().ColouringPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["lines"] = box.LineCount();
}
BENCHMARK(BM_CompilerEditorOpenBlockAtTheTop)
    ->Arg(10 * MB)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Options > "Colouring as the compiler reads it" switched on for a script
// opened in the classic colouring, its end in view (where opening leaves the
// caret): switch_ms is the switch itself, the stall a user feels; the event
// loop then runs until the rest is coloured, longest_stall_ms the longest gap
// between two ticks of a 1 ms timer. Manual time: to all coloured. Arg: bytes.
// back_to_classic_ms: the switch back, the classic passes over the whole text at once.
void BM_CompilerEditorSwitchMode(benchmark::State& state) {
    std::unique_ptr<POLSyntaxWidget> editor = ShownEditor();
    OpenColoured(*editor, Script(std::size_t(state.range(0))));
    editor->syntax().OnTimer();
    QCoreApplication::processEvents();
    state.SetLabel(SizeLabel(state.range(0)));
    editor->syntax().TimerScroll().Start();
    double longest = 0, switchMs = 0, backMs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        const Stopwatch watch;
        sinceTick.start();
        probe.start();
        editor->syntax().SetColouring(POLSyntax::ColouringMode::Compiler);
        switchMs = std::max(switchMs, watch.Seconds() * 1e3);
        while (editor->syntax().ColouringPending() && watch.Seconds() < 30)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(watch.Seconds());
        probe.stop();
        const Stopwatch back;
        editor->syntax().SetColouring(POLSyntax::ColouringMode::Classic);
        backMs = std::max(backMs, back.Seconds() * 1e3);
        QCoreApplication::processEvents();
    }
    state.counters["switch_ms"] = switchMs;
    state.counters["back_to_classic_ms"] = backMs;
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(BM_CompilerEditorSwitchMode)
    ->Arg(10 * MB)
    ->Arg(30 * MB)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
