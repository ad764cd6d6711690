// A timer without an event loop: a test makes it tick.
#pragma once

#include "editor/Timer.h"

namespace qm {

class HeadlessTimer : public Timer {
public:
    std::int32_t Interval() const override { return interval_; }
    void SetInterval(std::int32_t ms) override { interval_ = ms; }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override { enabled_ = on; }

    // One interval passes: ticks only while enabled, as a real timer would.
    // Returns whether it ticked.
    bool Fire() {
        if (!enabled_) return false;
        if (Tick) Tick();
        return true;
    }

private:
    std::int32_t interval_ = 0;
    bool enabled_ = false;
};

} // namespace qm
