// Speed of whole-document colouring (as on opening a file) and of a keystroke's recolouring, beside a plain
// byte scan.
#include "editor/ColourEngine.h"
#include "editor/HeadlessTextBox.h"
#include "editor/Vocabulary.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace qm::bench;

qm::Vocabulary VocabularyWith(std::size_t functions) {
    qm::Vocabulary v;
    v.SetDefaults();
    std::string list;
    const std::vector<std::string>& names = Catalogue();
    for (std::size_t k = 0; k < functions && k < names.size(); ++k)
        list += (k ? "," : "") + names[k];
    v.SetSTR_Funciones(list);
    return v;
}

void SetRates(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    // Seconds per gigabyte read as milliseconds per megabyte.
    state.counters["ms_per_MB"] = benchmark::Counter(
        double(bytes) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Opening a file: text set, caret at the end, the span from the first line to the
// last, cleared, and coloured whole. Args: megabytes, catalogue functions.
void BM_WholeDocument(benchmark::State& state) {
    const std::string text = Script(std::size_t(state.range(0)) << 20);
    const qm::Vocabulary v = VocabularyWith(std::size_t(state.range(1)));
    qm::HeadlessTextBox box;
    qm::ColourEngine engine;
    for (auto _ : state) {
        box.SetText(text);
        box.SetSelStart(box.TextLength());
        const qm::ColourSpan span = qm::SpanToRecolour(box, 0);
        box.PaintRange(span.start, span.Length(), v.RGB_NORMAL);
        engine.ColorText(box, span, box.TextRange(span.start, span.Length()), v);
        benchmark::DoNotOptimize(box.Colours().data());
    }
    SetRates(state, text.size());
    state.counters["paints_per_KB"] = double(engine.LastPaintCount()) * 1024.0 / double(text.size());
}
BENCHMARK(BM_WholeDocument)
    ->Args({1, 40})
    ->Args({1, 405})
    ->Args({10, 40})
    ->Args({10, 405})
    ->Unit(benchmark::kMillisecond);

// ColorText alone on a chunk already taken from the box.
void BM_ColorTextOnly(benchmark::State& state) {
    const std::string text = Script(std::size_t(state.range(0)) << 20);
    const qm::Vocabulary v = VocabularyWith(std::size_t(state.range(1)));
    qm::HeadlessTextBox box;
    box.SetText(text);
    const qm::ColourSpan span{0, box.TextLength(), false};
    qm::ColourEngine engine;
    for (auto _ : state) {
        engine.ColorText(box, span, text, v); // a copy, as the editor's TextRange makes one
        benchmark::DoNotOptimize(box.Colours().data());
    }
    SetRates(state, text.size());
}
BENCHMARK(BM_ColorTextOnly)->Args({1, 40})->Args({1, 405})->Args({10, 405})->Unit(benchmark::kMillisecond);

// The yardstick: one pass that looks at every byte, classifying it as a word
// character or not (a branch per byte, as a hand-written tokenizer has) and
// counting word runs.
void BM_RawScan(benchmark::State& state) {
    const std::string text = Script(std::size_t(state.range(0)) << 20);
    for (auto _ : state) {
        std::size_t runs = 0;
        bool inWord = false;
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (c >= 65 && c <= 122) {
                if (!inWord) {
                    ++runs;
                    inWord = true;
                }
            } else {
                inWord = false;
            }
        }
        benchmark::DoNotOptimize(runs);
    }
    SetRates(state, text.size());
}
BENCHMARK(BM_RawScan)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// A keystroke in the middle of a 1 MB document: the span of one line, cleared and coloured.
void BM_Keystroke(benchmark::State& state) {
    const std::string text = Script(1u << 20);
    const qm::Vocabulary v = VocabularyWith(405);
    qm::HeadlessTextBox box;
    box.SetText(text);
    const std::int32_t caret = box.LineStartOf(box.TextLength() / 2) + 3;
    qm::ColourEngine engine;
    for (auto _ : state) {
        box.SetSelStart(caret);
        const qm::ColourSpan span = qm::SpanToRecolour(box, caret);
        box.PaintRange(span.start, span.Length(), v.RGB_NORMAL);
        engine.ColorText(box, span, box.TextRange(span.start, span.Length()), v);
        benchmark::DoNotOptimize(box.Colours().data());
    }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

} // namespace
