// A 1 MB paste (Ctrl+V) in the middle of a 1 MB script, to coloured and painted, and the Ctrl+Z that takes it
// out again: the editor beside a bare QPlainTextEdit (QScintilla's side is in qscintilla_bench.cpp). Each
// paints when it asks to.
#include "EditorBenchSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextCursor>

namespace qm::bench {
namespace {

// Both events go through sendEvent, which returns only once the widget has handled them, so a
// stopwatch around this call includes all the work the key does synchronously.
void SendKey(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString());
    QCoreApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString());
    QCoreApplication::sendEvent(&w, &release);
}

// fromLatin1 makes one character of each byte, so the clipboard text can be measured in characters
// against MB.
QString Pasted() {
    return QString::fromLatin1(Script(MB + 7).c_str());
}

// undo_ms is the Ctrl+Z, to coloured and painted.
void BM_EditorPaste1MB(benchmark::State& state) {
    state.SetLabel("1 MB into 1 MB");
    auto editor = ShownEditor();
    OpenColoured(*editor, Script(MB));
    QtScriptView& box = editor->RTB();
    box.SetFocus();
    // Taken before the first paste: it places the caret in each round and is the length every undo
    // has to restore.
    const std::int32_t length = box.TextLength();
    QGuiApplication::clipboard()->setText(Pasted());
    double undoSeconds = 0;
    for (auto _ : state) {
        const std::int32_t middle = box.LineStartOf(length / 2);
        editor->syntax().SetPosition(middle);
        editor->syntax().LastCaret = middle;
        // The repaint for the moved caret is done before the stopwatch starts, so it is not
        // charged to the paste.
        PaintedByItself(*box.viewport());
        const Stopwatch watch;
        SendKey(box, Qt::Key_V, Qt::ControlModifier);
        PaintedByItself(*box.viewport());
        // Read before the undo, which keeps the undo out of the iteration's time.
        state.SetIterationTime(watch.Seconds());
        if (box.TextLength() < length + std::int32_t(MB / 2)) {
            state.SkipWithError("the paste did not land");
            break;
        }
        // The undo is measured apart, and it also puts the script back so that the next round
        // pastes into the same text.
        const Stopwatch undo;
        SendKey(box, Qt::Key_Z, Qt::ControlModifier);
        PaintedByItself(*box.viewport());
        undoSeconds += undo.Seconds();
        if (box.TextLength() != length) {
            state.SkipWithError("the undo did not take the paste out");
            break;
        }
    }
    // The divisor is at least 1, so a run without iterations cannot divide by zero; three undos of
    // 0.2 s in all give 0.6 / 3 = 0.2 s, shown as 200 ms.
    state.counters["undo_ms"] =
        Ms(undoSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1)));
    // After a full run this describes the script with the last paste already undone.
    state.counters["coloured_share"] = ColouredShare(*editor);
}
BENCHMARK(BM_EditorPaste1MB)
    ->Name("Editor/Paste1MB")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PlainTextEditPaste1MB(benchmark::State& state) {
    state.SetLabel("1 MB into 1 MB");
    auto edit = ShownPlainEdit(EditorSize);
    edit->setPlainText(PlainText(Script(MB)));
    FirstPaint(*edit);
    const int length = edit->document()->characterCount();
    QGuiApplication::clipboard()->setText(Pasted());
    double undoSeconds = 0;
    for (auto _ : state) {
        QTextCursor cursor = edit->textCursor();
        // textCursor() returns a copy, so the move takes effect only with setTextCursor below.
        cursor.setPosition(length / 2);
        cursor.movePosition(QTextCursor::StartOfBlock);
        edit->setTextCursor(cursor);
        PaintedByItself(*edit->viewport());
        const Stopwatch watch;
        SendKey(*edit, Qt::Key_V, Qt::ControlModifier);
        PaintedByItself(*edit->viewport());
        state.SetIterationTime(watch.Seconds());
        const Stopwatch undo;
        SendKey(*edit, Qt::Key_Z, Qt::ControlModifier);
        PaintedByItself(*edit->viewport());
        undoSeconds += undo.Seconds();
        // characterCount includes the final paragraph separator on both sides, so the comparison
        // still holds exactly.
        if (edit->document()->characterCount() != length) {
            state.SkipWithError("the undo did not take the paste out");
            break;
        }
    }
    state.counters["undo_ms"] =
        Ms(undoSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}
// Same fixed count and manual timing as the editor's run, so the two rows compare directly.
BENCHMARK(BM_PlainTextEditPaste1MB)
    ->Name("PlainTextEdit/Paste1MB")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qm::bench
