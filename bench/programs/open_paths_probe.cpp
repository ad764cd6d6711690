// Loaded into a program with LD_PRELOAD by the memory benchmark: it does what a
// user does to open and close scripts, step by step, and writes after each step
// the peak resident memory of that step, the resident memory once the program
// has settled, and the length of the text shown. The program itself is not
// changed: its own menu items are chosen and its own file dialog is answered.
//
// QM_OPEN_STEPS lists the steps, separated by ';':
//   open=PATH   File > Open (the item named mnuFileOpen), PATH typed into the
//               dialog's file name and Enter pressed;
//   panel=PATH  the file panel: its folder list (named DirSearch) walked down to
//               PATH's folder with Enter on each folder, then Enter on the file
//               in its file list (named ListView);
//   close       File > Delete (the item named mnuFileDelete): the shown script closes.
// QM_OPEN_OUT names the file the figures go to, one line a step, the first for
// the start: "name peak_kB resident_kB text_length". The program ends after the last.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

// The peak starts again from the resident memory of now (Linux 4.0 and later).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

QMainWindow* Window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(w); window && window->isVisible()) return window;
    return nullptr;
}

// The text length the shown script box tells (the property textLength); -1 when none does.
long long ShownTextLength() {
    QMainWindow* window = Window();
    if (!window) return -1;
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>())
        if (const QVariant length = area->property("textLength"); length.isValid() && area->isVisible())
            return length.toLongLong();
    return -1;
}

class OpenPathsProbe : public QObject {
public:
    OpenPathsProbe(std::vector<std::string> steps, std::string out)
        : QObject(QCoreApplication::instance()), steps_(std::move(steps)), out_(std::move(out)) {
        tick_.setInterval(100);
        connect(&tick_, &QTimer::timeout, this, [this] { Tick(); });
        tick_.start();
    }

private:
    // Every 100 ms: the program has settled once its resident memory has stayed
    // the same for a second (the file read, shown and its names gathered).
    void Tick() {
        if (dialogPath_) {
            AnswerDialog();
            return;
        }
        if (!panelPath_.empty()) {
            WalkPanel();
            return;
        }
        if (!Window()) return;
        const long now = StatusKb("VmRSS");
        steady_ = now == last_ ? steady_ + 1 : 0;
        last_ = now;
        if (steady_ < 10 && ++waited_ < 600) return;
        Write(next_ == 0 ? "start" : steps_[next_ - 1]);
        if (next_ == steps_.size()) {
            ::_exit(0);
        }
        const std::string step = steps_[next_++];
        steady_ = 0;
        waited_ = 0;
        ResetPeak();
        if (step.rfind("open=", 0) == 0) {
            pending_ = step.substr(5);
            dialogPath_ = &pending_;
            Choose("mnuFileOpen");
        } else if (step.rfind("panel=", 0) == 0) {
            panelPath_ = step.substr(6);
        } else if (step == "close") {
            Choose("mnuFileDelete");
        }
    }

    // The menu item chosen once this tick is over: its dialog runs a loop of its own.
    static void Choose(const char* name) {
        QMainWindow* window = Window();
        QAction* action = window ? window->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
        if (!action) {
            std::fprintf(stderr, "open_paths_probe: no menu item %s\n", name);
            ::_exit(2);
        }
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    }

    // The file dialog, once up: the path typed into its file name, then Enter.
    void AnswerDialog() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            std::fprintf(stderr, "open_paths_probe: the file dialog has no file name field\n");
            ::_exit(2);
        }
        name->setFocus();
        name->setText(QString::fromLocal8Bit(dialogPath_->c_str()));
        dialogPath_ = nullptr;
        PressEnter(name);
    }

    // Enter, as the user presses it in w.
    static void PressEnter(QWidget* w) {
        w->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }

    // One move a tick: Enter on the file once its folder is listed, else on the
    // folder of the list that leads furthest towards it.
    void WalkPanel() {
        QMainWindow* window = Window();
        auto* folders = window ? window->findChild<QTreeWidget*>(QStringLiteral("DirSearch")) : nullptr;
        auto* files = window ? window->findChild<QListWidget*>(QStringLiteral("ListView")) : nullptr;
        if (!folders || !files || ++panelMoves_ > 100) {
            std::fprintf(stderr, "open_paths_probe: the file panel does not lead to %s\n",
                         panelPath_.c_str());
            ::_exit(2);
        }
        const std::size_t slash = panelPath_.rfind('/');
        const QByteArray folder = QByteArray::fromStdString(slash == 0 ? "/" : panelPath_.substr(0, slash));
        const QByteArray name = QByteArray::fromStdString(panelPath_.substr(slash + 1));
        QTreeWidgetItem* shown = folders->currentItem();
        if (shown && shown->data(0, Qt::UserRole).toByteArray() == folder) {
            for (int i = 0; i < files->count(); ++i)
                if (files->item(i)->data(Qt::UserRole).toByteArray() == name) {
                    files->setCurrentItem(files->item(i));
                    panelPath_.clear();
                    PressEnter(files);
                    return;
                }
            return; // still being listed
        }
        QTreeWidgetItem* best = nullptr;
        qsizetype reach = -1;
        for (QTreeWidgetItemIterator it(folders); *it; ++it) {
            const QByteArray path = (*it)->data(0, Qt::UserRole).toByteArray();
            const bool leads = folder == path || (folder.startsWith(path) &&
                                                  (path.endsWith('/') || folder[path.size()] == '/'));
            if (leads && path.size() > reach && *it != shown) {
                best = *it;
                reach = path.size();
            }
        }
        if (!best) return;
        folders->setCurrentItem(best);
        PressEnter(folders);
    }

    void Write(const std::string& name) const {
        if (FILE* out = std::fopen(out_.c_str(), "a")) {
            std::fprintf(out, "%s %ld %ld %lld\n", name.substr(0, name.find('=')).c_str(), StatusKb("VmHWM"),
                         StatusKb("VmRSS"), ShownTextLength());
            std::fclose(out);
        }
    }

    std::vector<std::string> steps_;
    std::string out_;
    QTimer tick_;
    std::size_t next_ = 0;
    long last_ = 0;
    int steady_ = 0;
    int waited_ = 0;
    std::string pending_;
    const std::string* dialogPath_ = nullptr;
    std::string panelPath_;
    int panelMoves_ = 0;
};

void InstallProbe() {
    const char* out = std::getenv("QM_OPEN_OUT");
    if (!out || !*out || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    std::vector<std::string> steps;
    const std::string list = std::getenv("QM_OPEN_STEPS") ? std::getenv("QM_OPEN_STEPS") : "";
    for (std::size_t from = 0; from < list.size();) {
        std::size_t end = list.find(';', from);
        if (end == std::string::npos) end = list.size();
        if (end > from) steps.push_back(list.substr(from, end - from));
        from = end + 1;
    }
    // The first tick comes once the program's own start-up has run.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [steps, out = std::string(out)] { new OpenPathsProbe(steps, out); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
