// Runs a list of guarded steps.
#include "base/GuardedSteps.h"

namespace qm {

std::size_t RunGuardedSteps(std::span<const GuardedStep> steps) {
    std::size_t failed = 0;
    for (const GuardedStep& step : steps)
        if (!RunGuarded(step.run)) ++failed;
    return failed;
}

} // namespace qm
