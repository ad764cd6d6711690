// Speed of a key typed with completion on, in the shown editor with its two popups: from the key press
// through the key release's look-up to the popup shown and painted, in scripts of 10 KB to 10 MB, beside the
// same key with completion off.
#include "EditorBenchSupport.h"

#include "completion/qt/EditorPopups.h"

#include <QKeyEvent>

#include <map>

namespace {

using namespace qm::bench;
using qm::POLSyntaxWidget;

struct CompletingEditor {
    std::unique_ptr<POLSyntaxWidget> editor;
    std::unique_ptr<qm::EditorPopups> popups;
    std::int32_t caret = 0; // behind the word typed for the popup
};

// Editors opened once per size, kept for the run, gone before the application.
// In each the middle line ends in " Cre", the caret behind it.
CompletingEditor& OpenCompleting(std::size_t size) {
    static auto* editors = [] {
        auto* map = new std::map<std::size_t, CompletingEditor>;
        static auto* forDelete = map;
        qAddPostRoutine([] { delete forDelete; });
        return map;
    }();
    CompletingEditor& e = (*editors)[size];
    if (!e.editor) {
        e.editor = ShownEditor();
        e.popups = std::make_unique<qm::EditorPopups>(*e.editor);
        OpenColoured(*e.editor, Script(size));
        e.editor->syntax().OnTimer();
        QCoreApplication::processEvents();
        e.editor->syntax().TimerScroll().Stop();
        qm::QtScriptView& box = e.editor->RTB();
        const std::int32_t lineEnd = box.LineEndOf(box.TextLength() / 2);
        e.editor->syntax().SetPosition(lineEnd);
        e.editor->syntax().LastCaret = lineEnd;
        box.SetSelText(" Cre");
        e.caret = box.SelStart();
        box.setFocus();
        QCoreApplication::processEvents();
    }
    return e;
}

void Send(QWidget& to, QEvent::Type type, int key, const QString& text) {
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&to, &event);
}

enum Mode { Off = 0, WordPopupShown = 1, ArgumentTip = 2 };

// Typing one key in the middle of the script: with completion off a letter
// behind "Cre"; with it on the same letter, the popup showing before and after
// (its list re-filled); or "(" behind a known name, the tip then shown. Time is
// the key press and release, the line recoloured and the popup shown or hidden;
// painted_us adds the paint that follows (the editor's, the same with
// completion off). The Backspace that takes the key out again is not timed.
// The catalogue of a run: the first n names of the corpus's; or, with
// `matching` > 0, the corpus's first n - matching and `matching` more that all
// begin with "Crea", so that nearly the whole list is offered on every key.
std::vector<std::string> NamesFor(std::size_t n, std::size_t matching) {
    if (matching == 0) return CatalogueOf(n);
    std::vector<std::string> names = CatalogueOf(n - matching);
    for (std::size_t i = 0; i < matching; ++i)
        names.push_back("CreateThing" + std::to_string(10000 + i));
    return names;
}

void BM_CompletionKeyTyped(benchmark::State& state) {
    const std::size_t size = std::size_t(state.range(0));
    const Mode mode = Mode(state.range(2));
    CompletingEditor& e = OpenCompleting(size);
    qm::QtScriptView& box = e.editor->RTB();
    qm::Vocabulary& v = e.editor->syntax().vocab();
    std::vector<std::string> names = NamesFor(std::size_t(state.range(1)), std::size_t(state.range(3)));
    names.push_back("Cre"); // the tip's name, found last
    v.SetSTR_Funciones(Joined(names, ","));
    v.SetSTR_FunctionsSyntax(Joined(SignaturesOf(names), ";"));
    v.SetEnabledAutoComplete(mode == Off ? 0 : 1);
    v.SetEnabledShowFunc(mode == Off ? 0 : 1);
    state.SetLabel(SizeLabel(state.range(0)) + ", " + std::to_string(names.size() - 1) + " names" +
                   (mode == Off              ? ", completion off"
                    : mode == WordPopupShown ? ", word popup"
                                             : ", tip"));

    e.editor->syntax().SetPosition(e.caret);
    e.editor->syntax().LastCaret = e.caret;
    // The popup as the user sees it before the key: shown for "Cre" when on.
    Send(box, QEvent::KeyRelease, Qt::Key_E, QStringLiteral("e"));
    QCoreApplication::processEvents();
    qm::AutoCompleteWidget& popup = e.popups->AutoComplete();
    qm::CompleteFunctionWidget& tip = e.popups->CompleteFunction();
    if ((mode != Off) != popup.isVisible())
        state.SkipWithError("the popup is not as it should be before the key");

    const int key = mode == ArgumentTip ? Qt::Key_ParenLeft : Qt::Key_A;
    const QString text = mode == ArgumentTip ? QStringLiteral("(") : QStringLiteral("a");
    const std::int32_t length = box.TextLength();
    double paintedSeconds = 0;
    for (auto _ : state) {
        const Stopwatch watch;
        Send(box, QEvent::KeyPress, key, text);
        Send(box, QEvent::KeyRelease, key, text);
        state.SetIterationTime(watch.Seconds());
        QCoreApplication::processEvents();
        paintedSeconds += watch.Seconds();

        const bool wanted = mode == Off              ? !popup.isVisible() && !tip.isVisible()
                            : mode == WordPopupShown ? popup.isVisible() && popup.List().count() > 0
                                                     : tip.isVisible();
        if (box.TextLength() != length + 1 || !wanted) {
            state.SkipWithError("the key did not land or the popup is not as it should be");
            break;
        }
        Send(box, QEvent::KeyPress, Qt::Key_Backspace, QString(QChar(8)));
        Send(box, QEvent::KeyRelease, Qt::Key_Backspace, QString(QChar(8)));
        tip.SetVisible(false);
        QCoreApplication::processEvents();
    }
    state.counters["offered"] = double(popup.List().count());
    state.counters["painted_us"] =
        paintedSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1)) * 1e6;
    v.SetEnabledAutoComplete(0);
    v.SetEnabledShowFunc(0);
    popup.SetVisible(false);
}
BENCHMARK(BM_CompletionKeyTyped)
    ->Name("Completion/KeyTyped")
    ->ArgsProduct({{10 * KB, 1 * MB, 10 * MB}, {405, 5000}, {Off, WordPopupShown, ArgumentTip}, {0}})
    // 5,000 names, 4,595 of them offered for "Cre" and for "Crea".
    ->Args({10 * KB, 5000, WordPopupShown, 4595})
    ->Args({10 * MB, 5000, WordPopupShown, 4595})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
