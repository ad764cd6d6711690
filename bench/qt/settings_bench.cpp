// The settings' figures: a 5,000-entry catalogue loaded into the editor and the dialog, the dialog's first
// paint, and the whole main window's start-up with and without that catalogue.
#include "EditorBenchSupport.h"

#include "mainwindow/qt/FormMain.h"
#include "settings/qt/SettingsSession.h"

#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>

#include <fstream>
#include <random>

namespace {

using namespace qm::bench;

// A fresh folder for one benchmark's files, removed afterwards.
class Folder {
public:
    Folder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("quillmark-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Path() const { return path_.string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// 5,000 entries shaped like POL's own: a name and up to six typed arguments,
// in no particular order.
std::string Catalogue(int entries) {
    std::mt19937 random(7);
    const char* types[] = {"Integer",        "String", "Character Reference",
                           "Item Reference", "Array",  "Dictionary"};
    std::string out;
    for (int i = 0; i < entries; ++i) {
        std::string name = "Func" + std::to_string(random() % 100000) + "_" + std::to_string(i);
        out += name + "(";
        const int args = int(random() % 7);
        for (int a = 0; a < args; ++a)
            out += (a ? "," : "") + std::string("arg") + std::to_string(a) + " as " + types[random() % 6];
        out += args ? ")\r\n" : "\r\n";
    }
    return out;
}

class NoAssociation : public qm::platform::FileAssociation {
protected:
    void Register(const std::string&, const std::string&, const std::string&) override {}
    void Unregister(const std::string&, const std::string&) override {}
};

// Reading Functions.lst, the editor's two texts and the dialog's sorted list,
// as the dialog's creation does it at start-up.
void BM_CatalogueLoadToEditorAndList(benchmark::State& state) {
    Folder folder;
    folder.Write("Functions.lst", Catalogue(int(state.range(0))));
    NoAssociation association;
    auto editor = std::make_unique<qm::POLSyntaxWidget>();
    qm::SettingsSession session(editor->syntax(),
                                qm::SettingsUi{folder.Path(), nullptr, &association, nullptr});
    qm::Config* dialog = session.Dialog();
    for (auto _ : state) {
        session.Catalogue().LoadFunctions();
        session.Catalogue().ShowFunctions();
        benchmark::DoNotOptimize(dialog->ListFunctions->count());
    }
    state.counters["entries"] = double(dialog->ListFunctions->count());
}
BENCHMARK(BM_CatalogueLoadToEditorAndList)->Arg(5000)->Unit(benchmark::kMillisecond);

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The dialog made hidden at start-up (settings and the 5,000-entry catalogue
// loaded), then Options > Configuration: from show() to its first paint.
void BM_ConfigDialogShowToFirstPaint(benchmark::State& state) {
    Folder folder;
    folder.Write("Functions.lst", Catalogue(5000));
    NoAssociation association;
    auto editor = std::make_unique<qm::POLSyntaxWidget>();
    for (auto _ : state) {
        qm::SettingsSession session(editor->syntax(),
                                    qm::SettingsUi{folder.Path(), nullptr, &association, nullptr});
        session.Catalogue().LoadFunctions();
        session.Settings().LoadConfig();
        qm::Config* dialog = session.Dialog();
        PaintCounter counter;
        dialog->ListFunctions->viewport()->installEventFilter(&counter);
        const Stopwatch watch;
        session.ShowDialog();
        while (counter.paints == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(watch.Seconds());
        dialog->ListFunctions->viewport()->removeEventFilter(&counter);
    }
}
BENCHMARK(BM_ConfigDialogShowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window from construction through start-up (catalogue, settings, the
// hidden dialog) to shown and painted, with the 5,000-entry catalogue (1) or
// without a catalogue file (0).
void BM_MainWindowStartUpToShown(benchmark::State& state) {
    Folder folder;
    if (state.range(0)) folder.Write("Functions.lst", Catalogue(5000));
    NoAssociation association;
    for (auto _ : state) {
        const Stopwatch watch;
        {
            qm::FormMain form;
            form.UseSettings(qm::SettingsUi{folder.Path(), nullptr, &association, nullptr});
            form.Load();
            PaintCounter counter;
            form.installEventFilter(&counter);
            form.show();
            while (counter.paints == 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            state.SetIterationTime(watch.Seconds());
            form.removeEventFilter(&counter);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetLabel(state.range(0) ? "5,000-entry catalogue" : "no catalogue");
}
BENCHMARK(BM_MainWindowStartUpToShown)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Start-up with a 1 MB script on the command line, from the window's
// construction until the script is painted in the editor; bare_ms is a bare
// QPlainTextEdit made, given the same file read from disk and shown, to its
// first paint. What both share (the process, Qt's own start) is left out.
void BM_MainWindowStartUpWithAScript(benchmark::State& state) {
    Folder folder;
    folder.Write("Functions.lst", Catalogue(405));
    const std::string script = folder.Path() + "/start.src";
    std::ofstream(script, std::ios::binary) << qm::bench::Script(qm::bench::MB);
    NoAssociation association;
    double bare = 0, made = 0, loaded = 0, bareLoaded = 0;
    for (auto _ : state) {
        {
            const Stopwatch watch;
            qm::FormMain form(qm::DocumentUi{nullptr, nullptr, nullptr, folder.Path() + "/Quillmark.ini"});
            form.UseSettings(qm::SettingsUi{folder.Path(), nullptr, &association, nullptr});
            form.SetCommandLine(script);
            PaintCounter counter;
            form.EditorWidget()->RTB().viewport()->installEventFilter(&counter);
            made += watch.Seconds();
            form.Load();
            loaded += watch.Seconds();
            form.show();
            while (counter.paints == 0 || form.EditorWidget()->RTB().TextLength() == 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            state.SetIterationTime(watch.Seconds());
            form.EditorWidget()->RTB().viewport()->removeEventFilter(&counter);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        {
            const Stopwatch watch;
            QPlainTextEdit edit;
            edit.resize(qm::bench::EditorSize);
            QFile file(QString::fromStdString(script));
            file.open(QIODevice::ReadOnly);
            edit.setPlainText(QString::fromLatin1(file.readAll()));
            bareLoaded += watch.Seconds();
            PaintCounter counter;
            edit.viewport()->installEventFilter(&counter);
            edit.show();
            while (counter.paints == 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            bare += watch.Seconds();
            edit.viewport()->removeEventFilter(&counter);
        }
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["bare_ms"] = bare / n * 1e3;
    // Where each spends it: the window made, the script loaded, the rest is show to painted.
    state.counters["made_ms"] = made / n * 1e3;
    state.counters["loaded_ms"] = loaded / n * 1e3;
    state.counters["bare_loaded_ms"] = bareLoaded / n * 1e3;
}
BENCHMARK(BM_MainWindowStartUpWithAScript)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
