// A repeating timer that fires on the user-interface thread between events.
#pragma once

#include <cstdint>
#include <functional>

namespace qm {

class Timer {
public:
    virtual ~Timer() = default;

    virtual std::int32_t Interval() const = 0;
    // Milliseconds between ticks.
    virtual void SetInterval(std::int32_t ms) = 0;
    virtual bool Enabled() const = 0;
    // Enabling a running timer keeps it running; the next tick comes a whole
    // interval after the last one, or after the start.
    virtual void SetEnabled(bool on) = 0;

    void Start() { SetEnabled(true); }
    void Stop() { SetEnabled(false); }

    // Raised on every tick while enabled.
    std::function<void()> Tick;
};

} // namespace qm
