// Loaded into a program with LD_PRELOAD by the start-up benchmark. When the
// first text box holding at least QM_PROBE_MIN_CHARS characters has been
// painted, it writes the monotonic clock in nanoseconds to the file
// QM_PROBE_OUT and ends the program. The program itself is not changed.
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(qint64 minChars) : minChars_(minChars) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (done_ || event->type() != QEvent::Paint) return false;
        auto* viewport = qobject_cast<QWidget*>(watched);
        auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
        if (!area || area->viewport() != viewport || Characters(*area) < minChars_) return false;
        done_ = true;
        // Queued: it runs once this paint and the flush that shows it are done.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                if (FILE* out = std::fopen(std::getenv("QM_PROBE_OUT"), "w")) {
                    std::fprintf(out, "%lld\n",
                                 static_cast<long long>(
                                     std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                    std::fclose(out);
                }
                ::_exit(0);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    // A QPlainTextEdit's characters, or those of a box that tells its text's
    // length as the property textLength (Quillmark's script view); -1 for others.
    static qint64 Characters(const QAbstractScrollArea& area) {
        if (auto* edit = qobject_cast<const QPlainTextEdit*>(&area))
            return edit->document()->characterCount();
        const QVariant length = area.property("textLength");
        return length.isValid() ? length.toLongLong() : -1;
    }

    qint64 minChars_;
    bool done_ = false;
};

void InstallProbe() {
    const char* out = std::getenv("QM_PROBE_OUT");
    if (!out || !*out || !QCoreApplication::instance()) return;
    const char* minChars = std::getenv("QM_PROBE_MIN_CHARS");
    auto* probe = new FirstPaintProbe(minChars ? std::atoll(minChars) : 2);
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
