// Events: connecting and disconnecting after a listener threw out of a raise, beside an event none threw
// out of; and a raise to a few listeners.
#include "base/Event.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

// 100,000 listeners connected and disconnected one after another. Arg 1: a
// listener threw out of a raise first (as one refusing a document does).
void BM_EventConnectAndDisconnect(benchmark::State& state) {
    qm::Event<> e;
    qm::Connection thrower = e.Connect([] { throw std::runtime_error("refused"); });
    if (state.range(0) != 0) {
        try {
            e.Raise();
        } catch (const std::runtime_error&) {
        }
    }
    state.SetLabel(state.range(0) != 0 ? "after a throw" : "none threw");
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i) {
            qm::Connection c = e.Connect([] {});
            benchmark::DoNotOptimize(c);
        }
}
BENCHMARK(BM_EventConnectAndDisconnect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A raise to four listeners that each capture a string (a listener a copy would allocate for).
void BM_EventRaise(benchmark::State& state) {
    qm::Event<int> e;
    const std::string tag(64, 'x');
    long long sum = 0;
    qm::Connection c[4];
    for (auto& one : c)
        one = e.Connect([tag, &sum](int& n) { sum += n + long(tag.size()); });
    for (auto _ : state) {
        int n = 1;
        e.Raise(n);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise);

} // namespace
