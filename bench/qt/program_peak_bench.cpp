// The whole program as a user takes it to a 10 MB script: the peak resident memory of `quillmark FILE`, of
// File > Open, of the script closed and opened again, and of a second script beside it, each beside
// QScintilla's program going the same way (and a bare QPlainTextEdit given the file), each run a process of
// its own. Where the scripts of the corpus are there, the file is made of them; else it is generated.
#include "EditorBenchSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

namespace qm::bench {
int RunScintillaProgram(const std::string& path);
} // namespace qm::bench

namespace {

using namespace qm::bench;

// A status figure of a running process in bytes (VmRSS, VmHWM), 0 when unknown.
double StatusBytes(qint64 pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024.0;
    return 0;
}

// Starts program with args on the offscreen platform, waits until its
// resident set has stopped growing (the file shown), and returns its peak.
double PeakResidentOf(const QString& program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForStarted(5000)) return 0;
    double last = 0;
    int steady = 0;
    for (int i = 0; i < 300 && steady < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const double now = StatusBytes(process.processId(), "VmRSS");
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
    const double peak = StatusBytes(process.processId(), "VmHWM");
    process.kill();
    process.waitForFinished(5000);
    return peak;
}

std::string TenMegabyteFile() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string p = dir.filePath("ten.src").toStdString();
        std::ofstream(p, std::ios::binary) << Script(10 * MB);
        return p;
    }();
    return path;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The whole program as a user starts it, with `quillmark FILE`: its peak beside
// QScintilla's program and a bare QPlainTextEdit, each given the file on its
// command line, medians of 3 rounds. times_file: ours over the file's size.
void BM_ProgramPeakMemory(benchmark::State& state) {
    state.SetLabel(CorpusPresent() ? "10 MB of the corpus" : "10 MB generated");
    const std::string file = TenMegabyteFile();
    const double fileBytes = double(std::filesystem::file_size(file));
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> quillmark, scintilla, plain;
    for (auto _ : state) {
        quillmark.push_back(
            PeakResidentOf(QString::fromStdString(FreshProgram()), {QString::fromStdString(file)}));
#ifdef QM_WITH_QSCINTILLA
        scintilla.push_back(PeakResidentOf(self, {"--scintilla-program", QString::fromStdString(file)}));
#endif
        plain.push_back(PeakResidentOf(self, {"--plain-program", QString::fromStdString(file)}));
    }
    if (Median(quillmark) == 0) state.SkipWithError("the program did not start");
    state.counters["quillmark_MB"] = Median(quillmark) / double(MB);
    state.counters["times_file"] = Median(quillmark) / fileBytes;
    state.counters["qscintilla_MB"] = Median(scintilla) / double(MB);
    state.counters["plain_MB"] = Median(plain) / double(MB);
}
BENCHMARK(BM_ProgramPeakMemory)->Name("Program/PeakMemory10MB")->Iterations(3)->Unit(benchmark::kMillisecond);

#ifdef QM_OPEN_PATHS_PROBE_PATH
// What the probe wrote after one step: the step's own peak, the resident set
// once settled, the length of the text shown (-1: no script box).
struct Step {
    std::string name;
    double peak = 0, resident = 0;
    long long length = -1;
};

// Starts program with args on the offscreen platform with the probe loaded,
// which takes it through steps (see bench/programs/open_paths_probe.cpp);
// what it wrote, the start first. Empty when it did not get through them.
std::vector<Step> StepsOf(const QString& program, const QStringList& args, const std::string& steps) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("steps"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    env.insert("LD_PRELOAD", QM_OPEN_PATHS_PROBE_PATH);
    env.insert("QM_OPEN_OUT", out);
    env.insert("QM_OPEN_STEPS", QString::fromStdString(steps));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    std::vector<Step> figures;
    std::ifstream in(out.toStdString());
    for (Step step; in >> step.name >> step.peak >> step.resident >> step.length;) {
        step.peak *= 1024.0;
        step.resident *= 1024.0;
        figures.push_back(step);
    }
    return figures;
}

std::string SecondTenMegabyteFile() {
    static const std::string path = [] {
        const std::string p = std::filesystem::path(TenMegabyteFile()).replace_filename("other.src").string();
        std::ofstream(p, std::ios::binary) << Script(10 * MB + 1);
        return p;
    }();
    return path;
}

// The steps' files, named when a benchmark runs: "first" the script on the command line.
std::string StepsFor(std::string steps) {
    for (const auto& [mark, file] : {std::pair{std::string("{first}"), &TenMegabyteFile},
                                     std::pair{std::string("{second}"), &SecondTenMegabyteFile}})
        for (std::size_t at = steps.find(mark); at != std::string::npos; at = steps.find(mark))
            steps.replace(at, mark.size(), file());
    return steps;
}

// One way of opening the 10 MB script, the same for both programs.
struct OpenPath {
    const char* name;
    bool onCommandLine;
    std::string steps;
    // QScintilla's program where it has no such way (no file panel): File > Open.
    std::string scintillaSteps = steps;
};

// The program's peak over the whole session (peak_MB) by each path a user
// takes to a 10 MB script (and File > Open of the one shown, which only shows it
// again): File > Open in a program started without one, Enter
// on it in the file panel (QScintilla's program, which has none, uses File >
// Open), the
// script closed with File > Delete and opened again through File > Open, and
// a second 10 MB script opened beside the first; quillmark_MB ours, the same
// for QScintilla's program (bytes loaded with SCI_SETTEXT, a document per
// file), medians of 3 rounds. last_step_MB is the last step's own peak and
// settled_MB the resident set after it; for a close and open again,
// closed_MB is what is left once the script is closed.
void BM_ProgramOpenPathPeak(benchmark::State& state, const OpenPath& path) {
    state.SetLabel(CorpusPresent() ? "10 MB of the corpus" : "10 MB generated");
    const std::string file = TenMegabyteFile();
    const QString self = QCoreApplication::applicationFilePath();
    struct Figures {
        std::vector<double> peak, last, settled, closed;
        void Add(const std::vector<Step>& steps) {
            double whole = 0;
            for (const Step& step : steps) {
                whole = std::max(whole, step.peak);
                if (step.name == "close") closed.push_back(step.resident);
            }
            peak.push_back(whole);
            last.push_back(steps.back().peak);
            settled.push_back(steps.back().resident);
        }
    } ours, theirs;
    for (auto _ : state) {
        const QStringList args =
            path.onCommandLine ? QStringList{QString::fromStdString(file)} : QStringList{};
        const std::vector<Step> quillmark =
            StepsOf(QString::fromStdString(FreshProgram()), args, StepsFor(path.steps));
        // Every open shows the script whole; a close leaves no script shown.
        const bool shown = !quillmark.empty() && quillmark.back().length >= (long long)(9 * MB);
        if (!shown) {
            state.SkipWithError("the program did not go through the steps with the script shown");
            return;
        }
        ours.Add(quillmark);
#ifdef QM_WITH_QSCINTILLA
        const std::vector<Step> scintilla =
            StepsOf(self, QStringList{"--scintilla-program"} + args, StepsFor(path.scintillaSteps));
        if (scintilla.empty() || scintilla.back().length < (long long)(9 * MB)) {
            state.SkipWithError("QScintilla's program did not go through the steps with the script shown");
            return;
        }
        theirs.Add(scintilla);
#endif
    }
    state.counters["quillmark_MB"] = Median(ours.peak) / double(MB);
    state.counters["qscintilla_MB"] = Median(theirs.peak) / double(MB);
    state.counters["last_step_MB"] = Median(ours.last) / double(MB);
    state.counters["qscintilla_last_step_MB"] = Median(theirs.last) / double(MB);
    state.counters["settled_MB"] = Median(ours.settled) / double(MB);
    state.counters["qscintilla_settled_MB"] = Median(theirs.settled) / double(MB);
    if (!ours.closed.empty()) {
        state.counters["closed_MB"] = Median(ours.closed) / double(MB);
        state.counters["qscintilla_closed_MB"] = Median(theirs.closed) / double(MB);
    }
}

const bool registered = [] {
    for (const OpenPath& path : {OpenPath{"FileOpen", false, "open={first}"},
                                 OpenPath{"FilePanel", false, "panel={first}", "open={first}"},
                                 OpenPath{"CloseAndOpenAgain", true, "close;open={first}"},
                                 OpenPath{"BesideAnother", true, "open={second}"},
                                 OpenPath{"OpenedAgainWhileShown", true, "open={first}"}})
        benchmark::RegisterBenchmark((std::string("Program/PeakMemory10MB/") + path.name).c_str(),
                                     [path](benchmark::State& state) { BM_ProgramOpenPathPeak(state, path); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return true;
}();
#endif

} // namespace

namespace qm::bench {

// A bare QPlainTextEdit showing `path`, open until it is closed.
int RunPlainProgram(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto edit = ShownPlainEdit(EditorSize);
    edit->setPlainText(PlainText(bytes));
    FirstPaint(*edit);
    return QCoreApplication::exec();
}

} // namespace qm::bench
