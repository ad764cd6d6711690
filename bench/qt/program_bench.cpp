// The whole program as a user starts it with a script on its command line: its resident memory, and its
// start-up to the script painted beside a bare QPlainTextEdit program's.
#include "EditorBenchSupport.h"

#include <QTemporaryDir>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace qm::bench;

// A /proc/<pid>/status figure in bytes (VmHWM, VmRSS), 0 when it is not there.
double StatusBytes(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key))) * 1024.0;
    return 0;
}

// The CPU time the process has used, in clock ticks.
long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    const std::size_t close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(all.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i)
        fields >> skip; // state .. cmajflt
    long long user = 0, system = 0;
    fields >> user >> system;
    return user + system;
}

// Starts `program` on the offscreen platform with `script` (when given) on its
// command line and `env` added to its environment; the child's pid, or -1.
// An env entry QT_QPA_PLATFORM replaces the offscreen platform.
pid_t StartOffscreen(const std::string& program, const std::string& script,
                     std::initializer_list<std::pair<const char*, std::string>> env = {}) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const auto& [name, value] : env)
        ::setenv(name, value.c_str(), 1);
    if (script.empty())
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    else
        ::execl(program.c_str(), program.c_str(), script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

struct Run {
    double peak = 0, resident = 0, seconds = 0;
    bool ok = false;
};

// Starts the program on the offscreen platform, waits until it has used no
// CPU for a second (start-up, the open and its colouring are done), reads its
// peak and current resident set, and ends it.
Run RunProgram(const std::string& script) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const std::string program = FreshProgram();
    const pid_t child = StartOffscreen(program, script);
    if (child < 0) return run;
    long long last = -1;
    auto quietSince = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return run; // it ended by itself
        const long long ticks = CpuTicks(child);
        const auto now = std::chrono::steady_clock::now();
        if (ticks != last) {
            last = ticks;
            quietSince = now;
            run.seconds = std::chrono::duration<double>(now - start).count();
        } else if (now - quietSince > std::chrono::seconds(1) && now - start > std::chrono::seconds(2)) {
            break;
        }
        if (now - start > std::chrono::seconds(120)) break;
    }
    run.peak = StatusBytes(child, "VmHWM:");
    run.resident = StatusBytes(child, "VmRSS:");
    run.ok = run.peak > 0;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return run;
}

// Peak and settled resident memory of the whole program: with no document
// (arg 0) and with a script of that size opened from the command line.
// times_file is the memory the script added, settled, over its size.
void BM_ProgramMemory(benchmark::State& state) {
    const std::size_t size = std::size_t(state.range(0));
    state.SetLabel(size ? SizeLabel(state.range(0)) : "no document");
    static QTemporaryDir dir;
    std::string path;
    if (size) {
        path = dir.filePath(QStringLiteral("script.src")).toStdString();
        std::ofstream(path, std::ios::binary) << Script(size);
    }
    static Run empty;
    Run run;
    for (auto _ : state) {
        if (empty.peak == 0) empty = RunProgram("");
        run = RunProgram(path);
        state.SetIterationTime(run.seconds);
    }
    if (!run.ok) {
        state.SkipWithError("the program did not run (no /proc, or it ended by itself)");
        return;
    }
    state.counters["peak_MB"] = run.peak / double(MB);
    state.counters["resident_MB"] = run.resident / double(MB);
    state.counters["empty_MB"] = empty.resident / double(MB);
    if (size) {
        state.counters["times_file"] = (run.resident - empty.resident) / double(size);
        state.counters["peak_times_file"] = (run.peak - empty.peak) / double(size);
    }
}
BENCHMARK(BM_ProgramMemory)
    ->Name("Program/Memory")
    ->Arg(0)
    ->Arg(10 * MB)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Seconds the program takes, from its start to its end, to export `script`
// as HTML to `out` with the given colouring; -1 when it failed.
double SecondsToExport(const std::string& program, const char* colouring, const std::string& script,
                       const std::string& out) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(program.c_str(), program.c_str(), "--colouring", colouring, "--export-html", script.c_str(),
                out.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (child < 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `quillmark --colouring compiler --export-html` of a 1.8 MB include (the
// distribution's scripts one after another) beside the same export coloured
// the classic way, alternately in the same run, each a process of its own
// from start to end. The time is the compiler mode's median; classic_ms the
// classic one's and ratio the compiler mode's over it.
void BM_ProgramExportColouring(benchmark::State& state) {
    const std::size_t size = std::size_t(state.range(0));
    char label[32];
    std::snprintf(label, sizeof label, "%.1f MB include", double(size) / double(MB));
    state.SetLabel(label);
    QTemporaryDir dir;
    const std::string script = dir.filePath(QStringLiteral("whole.inc")).toStdString();
    const std::string out = dir.filePath(QStringLiteral("whole.html")).toStdString();
    std::ofstream(script, std::ios::binary) << Script(size);
    const std::string program = FreshProgram();
    SecondsToExport(program, "classic", script, out); // the files in the page cache
    std::vector<double> compiler, classic;
    for (auto _ : state) {
        compiler.push_back(SecondsToExport(program, "compiler", script, out));
        classic.push_back(SecondsToExport(program, "classic", script, out));
        if (compiler.back() < 0 || classic.back() < 0) {
            state.SkipWithError("the export failed");
            return;
        }
        state.SetIterationTime(compiler.back());
    }
    std::sort(compiler.begin(), compiler.end());
    std::sort(classic.begin(), classic.end());
    const double ours = compiler[compiler.size() / 2], theirs = classic[classic.size() / 2];
    state.counters["compiler_ms"] = ours * 1e3;
    state.counters["classic_ms"] = theirs * 1e3;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_ProgramExportColouring)
    ->Name("Program/ExportColouring")
    ->Arg(std::int64_t(1.8 * MB))
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#if defined(QM_BARE_EDITOR_PATH) && defined(QM_FIRST_PAINT_PROBE_PATH)
// Seconds from starting `program` with `script` on its command line to the end
// of its first paint of a text box holding at least minChars characters, as the
// probe loaded into it saw it; -1 when it painted none within 30 s.
// Where the programs start: Qt's platform, and the home folder they see.
struct Desktop {
    std::string platform = "offscreen";
    std::string home = ::getenv("HOME") ? ::getenv("HOME") : "/";
};

double SecondsToFirstPaint(const std::string& program, const std::string& script, std::size_t minChars,
                           const Desktop& desktop) {
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("painted")).toStdString();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartOffscreen(program, script,
                                       {{"LD_PRELOAD", QM_FIRST_PAINT_PROBE_PATH},
                                        {"QM_PROBE_OUT", out},
                                        {"QM_PROBE_MIN_CHARS", std::to_string(minChars)},
                                        {"QT_QPA_PLATFORM", desktop.platform},
                                        {"HOME", desktop.home}});
    if (child < 0) return -1;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) != child) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    long long painted = 0;
    if (!(std::ifstream(out) >> painted)) return -1;
    const auto startNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return double(painted - startNs) / 1e9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// `quillmark FILE` with a 1 MB script, from the start of the process to the
// script painted, beside a bare QPlainTextEdit program reading and showing
// the same file; both start cold of nothing but the page cache. The time is
// our median; bare_ms the bare program's and ratio ours over it. Arg 2: on
// offscreen (0) or on the X display of $DISPLAY (an Xvfb will do) with a home
// folder of the benchmark's own, holding the icon folder without a cache
// that the program's file association makes (1) or none (2).
void BM_ProgramStartToFirstPaint(benchmark::State& state) {
    const std::size_t size = std::size_t(state.range(0));
    const int where = int(state.range(1));
    Desktop desktop;
    QTemporaryDir home;
    if (where != 0) {
        const char* display = ::getenv("DISPLAY");
        if (!display || !*display) {
            state.SkipWithError("no X display: start an Xvfb and set DISPLAY");
            return;
        }
        desktop.platform = "xcb";
        desktop.home = home.path().toStdString();
        if (where == 1) {
            const std::filesystem::path icons =
                std::filesystem::path(desktop.home) / ".local/share/icons/hicolor/scalable/apps";
            std::filesystem::create_directories(icons);
            std::ofstream(icons / "quillmark.svg")
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"/>\n";
        }
    }
    state.SetLabel(SizeLabel(state.range(0)) + (where == 0   ? " offscreen"
                                                : where == 1 ? " X display, uncached icon folder"
                                                             : " X display"));
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("start.src")).toStdString();
    std::ofstream(path, std::ios::binary) << Script(size);
    const std::size_t minChars = size / 10 * 9;
    const std::string program = FreshProgram();
    // One start of each first: the files in the page cache, the font cache built.
    SecondsToFirstPaint(program, path, minChars, desktop);
    SecondsToFirstPaint(QM_BARE_EDITOR_PATH, path, minChars, desktop);
    std::vector<double> ours, bare;
    for (auto _ : state) {
        ours.push_back(SecondsToFirstPaint(program, path, minChars, desktop));
        bare.push_back(SecondsToFirstPaint(QM_BARE_EDITOR_PATH, path, minChars, desktop));
        state.SetIterationTime(std::max(ours.back(), 0.0));
        if (ours.back() < 0 || bare.back() < 0) {
            state.SkipWithError("a program did not paint the script");
            return;
        }
    }
    state.counters["quillmark_ms"] = Median(ours) * 1e3;
    state.counters["bare_ms"] = Median(bare) * 1e3;
    state.counters["ratio"] = Median(ours) / Median(bare);
}
BENCHMARK(BM_ProgramStartToFirstPaint)
    ->Name("Program/StartToFirstPaint")
    ->Args({MB, 0})
    ->Args({MB, 1})
    ->Args({MB, 2})
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
