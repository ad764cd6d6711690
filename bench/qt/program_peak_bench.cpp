// The whole program as a user starts it: the peak resident memory of `quillmark FILE` with a 10 MB script,
// beside a QScintilla editor and a bare QPlainTextEdit showing the same file, each in a process of its own.
#include "EditorBenchSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <thread>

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

// peak_MB and times_file: the program's peak resident memory, and that over the file's size.
void BM_ProgramPeakMemory(benchmark::State& state) {
    const std::string file = TenMegabyteFile();
    const double fileBytes = double(std::filesystem::file_size(file));
    const QString self = QCoreApplication::applicationFilePath();
    double quillmark = 0, scintilla = 0, plain = 0;
    for (auto _ : state) {
        quillmark = PeakResidentOf(QString::fromStdString(FreshProgram()), {QString::fromStdString(file)});
#ifdef QM_WITH_QSCINTILLA
        scintilla = PeakResidentOf(self, {"--scintilla-program", QString::fromStdString(file)});
#endif
        plain = PeakResidentOf(self, {"--plain-program", QString::fromStdString(file)});
    }
    if (quillmark == 0) state.SkipWithError("the program did not start");
    state.counters["quillmark_MB"] = quillmark / double(MB);
    state.counters["times_file"] = quillmark / fileBytes;
    state.counters["qscintilla_MB"] = scintilla / double(MB);
    state.counters["plain_MB"] = plain / double(MB);
}
BENCHMARK(BM_ProgramPeakMemory)->Name("Program/PeakMemory10MB")->Iterations(1)->Unit(benchmark::kMillisecond);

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
