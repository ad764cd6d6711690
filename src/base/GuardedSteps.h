// Sequences that must not stop (start-up, shut-down): a failing step is skipped and the next one runs.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace qm {

struct GuardedStep {
    std::string_view name; // what the step does, for the reader of the list
    std::function<void()> run;
};

// Runs one step of such a sequence: whatever it throws is dropped, and the caller
// goes on with its next step. False when it failed.
template <class Step> bool RunGuarded(Step&& step) noexcept {
    try {
        step();
        return true;
    } catch (...) {
        // Deliberately silent: the program has no log and shows no message here.
        return false;
    }
}

// Runs the steps in order. A step fails by throwing; it is abandoned where it
// threw, nothing is shown, and the next step runs. Returns how many failed.
std::size_t RunGuardedSteps(std::span<const GuardedStep> steps);

} // namespace qm
