// QScintilla's side of the editor figures, measured in the same run: a document switch, opening 10 MB from
// disk to coloured and painted, one key to painted, and the peak memory of a program that shows one file.
#include "EditorBenchSupport.h"

#include <Qsci/qscidocument.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QTemporaryDir>

#include <fstream>
#include <map>

namespace {

using namespace qm::bench;

// A shown QScintilla editor of the script box's size and font, with a C++
// lexer, so that what it shows is coloured as it paints.
std::unique_ptr<QsciScintilla> ShownScintilla() {
    auto edit = std::make_unique<QsciScintilla>();
    auto* lexer = new QsciLexerCPP(edit.get());
    lexer->setDefaultFont(qm::POLSyntaxWidget::ScriptFont());
    edit->setLexer(lexer);
    edit->setUtf8(false);
    edit->resize(EditorSize);
    ShowAndExpose(*edit);
    return edit;
}

void Paint(QsciScintilla& edit) {
    edit.viewport()->repaint();
    QCoreApplication::processEvents();
}

QString Latin1(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::string FileOf(std::size_t size) {
    static QTemporaryDir dir;
    static std::map<std::size_t, std::string> paths;
    std::string& path = paths[size];
    if (path.empty()) {
        path = dir.filePath(QString("qsci%1.src").arg(size)).toStdString();
        std::ofstream(path, std::ios::binary) << Script(size);
    }
    return path;
}

// setDocument between two loaded documents, to painted.
void BM_ScintillaSwitch(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)));
    const std::size_t size = std::size_t(state.range(0));
    auto edit = ShownScintilla();
    QsciDocument docs[2];
    for (int k = 0; k < 2; ++k) {
        edit->setDocument(docs[k]);
        edit->setText(Latin1(Script(size + std::size_t(k))));
        Paint(*edit);
    }
    int shown = 1;
    for (auto _ : state) {
        const Stopwatch watch;
        shown = 1 - shown;
        edit->setDocument(docs[shown]);
        Paint(*edit);
        state.SetIterationTime(watch.Seconds());
    }
}
BENCHMARK(BM_ScintillaSwitch)
    ->Name("QScintilla/Switch")
    ->Arg(1 * MB)
    ->Arg(10 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The file read, set as the editor's text, coloured as far as shown and painted.
void BM_ScintillaOpenFromDisk(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)));
    const std::string path = FileOf(std::size_t(state.range(0)));
    for (auto _ : state) {
        auto edit = ShownScintilla();
        const Stopwatch watch;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        edit->setText(Latin1(bytes));
        edit->setCursorPosition(edit->lines() - 1, 0);
        Paint(*edit);
        state.SetIterationTime(watch.Seconds());
    }
}
BENCHMARK(BM_ScintillaOpenFromDisk)
    ->Name("QScintilla/OpenFromDisk")
    ->Arg(10 * MB)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One character typed in the middle of the text, to painted.
void BM_ScintillaTypeOneCharacter(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)));
    auto edit = ShownScintilla();
    edit->setText(Latin1(Script(std::size_t(state.range(0)))));
    edit->setCursorPosition(edit->lines() / 2, 3);
    Paint(*edit);
    for (auto _ : state) {
        const Stopwatch watch;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QCoreApplication::sendEvent(edit.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
        QCoreApplication::sendEvent(edit.get(), &release);
        Paint(*edit);
        state.SetIterationTime(watch.Seconds());
    }
}
BENCHMARK(BM_ScintillaTypeOneCharacter)
    ->Name("QScintilla/TypeOneCharacter")
    ->Arg(10 * KB)
    ->Arg(1 * MB)
    ->Arg(10 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace qm::bench {

// The program a child process of the program benchmark runs: a QScintilla
// editor showing `path`, open until it is closed.
int RunScintillaProgram(const std::string& path) {
    auto edit = ShownScintilla();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    edit->setText(Latin1(bytes));
    Paint(*edit);
    return QCoreApplication::exec();
}

} // namespace qm::bench
