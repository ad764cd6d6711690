// A key typed in a script that is one long line (a minified file), from the key press to the painted line.
#include "EditorBenchSupport.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace qm::bench {
namespace {

void SendKey(QWidget& w, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&w, &release);
}

// A letter typed in the middle of the line: the key press with its colouring,
// then the paint it queued, painted when the box asks to as QScintilla's is. The Backspace that takes it out
// is not timed. change_ms is the key press alone; coloured the share of characters not in the normal colour,
// which shows the line was coloured at all.
void BM_EditorTypeOnOneLongLine(benchmark::State& state) {
    auto editor = ShownEditor();
    OpenColoured(*editor, OneLineScript(std::size_t(state.range(0))));
    editor->syntax().OnTimer();
    QCoreApplication::processEvents();
    editor->syntax().TimerScroll().Stop();
    state.SetLabel(SizeLabel(state.range(0)) + " on one line");
    QtScriptView& box = editor->RTB();
    const std::int32_t caret = box.TextLength() / 2;
    editor->syntax().SetPosition(caret);
    editor->syntax().LastCaret = caret;
    QCoreApplication::processEvents();

    double changeSeconds = 0;
    for (auto _ : state) {
        const Stopwatch watch;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&box, &press);
        changeSeconds += watch.Seconds();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&box, &release);
        PaintedByItself(*box.viewport());
        state.SetIterationTime(watch.Seconds());
        if (box.SelStart() != caret + 1) {
            state.SkipWithError("the letter did not land at the caret");
            break;
        }
        SendKey(box, Qt::Key_Backspace, QString(QChar(8)));
        QCoreApplication::processEvents();
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["change_ms"] = Ms(changeSeconds / n);
    state.counters["coloured"] = ColouredShare(*editor);
}
BENCHMARK(BM_EditorTypeOnOneLongLine)
    ->Name("Editor/TypeOnOneLongLine")
    ->Arg(100 * KB)
    ->Arg(1 * MB)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The yardstick: the same key in a bare QPlainTextEdit that lays the same line
// out in the same font, with no colours at all.
void BM_PlainTextEditTypeOnOneLongLine(benchmark::State& state) {
    auto edit = ShownPlainEdit(EditorSize);
    edit->setPlainText(PlainText(OneLineScript(std::size_t(state.range(0)))));
    FirstPaint(*edit);
    state.SetLabel(SizeLabel(state.range(0)) + " on one line");
    QTextCursor c = edit->textCursor();
    c.setPosition(int(edit->document()->characterCount() / 2));
    edit->setTextCursor(c);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const Stopwatch watch;
        SendKey(*edit, Qt::Key_X, QStringLiteral("x"));
        PaintedByItself(*edit->viewport());
        state.SetIterationTime(watch.Seconds());
        SendKey(*edit, Qt::Key_Backspace, QString(QChar(8)));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PlainTextEditTypeOnOneLongLine)
    ->Name("PlainTextEdit/TypeOnOneLongLine")
    ->Arg(100 * KB)
    ->Arg(1 * MB)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qm::bench
