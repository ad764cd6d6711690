// The desktop association as start-up makes it (.src and .inc), in a throw-away home: what the window's
// thread waits for, beside the time until the databases are rebuilt.
#include "platform/FileAssociation.h"

#if __has_include(<sys/wait.h>)

#include "platform/posix/FreedesktopAssociation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

class BenchHome {
public:
    BenchHome() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("quillmark-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? v : "");
        }
        ::setenv("HOME", path_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
    }
    ~BenchHome() {
        for (const auto& [name, value] : saved_)
            value.empty() ? ::unsetenv(name) : ::setenv(name, value.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    void Clear() {
        std::error_code ignored;
        std::filesystem::remove_all(path_ / "data", ignored);
        std::filesystem::remove_all(path_ / "config", ignored);
    }

private:
    std::filesystem::path path_;
    std::vector<std::pair<const char*, std::string>> saved_;
};

const std::string Program = "/opt/Quill Mark/quillmark";

void Register(qm::platform::FreedesktopAssociation& a) {
    a.Associate("src", Program, "eScript File");
    a.Associate("inc", Program, "Include File");
}

// Ten iterations: each one rebuilds the databases untimed before it.
// Arg 0: a first registration; 1: the registration already in place, as every later start-up finds it.
// "window" is what start-up's thread waits for; "tools done" includes the databases rebuilt after it
// (which the window no longer waits for).
void BM_AssociationAtStartUp(benchmark::State& state, bool untilToolsDone) {
    BenchHome home;
    const bool again = state.range(0) != 0;
    state.SetLabel(std::string(again ? "already registered" : "first registration") +
                   (untilToolsDone ? ", tools done" : ", window"));
    for (auto _ : state) {
        state.PauseTiming();
        home.Clear();
        if (again) {
            qm::platform::FreedesktopAssociation before;
            Register(before);
        }
        qm::platform::FreedesktopAssociation a;
        state.ResumeTiming();
        Register(a);
        if (untilToolsDone) a.WaitForTools();
        state.PauseTiming();
        a.WaitForTools();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_AssociationAtStartUp, window, false)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssociationAtStartUp, tools_done, true)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

#endif
