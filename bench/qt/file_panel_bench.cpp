// Speed of the file panel: a folder of 10,000 scripts from the user's double-click on its folder line to
// the three lists redrawn, beside reading the folder alone.
#include "documents/qt/FileBrowserWidget.h"
#include "platform/PlatformFolders.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

constexpr int ScriptCount = 10000;

// 10,000 scripts (every fifth an include, some upper-case) and a few other files.
const QTemporaryDir& BigFolder() {
    static QTemporaryDir dir = [] {
        QTemporaryDir made;
        const std::string base = made.path().toStdString() + "/";
        for (int i = 0; i < ScriptCount; ++i) {
            const char* ext = i % 5 == 0 ? ".inc" : (i % 7 == 0 ? ".SRC" : ".src");
            std::ofstream(base + "script" + std::to_string(i) + ext) << "program x()\n";
        }
        for (int i = 0; i < 100; ++i)
            std::ofstream(base + "notes" + std::to_string(i) + ".txt") << "x";
        return made;
    }();
    return dir;
}

void BM_FilePanel_OpenFolderOf10000Scripts(benchmark::State& state) {
    const std::string folder = BigFolder().path().toStdString();
    qm::FileBrowserWidget panel;
    panel.show();
    const std::string parent = folder.substr(0, folder.rfind('/'));
    for (auto _ : state) {
        state.PauseTiming();
        panel.Browser().SetDir(parent);
        QApplication::processEvents();
        state.ResumeTiming();
        // What a double click on the folder's line runs, then the repaint.
        panel.Browser().ChooseFolder(folder);
        panel.repaint();
    }
    if (panel.ListView()->count() != ScriptCount) state.SkipWithError("the folder was not listed whole");
}
BENCHMARK(BM_FilePanel_OpenFolderOf10000Scripts)->Unit(benchmark::kMillisecond);

void BM_FilePanel_ReadFolderOf10000Scripts(benchmark::State& state) {
    const std::string folder = BigFolder().path().toStdString();
    qm::platform::PlatformFolders folders;
    for (auto _ : state)
        benchmark::DoNotOptimize(folders.List(folder));
}
BENCHMARK(BM_FilePanel_ReadFolderOf10000Scripts)->Unit(benchmark::kMillisecond);

} // namespace
