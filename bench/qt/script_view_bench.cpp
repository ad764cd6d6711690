// Speed of the script view: caret and colour calls on small and huge scripts, and loading, colouring and
// first paint of 1 MB beside a bare QPlainTextEdit.
#include "editor/qt/QtScriptView.h"

#include "../BenchCorpus.h"

#include <QPixmap>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using qm::Colour;
using qm::QtScriptView;

// The corpus with CR LF breaks, cut to size bytes at a line break.
std::string ScriptOfSize(std::size_t size) {
    return qm::bench::Script(size);
}

// Shared boxes: loading 10 MB for every benchmark would dwarf what is measured.
// They are never deleted: a widget must go before the application, and these
// would outlive it, as statics are destroyed after main returns.
QtScriptView& BoxOfSize(std::size_t size) {
    static std::map<std::size_t, QtScriptView*> boxes;
    QtScriptView*& box = boxes[size];
    if (!box) {
        box = new QtScriptView();
        box->resize(800, 600);
        box->SetText(ScriptOfSize(size));
    }
    return *box;
}

std::vector<std::int32_t> RandomPositions(std::int32_t limit, int n) {
    std::mt19937 rng(11);
    std::vector<std::int32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::uniform_int_distribution<std::int32_t>(0, limit)(rng));
    return out;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10 << 10)->Arg(10 << 20);
}

// SelStart set from code, and read back.
void BM_ScriptViewSelStartSet(benchmark::State& state) {
    QtScriptView& box = BoxOfSize(std::size_t(state.range(0)));
    const std::vector<std::int32_t> at = RandomPositions(box.TextLength(), 4096);
    std::size_t i = 0;
    for (auto _ : state) {
        box.SetSelStart(at[i++ % at.size()]);
        benchmark::DoNotOptimize(box.SelStart());
    }
}
BENCHMARK(BM_ScriptViewSelStartSet)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// One line coloured as the colouring engine does it: one PaintRange.
void BM_ScriptViewPaintRangeOneLine(benchmark::State& state) {
    QtScriptView& box = BoxOfSize(std::size_t(state.range(0)));
    struct Span {
        std::int32_t start, length;
    };
    std::vector<Span> lines;
    for (std::int32_t p : RandomPositions(box.TextLength(), 4096))
        lines.push_back({box.LineStartOf(p), box.LineEndOf(p) - box.LineStartOf(p)});
    box.SetRedraw(false);
    std::size_t i = 0;
    for (auto _ : state) {
        const Span& line = lines[i % lines.size()];
        box.PaintRange(line.start, line.length, i % 2 ? qm::RGB(0, 0, 255) : qm::RGB(255, 0, 0));
        ++i;
    }
    box.SetRedraw(true);
}
BENCHMARK(BM_ScriptViewPaintRangeOneLine)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// The line queries the colouring engine asks before it paints, at random places.
void BM_ScriptViewLineStartAndEnd(benchmark::State& state) {
    QtScriptView& box = BoxOfSize(std::size_t(state.range(0)));
    const std::vector<std::int32_t> at = RandomPositions(box.TextLength(), 4096);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::int32_t p = at[i++ % at.size()];
        benchmark::DoNotOptimize(box.LineStartOf(p));
        benchmark::DoNotOptimize(box.LineEndOf(p));
    }
}
BENCHMARK(BM_ScriptViewLineStartAndEnd)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// A character typed and taken out again: the text's insert, the colours'
// gap, the line starts, the undo step, Change. Typed into a short line near
// the middle, with a longer line measured beside it.
void BM_ScriptViewTypeOneCharacter(benchmark::State& state) {
    QtScriptView& box = BoxOfSize(std::size_t(state.range(0)));
    std::int32_t line = box.LineStartOf(box.TextLength() / 2);
    std::int32_t shortest = line;
    std::int32_t longest = line;
    for (int i = 0; i < 40; ++i) {
        const std::int32_t length = box.LineEndOf(line) - line;
        if (length > 0 && length < box.LineEndOf(shortest) - shortest) shortest = line;
        if (length > box.LineEndOf(longest) - longest) longest = line;
        line = box.LineEndOf(line) + 2;
    }
    box.SetSelStart(box.LineEndOf(longest)); // placing the caret measures the line
    box.SetRedraw(false);
    for (auto _ : state) {
        box.SetSelStart(shortest);
        box.SetSelText("x");
        box.SetSelStart(shortest);
        box.SetSelLength(1);
        box.SetSelText("");
    }
    box.SetRedraw(true);
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ScriptViewTypeOneCharacter)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// A hundred characters added to the end of a long line and taken out again:
// what a Backspace at the end of the longest line costs (a QPlainTextEdit
// looks through every block for the new widest one; the view must not).
void BM_ScriptViewEditTheWidestLine(benchmark::State& state) {
    QtScriptView& box = BoxOfSize(std::size_t(state.range(0)));
    std::int32_t line = box.LineStartOf(box.TextLength() / 3);
    std::int32_t longest = line;
    for (int i = 0; i < 40; ++i) {
        if (box.LineEndOf(line) - line > box.LineEndOf(longest) - longest) longest = line;
        line = box.LineEndOf(line) + 2;
    }
    const std::int32_t at = box.LineEndOf(longest);
    box.SetRedraw(false);
    for (auto _ : state) {
        box.SetSelStart(at);
        box.SetSelText("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                       "xxxxxxxxxxxxx");
        box.SetSelStart(at);
        box.SetSelLength(100);
        box.SetSelText("");
    }
    box.SetRedraw(true);
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ScriptViewEditTheWidestLine)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// ---- load, colour, first paint of 1 MB ----

struct Word {
    std::int32_t start, length;
};

std::vector<Word> Words(const std::string& text) {
    std::vector<Word> out;
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t i = 0; i < text.size();) {
        if (!isWord(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && isWord(text[j]))
            ++j;
        out.push_back({std::int32_t(i), std::int32_t(j - i)});
        i = j;
    }
    return out;
}

const std::string& OneMegabyte() {
    static const std::string text = ScriptOfSize(1 << 20);
    return text;
}

template <class W> std::unique_ptr<W> ShownWidget() {
    auto w = std::make_unique<W>();
    w->resize(1200, 800);
    w->show();
    return w;
}

// The view: load the bytes, colour every word with painting off, painting on, first paint.
void BM_ScriptViewLoad1MBColourEveryWordFirstPaint(benchmark::State& state) {
    const std::string& text = OneMegabyte();
    const std::vector<Word> words = Words(text);
    const Colour palette[] = {qm::RGB(0, 0, 160), qm::RGB(160, 0, 0), qm::RGB(0, 128, 0),
                              qm::RGB(128, 0, 128)};
    for (auto _ : state) {
        state.PauseTiming();
        auto box = ShownWidget<QtScriptView>();
        state.ResumeTiming();
        box->SetText(text);
        box->SetRedraw(false);
        for (std::size_t i = 0; i < words.size(); ++i) {
            box->PaintRange(words[i].start, words[i].length, palette[(std::size_t(words[i].length) + i) % 4]);
        }
        box->SetRedraw(true);
        box->SetSelStart(0);
        box->viewport()->repaint(); // as the bare QPlainTextEdit below is painted
        benchmark::DoNotOptimize(box->grab());
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = double(words.size());
}
BENCHMARK(BM_ScriptViewLoad1MBColourEveryWordFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// The view without the colouring: load and first paint.
void BM_ScriptViewLoad1MBFirstPaint(benchmark::State& state) {
    const std::string& text = OneMegabyte();
    for (auto _ : state) {
        state.PauseTiming();
        auto box = ShownWidget<QtScriptView>();
        state.ResumeTiming();
        box->SetText(text);
        box->viewport()->repaint(); // as the bare QPlainTextEdit below is painted
        benchmark::DoNotOptimize(box->grab());
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScriptViewLoad1MBFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: a bare QPlainTextEdit given the same text, and its first paint.
void BM_PlainTextEditSetPlainTextFirstPaint(benchmark::State& state) {
    QString text = QString::fromLatin1(OneMegabyte().data(), qsizetype(OneMegabyte().size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = ShownWidget<QPlainTextEdit>();
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        state.ResumeTiming();
        edit->setPlainText(text);
        edit->viewport()->repaint();
        benchmark::DoNotOptimize(edit->grab());
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainTextEditSetPlainTextFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
