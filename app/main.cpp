// Starts Quillmark: the command-line export, or the main window, its start-up and the event loop.
#include "mainwindow/ExportCommand.h"
#include "mainwindow/qt/FormMain.h"
#include "platform/Platform.h"
#include "platform/PlatformFileSystem.h"
#include "platform/ProgramFiles.h"
#include "settings/ImportCommand.h"

#include <QApplication>

#include <cstdio>
#include <iostream>

namespace {

// Option lines need no window system, so they run before Qt is started.
int RunOptions(const qm::ExportParse& parsed) {
    if (!parsed.request) {
        std::cerr << "quillmark: " << parsed.error << "\n";
        return 2;
    }
    qm::platform::PlatformFileSystem fileSystem;
    qm::ExportIo io = qm::ExportIoOn(fileSystem);
    io.writeStdout = [](const std::string& bytes) { return qm::WriteAll(stdout, bytes, "standard output"); };
    io.writeStderr = [](const std::string& line) { std::cerr << line << "\n"; };
    io.configPath = qm::platform::LocateProgramFile("Config.cfg").readPath;
    io.functionsPath = qm::platform::LocateProgramFile("Functions.lst").readPath;
    return qm::RunExport(*parsed.request, io);
}

int RunImport(const qm::ImportParse& parsed) {
    if (!parsed.request) {
        std::cerr << "quillmark: " << parsed.error << "\n";
        return 2;
    }
    qm::platform::ProgramFilePlace place = qm::platform::LocateProgramFile("Functions.lst");
    if (parsed.request->list) place = {*parsed.request->list, *parsed.request->list};
    qm::PlatformSettingsDisk disk;
    const qm::ImportResult r =
        qm::ImportModulesIntoFile(parsed.request->folder, place.readPath, place.writePath, disk);
    if (!r.error.empty()) {
        std::cerr << "quillmark: " << r.error << "\n";
        return 1;
    }
    std::cout << "Imported " << r.added << " of " << r.declarations << " functions from " << r.modules
              << " module files into " << place.writePath << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const qm::ImportParse import = qm::ParseImportCommand(args); import.matches) return RunImport(import);
    const qm::ExportParse parsed = qm::ParseExportCommand(args);
    if (parsed.isOption) return RunOptions(parsed);

    // Qt takes its own options (-platform, -style, ...) out of argv first; what is
    // left after the program name is the file to open.
    // A script of megabytes closed, or replaced by another, gives its memory back.
    qm::platform::ReturnLargeBlocksWhenFreed();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillmark"));
    qm::FormMain form;
    // The window has drawn the program's picture already; every other window takes it from the application.
    app.setWindowIcon(form.windowIcon());
    form.SetCommandLine(qm::platform::CommandLineTail(argc, argv));
    form.SetCommandLineFiles(qm::platform::CommandLineFiles(argc, argv));
    form.Load();
    form.showMaximized();
    return app.exec();
}
