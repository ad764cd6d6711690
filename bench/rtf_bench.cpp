// Speed of TextRTF get (WriteRtf) and set (ReadRtf) on a coloured 1 MB script.
#include "editor/Rtf.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSize = 1 << 20;

struct Script {
    std::string text;
    std::vector<qm::Colour> colours;
    bool fromCorpus = false;
};

// 1 MB of script with CR LF breaks, words in alternating colours and line comments in green,
// so that runs change about as often as after the colouring engine has been over it.
const Script& ColouredScript() {
    static const Script script = [] {
        Script s;
        s.fromCorpus = qm::bench::CorpusPresent();
        s.text = qm::bench::Script(kSize);
        const std::size_t size = s.text.size();
        const qm::Colour normal = qm::RGB(0, 0, 0);
        const qm::Colour comment = qm::RGB(0, 128, 0);
        const qm::Colour words[] = {qm::RGB(0, 0, 255), qm::RGB(128, 0, 128), qm::RGB(160, 80, 0)};
        s.colours.resize(size, normal);
        std::size_t word = 0;
        for (std::size_t i = 0; i < size;) {
            const unsigned char c = static_cast<unsigned char>(s.text[i]);
            if (c == '/' && i + 1 < size && s.text[i + 1] == '/') {
                for (; i < size && s.text[i] != '\r'; ++i)
                    s.colours[i] = comment;
            } else if (std::isalnum(c) || c == '_') {
                const qm::Colour w = words[word++ % 3];
                for (; i < size && (std::isalnum(static_cast<unsigned char>(s.text[i])) || s.text[i] == '_');
                     ++i)
                    s.colours[i] = w;
            } else {
                ++i;
            }
        }
        return s;
    }();
    return script;
}

// ms per MB from the wall time of the whole loop, as a plain figure (a rate counter would print it as
// seconds).
template <typename Body> void Measure(benchmark::State& state, std::size_t rtfSize, Body body) {
    const std::size_t bytes = ColouredScript().text.size();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    if (state.iterations() > 0)
        state.counters["ms_per_MB"] = elapsed.count() / double(state.iterations()) / (double(bytes) / 1e6);
    state.counters["rtf_bytes"] = double(rtfSize);
    state.SetLabel(ColouredScript().fromCorpus ? "classicdistro" : "generated");
}

void BM_RtfWrite(benchmark::State& state) {
    const Script& s = ColouredScript();
    const std::size_t size = qm::WriteRtf(s.text, s.colours).size();
    Measure(state, size, [&] {
        std::string rtf = qm::WriteRtf(s.text, s.colours);
        benchmark::DoNotOptimize(rtf.data());
    });
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

void BM_RtfRead(benchmark::State& state) {
    const Script& s = ColouredScript();
    const std::string rtf = qm::WriteRtf(s.text, s.colours);
    Measure(state, rtf.size(), [&] {
        qm::ColouredText t = qm::ReadRtf(rtf, 0);
        benchmark::DoNotOptimize(t.text.data());
        benchmark::DoNotOptimize(t.colours.data());
    });
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

} // namespace
