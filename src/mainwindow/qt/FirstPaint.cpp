#include "mainwindow/qt/FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace qm {

namespace {

// Watches the application's paint events for the window's first one. A child
// of the window: it goes with it.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> then)
        : QObject(&window), window_(window), then_(std::move(then)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || fired_ || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != &window_) return false;
        fired_ = true;
        qApp->removeEventFilter(this);
        // After this paint, its flush to the screen and whatever the round
        // queued behind it, not inside it.
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> then = std::move(then_);
                deleteLater();
                then();
            });
        });
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> then_;
    bool fired_ = false;
};

} // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> then) {
    new FirstPaintWatch(window, std::move(then));
}

} // namespace qm
