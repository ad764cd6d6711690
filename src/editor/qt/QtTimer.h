// A timer of the Qt event loop behind the editor's timer interface.
#pragma once

#include "editor/Timer.h"

#include <QTimer>

namespace qm {

class QtTimer : public Timer {
public:
    QtTimer();

    std::int32_t Interval() const override { return timer_.interval(); }
    void SetInterval(std::int32_t ms) override { timer_.setInterval(ms); }
    bool Enabled() const override { return timer_.isActive(); }
    void SetEnabled(bool on) override;

private:
    QTimer timer_;
};

} // namespace qm
