// The cost of keeping every line's width for the script view's horizontal bar: measuring a whole script as
// it opens, beside the rest of taking the text in (bytes, colours and line starts), and a key on a line of
// a megabyte, beside measuring that line again.
#include "editor/LineWidths.h"
#include "editor/ScriptText.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

qm::LineLayout Layout(bool fixed) {
    qm::LineLayout layout;
    for (int b = 0; b < 256; ++b)
        layout.advance[std::size_t(b)] = fixed ? 7.796875 : 5 + (b % 7) * 1.265625;
    layout.tab = 4 * layout.advance[' '];
    layout.FindPitch();
    return layout;
}

const std::string& TenMegabytes() {
    static const std::string text = qm::bench::Script(10 << 20);
    return text;
}

void Label(benchmark::State& state, bool fixed) {
    state.SetLabel(std::string(fixed ? "fixed pitch" : "proportional") + ", 10 MB" +
                   (qm::bench::CorpusPresent() ? " of the corpus" : " generated (no corpus)"));
}

// Taking a 10 MB script in: its bytes, colours and line starts (the peer), and then every line measured.
void BM_TakeIn(benchmark::State& state) {
    const bool fixed = state.range(0) != 0;
    const qm::LineLayout layout = Layout(fixed);
    qm::ScriptText text;
    qm::LineWidths widths;
    for (auto _ : state) {
        text.Assign(TenMegabytes());
        if (state.range(1) != 0) widths.Measure(text, layout);
        benchmark::DoNotOptimize(widths.Widest());
    }
    Label(state, fixed);
}
BENCHMARK(BM_TakeIn)
    ->Name("LineWidths/TakeIn10MB")
    ->ArgNames({"fixed", "measured"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

// A key in the middle of a line of a megabyte with tabs in it, typed and taken back: its width summed from
// the key's advance (the view's way), beside the whole line measured again (the peer).
void BM_KeyOnOneLongLine(benchmark::State& state) {
    const bool fixed = state.range(0) != 0;
    const bool again = state.range(1) != 0;
    const qm::LineLayout layout = Layout(fixed);
    std::string line;
    while (line.size() < (1 << 20))
        line += "\tif (x > 1) print(\"item\"); endif ";
    qm::ScriptText text;
    text.Assign(line);
    qm::LineWidths widths;
    widths.Measure(text, layout);
    const std::int32_t at = text.Size() / 2;
    double x = 0;
    for (std::int32_t i = 0; i < at; ++i)
        x += layout.Advance(static_cast<unsigned char>(text.At(i)), x);
    for (auto _ : state) {
        text.Edit(at, 0, "x", 0, qm::EditKind::Typing);
        if (again)
            widths.Edited(text, layout, at, 1);
        else
            widths.Typed(text, layout, 0, at, x, 0, 1);
        text.Edit(at, 1, "", 0, qm::EditKind::Deleting);
        if (again)
            widths.Edited(text, layout, at, 0);
        else
            widths.Typed(text, layout, 0, at, x, layout.advance['x'], 0);
        benchmark::DoNotOptimize(widths.Widest());
    }
    state.SetLabel(std::string(fixed ? "fixed pitch" : "proportional") +
                   (again ? ", the line measured again" : ", the key's advance"));
}
BENCHMARK(BM_KeyOnOneLongLine)
    ->Name("LineWidths/KeyOnOneLongLine")
    ->ArgNames({"fixed", "again"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
