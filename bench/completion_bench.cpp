// Speed of the completion popups' look-ups alone, on a box without a window: the word at the caret checked
// against a catalogue of 405 and of 5,000 names, in texts of 10 KB to 10 MB.
#include "BenchCorpus.h"

#include "completion/AutoComplete.h"
#include "completion/CompleteFunction.h"
#include "completion/HeadlessCandidateList.h"
#include "completion/HeadlessPopupFrame.h"
#include "completion/HeadlessTipLabel.h"
#include "editor/HeadlessTextBox.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace qm::bench;

// A script of `size` bytes with "Cre" typed at the end of its middle line, the
// caret behind it: the popup has candidates.
qm::HeadlessTextBox& BoxWithCre(std::size_t size) {
    static std::map<std::size_t, std::unique_ptr<qm::HeadlessTextBox>> boxes;
    auto& box = boxes[size];
    if (!box) {
        box = std::make_unique<qm::HeadlessTextBox>();
        std::string text = Script(size);
        std::size_t at = text.find("\r\n", text.size() / 2);
        if (at == std::string::npos) at = text.size();
        text.insert(at, " Cre");
        box->SetText(text);
        box->SetSelStart(std::int32_t(at + 4));
    }
    return *box;
}

void BM_AutoCompleteCheckWord(benchmark::State& state) {
    const std::vector<std::string> names = CatalogueOf(std::size_t(state.range(1)));
    qm::HeadlessTextBox& box = BoxWithCre(std::size_t(state.range(0)));
    qm::HeadlessPopupFrame frame;
    qm::HeadlessCandidateList list;
    qm::AutoComplete popup(frame, list);
    state.SetLabel(std::to_string(names.size()) + " names, " + std::to_string(state.range(0) >> 10) + " KB");
    for (auto _ : state)
        benchmark::DoNotOptimize(popup.CheckWord(box, names));
    if (list.Items().empty()) state.SkipWithError("nothing offered for Cre");
    state.counters["offered"] = double(list.Items().size());
}
BENCHMARK(BM_AutoCompleteCheckWord)
    ->Name("Completion/AutoCompleteCheckWord")
    ->ArgsProduct({{10 << 10, 1 << 20, 10 << 20}, {405, 5000}})
    ->Unit(benchmark::kMicrosecond);

void BM_CompleteFunctionCheckWord(benchmark::State& state) {
    std::vector<std::string> names = CatalogueOf(std::size_t(state.range(1)));
    // The name looked up is the last one: the search passes every other.
    names.back() = "Cre";
    const std::vector<std::string> infos = SignaturesOf(names);
    qm::HeadlessTextBox& box = BoxWithCre(std::size_t(state.range(0)));
    qm::HeadlessPopupFrame frame;
    qm::HeadlessTipLabel label;
    qm::CompleteFunction tip(frame, label);
    state.SetLabel(std::to_string(names.size()) + " names, " + std::to_string(state.range(0) >> 10) + " KB");
    for (auto _ : state)
        benchmark::DoNotOptimize(tip.CheckWord(box, names, infos));
    if (tip.CheckWord(box, names, infos) != qm::TipCheck::Found) state.SkipWithError("Cre not found");
}
BENCHMARK(BM_CompleteFunctionCheckWord)
    ->Name("Completion/CompleteFunctionCheckWord")
    ->ArgsProduct({{10 << 10, 1 << 20, 10 << 20}, {405, 5000}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
