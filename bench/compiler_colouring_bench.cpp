// Colouring as the compiler reads a script: the whole document, and a key in the middle of a long one.
#include "editor/CompilerColouring.h"
#include "editor/HeadlessTextBox.h"
#include "editor/POLSyntax.h"
#include "editor/Vocabulary.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using namespace qm::bench;

qm::Vocabulary CatalogueVocabulary() {
    qm::Vocabulary v;
    v.SetDefaults();
    std::string list;
    for (const std::string& name : Catalogue())
        list += (list.empty() ? "" : ",") + name;
    v.SetSTR_Funciones(list);
    return v;
}

// Opening a file in this mode. Arg: megabytes. Beside BM_WholeDocument of the classic engine.
void BM_CompilerWholeDocument(benchmark::State& state) {
    const std::string text = Script(std::size_t(state.range(0)) << 20);
    const qm::Vocabulary v = CatalogueVocabulary();
    qm::HeadlessTextBox box;
    box.SetText(text);
    for (auto _ : state) {
        qm::CompilerColouring colouring;
        colouring.ColourAll(box, v);
        benchmark::DoNotOptimize(box.Colours().data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    state.counters["ms_per_MB"] =
        benchmark::Counter(double(text.size()) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CompilerWholeDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// One character typed in the middle of the script and taken back: the lines
// read until the states meet again. Arg: megabytes.
// A headless box holding text, coloured as the compiler reads it.
struct ColouredBox {
    explicit ColouredBox(const std::string& text) {
        box.SetText(text);
        colouring.ColourAll(box, v);
    }
    const qm::Vocabulary v = CatalogueVocabulary();
    qm::HeadlessTextBox box;
    qm::CompilerColouring colouring;
};

void BM_CompilerKeyInTheMiddle(benchmark::State& state) {
    ColouredBox coloured(Script(std::size_t(state.range(0)) << 20));
    auto& [v, box, colouring] = coloured;
    const std::int32_t middle = box.LineStartOf(box.TextLength() / 2);
    for (auto _ : state) {
        box.SetSelStart(middle);
        box.SetSelText("x");
        colouring.OnEdit(box, v);
        box.SetSelStart(middle);
        box.SetSelLength(1);
        box.SetSelText("");
        colouring.OnEdit(box, v);
    }
}
BENCHMARK(BM_CompilerKeyInTheMiddle)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// "/*" typed on the first line of a long script: the first slice that the key
// colours at once, then each later slice the editor's tick runs. Arg: megabytes.
void BM_CompilerOpenBlockAtTheTop(benchmark::State& state) {
    // The block runs to the end: the scripts' own block comments are taken out.
    ColouredBox coloured(WithoutBlockComments(Script(std::size_t(state.range(0)) << 20)));
    auto& [v, box, colouring] = coloured;
    double longestSlice = 0;
    for (auto _ : state) {
        box.SetSelStart(0);
        box.SetSelText("/*");
        auto t0 = std::chrono::steady_clock::now();
        colouring.OnEdit(box, v);
        auto t1 = std::chrono::steady_clock::now();
        longestSlice = std::max(longestSlice, std::chrono::duration<double, std::milli>(t1 - t0).count());
        while (colouring.Pending()) {
            t0 = std::chrono::steady_clock::now();
            colouring.Continue(box, v, qm::POLSyntax::TimerSliceLines);
            t1 = std::chrono::steady_clock::now();
            longestSlice = std::max(longestSlice, std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        box.SetSelStart(0);
        box.SetSelLength(2);
        box.SetSelText("");
        colouring.OnEdit(box, v);
        while (colouring.Pending())
            colouring.Continue(box, v, qm::POLSyntax::TimerSliceLines);
    }
    state.counters["longest_slice_ms"] = longestSlice;
}
BENCHMARK(BM_CompilerOpenBlockAtTheTop)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
