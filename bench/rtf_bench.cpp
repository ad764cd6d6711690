// Speed of TextRTF get (WriteRtf) and set (ReadRtf) on a coloured 1 MB script.
#include "editor/Rtf.h"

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

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The distribution's scripts, in a fixed order; empty when the corpus is absent.
std::string CorpusScripts() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(QM_CORPUS_DIR) / "classicdistro";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return {};
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto ext = it->path().extension();
        if (it->is_regular_file(ec) && (ext == ".src" || ext == ".inc")) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& f : files)
        all += ReadFile(f);
    return all;
}

std::string GeneratedScript() {
    std::string s;
    for (int i = 0; s.size() < kSize; ++i) {
        s += "// helper " + std::to_string(i) + " {sets} the \"value\"\n";
        s += "function Helper" + std::to_string(i) + "(who, byref amount := 0)\n";
        s += "\tvar total := GetObjProperty(who, \"gold\") + amount * " + std::to_string(i % 97) + ";\n";
        s += "\tif (total > 1000)\n\t\tSendSysMessage(who, \"Too much: \" + total);\n\tendif\n";
        s += "\treturn total;\nendfunction\n\n";
    }
    return s;
}

struct Script {
    std::string text;
    std::vector<qm::Colour> colours;
    bool fromCorpus = false;
};

// 1 MB of script with CR LF breaks, words in alternating colours and line comments in green,
// so that runs change about as often as after the colouring engine has been over it.
const Script& ColouredScript() {
    static const Script script = [] {
        std::string raw = CorpusScripts();
        Script s;
        s.fromCorpus = !raw.empty();
        if (raw.empty()) raw = GeneratedScript();
        s.text.reserve(kSize + 1);
        while (s.text.size() < kSize) {
            for (std::size_t i = 0; i < raw.size() && s.text.size() < kSize; ++i) {
                if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) s.text += '\r';
                s.text += raw[i];
            }
        }
        s.text.resize(kSize);
        const qm::Colour normal = qm::RGB(0, 0, 0);
        const qm::Colour comment = qm::RGB(0, 128, 0);
        const qm::Colour words[] = {qm::RGB(0, 0, 255), qm::RGB(128, 0, 128), qm::RGB(160, 80, 0)};
        s.colours.resize(kSize, normal);
        std::size_t word = 0;
        for (std::size_t i = 0; i < kSize;) {
            const unsigned char c = static_cast<unsigned char>(s.text[i]);
            if (c == '/' && i + 1 < kSize && s.text[i + 1] == '/') {
                for (; i < kSize && s.text[i] != '\r'; ++i)
                    s.colours[i] = comment;
            } else if (std::isalnum(c) || c == '_') {
                const qm::Colour w = words[word++ % 3];
                for (; i < kSize && (std::isalnum(static_cast<unsigned char>(s.text[i])) || s.text[i] == '_');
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
