// A child for the Windows platform tests: reports what the platform layer reads of its own start.
// Writes the command-line tail, AppExePath, the program folder, and then the arguments as the C runtime
// splits them (as a compiler it stands in for reads them), each ended by a NUL byte.
#include "platform/Platform.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    std::string report = qm::platform::CommandLineTail(argc, argv);
    report += '\0';
    try {
        report += qm::platform::BuildAppExePath();
    } catch (const std::exception& e) {
        report += std::string("no AppExePath: ") + e.what();
    }
    report += '\0';
    report += qm::platform::ProgramFolder();
    report += '\0';
    for (int i = 1; i < argc; ++i) {
        report += argv[i];
        report += '\0';
    }
    return std::fwrite(report.data(), 1, report.size(), stdout) == report.size() ? 0 : 1;
}
