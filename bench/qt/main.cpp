// Runs the Qt benchmarks inside one QApplication, on Qt's offscreen platform unless told otherwise; or, as
// the program benchmark's child, one of the comparison programs.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace qm::bench {
int RunScintillaProgram(const std::string& path);
int RunPlainProgram(const std::string& path);
} // namespace qm::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifdef QM_WITH_QSCINTILLA
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--scintilla-program") == 0)
        return qm::bench::RunScintillaProgram(argc == 3 ? argv[2] : "");
#endif
    if (argc == 3 && std::strcmp(argv[1], "--plain-program") == 0) return qm::bench::RunPlainProgram(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
