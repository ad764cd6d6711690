// A timer of the Qt event loop behind the editor's timer interface.
#include "editor/qt/QtTimer.h"

namespace qm {

QtTimer::QtTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (Tick) Tick();
    });
}

void QtTimer::SetEnabled(bool on) {
    // QTimer::start would restart a running timer and push its next tick back.
    if (on && !timer_.isActive())
        timer_.start();
    else if (!on)
        timer_.stop();
}

} // namespace qm
