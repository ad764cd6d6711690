// QScintilla's side of the editor figures, measured in the same run: a document switch, opening from disk to
// coloured and painted, one key to painted, a key on one long line, a 1 MB paste and its undo, and the peak
// memory of a program that shows one file. Its text is loaded as bytes (SCI_SETTEXT, no conversion), and it
// paints when it asks to, as every editor measured beside it does.
#include "EditorBenchSupport.h"

#include <Qsci/qscidocument.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <vector>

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

// The bytes as the document's text, as Scintilla holds them: no conversion on the way.
void SetBytes(QsciScintilla& edit, const std::string& bytes) {
    edit.SendScintilla(QsciScintillaBase::SCI_SETTEXT, static_cast<unsigned long>(0), bytes.c_str());
}

void Paint(QsciScintilla& edit) {
    PaintedByItself(*edit.viewport());
}

void SendKey(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&w, &release);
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
        SetBytes(*edit, Script(size + std::size_t(k)));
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
        Paint(*edit);
        const Stopwatch watch;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SetBytes(*edit, bytes);
        edit->setCursorPosition(edit->lines() - 1, 0);
        Paint(*edit);
        state.SetIterationTime(watch.Seconds());
    }
}
BENCHMARK(BM_ScintillaOpenFromDisk)
    ->Name("QScintilla/OpenFromDisk")
    ->Arg(1 * MB)
    ->Arg(10 * MB)
    ->Arg(30 * MB)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One character typed in the middle of the text, to painted.
void BM_ScintillaTypeOneCharacter(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)));
    auto edit = ShownScintilla();
    SetBytes(*edit, Script(std::size_t(state.range(0))));
    edit->setCursorPosition(edit->lines() / 2, 3);
    Paint(*edit);
    for (auto _ : state) {
        const Stopwatch watch;
        SendKey(*edit, Qt::Key_X, Qt::NoModifier, "x");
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
    ->Unit(benchmark::kMicrosecond);

// A letter typed in the middle of a script that is one long line, to painted;
// the Backspace that takes it out is not timed.
void BM_ScintillaTypeOnOneLongLine(benchmark::State& state) {
    state.SetLabel(SizeLabel(state.range(0)) + " on one line");
    auto edit = ShownScintilla();
    SetBytes(*edit, OneLineScript(std::size_t(state.range(0))));
    edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(state.range(0) / 2));
    Paint(*edit);
    for (auto _ : state) {
        const Stopwatch watch;
        SendKey(*edit, Qt::Key_X, Qt::NoModifier, "x");
        Paint(*edit);
        state.SetIterationTime(watch.Seconds());
        SendKey(*edit, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        Paint(*edit);
    }
}
BENCHMARK(BM_ScintillaTypeOnOneLongLine)
    ->Name("QScintilla/TypeOnOneLongLine")
    ->Arg(1 * MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 1 MB of script from the clipboard pasted (Ctrl+V) in the middle of a 1 MB
// script, to painted; undo_ms is the Ctrl+Z that takes it out, to painted.
void BM_ScintillaPaste1MB(benchmark::State& state) {
    state.SetLabel("1 MB into 1 MB");
    auto edit = ShownScintilla();
    SetBytes(*edit, Script(MB));
    QGuiApplication::clipboard()->setText(QString::fromLatin1(Script(MB + 7).c_str()));
    double undoSeconds = 0;
    for (auto _ : state) {
        edit->setCursorPosition(edit->lines() / 2, 0);
        Paint(*edit);
        const Stopwatch watch;
        SendKey(*edit, Qt::Key_V, Qt::ControlModifier, QString());
        Paint(*edit);
        state.SetIterationTime(watch.Seconds());
        if (edit->length() < int(MB + MB / 2)) {
            state.SkipWithError("the paste did not land");
            break;
        }
        const Stopwatch undo;
        SendKey(*edit, Qt::Key_Z, Qt::ControlModifier, QString());
        Paint(*edit);
        undoSeconds += undo.Seconds();
    }
    state.counters["undo_ms"] =
        Ms(undoSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}
BENCHMARK(BM_ScintillaPaste1MB)
    ->Name("QScintilla/Paste1MB")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace qm::bench {

namespace {

// QScintilla's program, as a tabbed editor built on it would be: a main window
// with File > Open (Ctrl+O, a file dialog) and File > Delete (the shown file
// closes), a document of its own for each file (one open already is shown
// again), the bytes read set as its text and, a file loaded being no edit, its
// undo history emptied (QsciScintilla::read does the same). textLength tells
// the memory benchmark's probe what is shown.
class ScintillaProgram : public QMainWindow {
public:
    ScintillaProgram() {
        edit_ = new QsciScintilla(this);
        auto* lexer = new QsciLexerCPP(edit_);
        lexer->setDefaultFont(qm::POLSyntaxWidget::ScriptFont());
        edit_->setLexer(lexer);
        edit_->setUtf8(false);
        setCentralWidget(edit_);
        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        QAction* open =
            file->addAction(QStringLiteral("Open"), QKeySequence(Qt::CTRL | Qt::Key_O), this, [this] {
                const QString path = QFileDialog::getOpenFileName(this);
                if (!path.isEmpty()) Open(path.toStdString());
            });
        open->setObjectName(QStringLiteral("mnuFileOpen"));
        QAction* close = file->addAction(QStringLiteral("Delete"), this, [this] { CloseShown(); });
        close->setObjectName(QStringLiteral("mnuFileDelete"));
        resize(EditorSize + QSize(0, menuBar()->sizeHint().height()));
        ShowAndExpose(*this);
        Tell();
    }

    void Open(const std::string& path) {
        // A file open already is only shown again, as in any tabbed editor.
        for (std::size_t i = 0; i < docs_.size(); ++i)
            if (paths_[i] == path) {
                edit_->setDocument(docs_[i]);
                Paint(*edit_);
                return;
            }
        docs_.emplace_back();
        paths_.push_back(path);
        edit_->setDocument(docs_.back());
        {
            // The bytes read go once the editor holds them, as a program would let them go.
            std::ifstream in(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SetBytes(*edit_, bytes);
        }
        edit_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        Paint(*edit_);
        Tell();
    }

private:
    void CloseShown() {
        if (docs_.empty()) return;
        docs_.pop_back();
        paths_.pop_back();
        edit_->setDocument(docs_.empty() ? QsciDocument() : docs_.back());
        Tell();
    }

    void Tell() { edit_->setProperty("textLength", edit_->length()); }

    QsciScintilla* edit_ = nullptr;
    std::vector<QsciDocument> docs_;
    std::vector<std::string> paths_;
};

} // namespace

// The program a child process of the program benchmarks runs: QScintilla's
// program showing `path` (none when empty), open until it is closed.
int RunScintillaProgram(const std::string& path) {
    ScintillaProgram program;
    if (!path.empty()) program.Open(path);
    return QCoreApplication::exec();
}

} // namespace qm::bench
