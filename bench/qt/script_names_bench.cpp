// The scripter's own names in a shown editor on a tree whose world holds over 5,000 names: Ctrl+Space to
// the list painted, a filtering key to the list painted again, and the longest stall of the event loop
// while the world is read again after an edit, beside the same loop with no edit (its floor). The word
// list of the catalogue with 5,000 names (Completion/KeyTyped) is the peer of the list's figures.
#include "../ScriptTree.h"
#include "EditorBenchSupport.h"

#include "completion/qt/EditorPopups.h"
#include "completion/qt/ScriptAssistSession.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformFolders.h"

#include <QKeyEvent>
#include <QTimer>

namespace {

using namespace qm::bench;

struct NamesEditor {
    ScriptTree tree{0, 4600};
    qm::platform::PlatformFileSystem fs;
    qm::platform::PlatformFolders folders;
    qm::Workspace workspace{fs, folders};
    std::unique_ptr<qm::POLSyntaxWidget> editor;
    std::unique_ptr<qm::EditorPopups> popups;
    std::unique_ptr<qm::ScriptAssistSession> session;
    std::int32_t blankLine = 0; // the caret's place on the program's empty line
};

NamesEditor& Open() {
    static NamesEditor* e = [] {
        auto* made = new NamesEditor;
        qAddPostRoutine([] { delete e; });
        made->workspace.CompilerPath = [made] { return made->tree.Compiler(); };
        made->editor = ShownEditor();
        made->popups = std::make_unique<qm::EditorPopups>(*made->editor);
        made->session = std::make_unique<qm::ScriptAssistSession>(
            *made->editor, made->popups->CompleteFunction().tip(), made->workspace);
        made->session->Updater().ScriptPath = [made] { return made->tree.ScriptPath(); };
        qm::Vocabulary& v = made->editor->syntax().vocab();
        v.SetSTR_FunctionsSyntax(Joined(SignaturesOf(Catalogue()), ";"));
        std::string crlf;
        for (char c : made->tree.ScriptText())
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        OpenColoured(*made->editor, crlf);
        const std::string text = made->editor->syntax().Text();
        made->blankLine = static_cast<std::int32_t>(text.find("  \r\nendprogram") + 2);
        made->editor->RTB().setFocus();
        made->session->Updater().Fresh();
        QCoreApplication::processEvents();
        return made;
    }();
    return *e;
}

void Key(QWidget& to, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(&to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(&to, &release);
}

// From the press of Ctrl+Space to the list painted, on an empty word: every name listed. Range 1: right
// after an edit, before the world's own reading came in, so that the script is read again at once.
void BM_CtrlSpace(benchmark::State& state) {
    NamesEditor& e = Open();
    auto& box = e.editor->RTB();
    qm::ScriptListWidget& list = e.session->List();
    const bool afterEdit = state.range(0) == 1;
    e.editor->syntax().SetPosition(e.blankLine);
    for (auto _ : state) {
        if (afterEdit) {
            box.SetSelText(" ");
            box.SetSelStart(box.SelStart() - 1);
            box.SetSelLength(1);
            box.SetSelText("");
            if (!e.session->Updater().Stale()) state.SkipWithError("the edit left the world current");
        }
        const Stopwatch watch;
        Key(box, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
        list.View().viewport()->repaint();
        state.SetIterationTime(watch.Seconds());
        if (!list.isVisible()) {
            state.SkipWithError("no list");
            break;
        }
        state.counters["names"] = list.Model().rowCount();
        Key(box, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CtrlSpace)
    ->Name("ScriptNames/CtrlSpaceToListPainted")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A letter typed while the list shows every name: the box's edit, the list filtered and painted again.
void BM_FilterKey(benchmark::State& state) {
    NamesEditor& e = Open();
    auto& box = e.editor->RTB();
    qm::ScriptListWidget& list = e.session->List();
    e.editor->syntax().SetPosition(e.blankLine);
    Key(box, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    const int all = list.Model().rowCount();
    for (auto _ : state) {
        const Stopwatch watch;
        Key(box, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
        list.View().viewport()->repaint();
        state.SetIterationTime(watch.Seconds());
        state.counters["names_before"] = all;
        state.counters["names_after"] = list.Model().rowCount();
        Key(box, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        QCoreApplication::processEvents();
        if (!list.isVisible() || list.Model().rowCount() != all) {
            state.SkipWithError("the list did not come back whole");
            break;
        }
    }
    Key(box, Qt::Key_Escape, Qt::NoModifier);
}
BENCHMARK(BM_FilterKey)
    ->Name("ScriptNames/FilterKeyToListPainted")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The event loop run for as long as a reading after an edit takes (the pause and the worker's reading),
// a 1 ms timer measuring the longest gap between its ticks; range 0: with no edit, the loop's own floor.
void BM_Stall(benchmark::State& state) {
    NamesEditor& e = Open();
    auto& box = e.editor->RTB();
    const bool edit = state.range(0) == 1;
    e.editor->syntax().SetPosition(e.blankLine);
    int readings = 0;
    qm::Connection updated = e.session->Updater().Updated.Connect([&] { ++readings; });
    for (auto _ : state) {
        if (edit) Key(box, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        double longest = 0;
        auto last = std::chrono::steady_clock::now();
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const auto now = std::chrono::steady_clock::now();
            longest = std::max(longest, std::chrono::duration<double>(now - last).count());
            last = now;
        });
        tick.start();
        const int before = readings;
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(qm::WorldUpdater::DelayMs + 400);
        while (std::chrono::steady_clock::now() < until &&
               (!edit || readings == before || e.session->Updater().Stale()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(longest);
        if (edit && readings == before) {
            state.SkipWithError("no reading came in");
            break;
        }
        if (edit) Key(box, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        QCoreApplication::processEvents();
    }
    state.SetLabel(edit ? "an edit, the world read again" : "no edit (floor)");
    state.counters["world_files"] = double(e.session->Updater().Latest()->Files().size());
}
BENCHMARK(BM_Stall)
    ->Name("ScriptNames/LongestStallWhileTheWorldIsRead")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
