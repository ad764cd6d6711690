// A failing step of start-up or shut-down is skipped and the steps after it still run.
#include "base/GuardedSteps.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qm {
namespace {

// The steps mix successes with three kinds of failure, and `ran` records how far each recording
// step came.
TEST(GuardedSteps, AFailingStepIsAbandonedWhereItThrewAndTheNextRuns) {
    std::vector<std::string> ran;
    const std::vector<GuardedStep> steps = {
        {"first", [&] { ran.push_back("first"); }},
        {"half",
         [&] {
             ran.push_back("half begun");
             // Leaves the step halfway, so "half ended" must be missing from `ran`.
             throw std::runtime_error("missing file");
             ran.push_back("half ended");
         }},
        {"third", [&] { ran.push_back("third"); }},
        {"not a std::exception", [] { throw 42; }},
        {"missing target", std::function<void()>{}},
        {"last", [&] { ran.push_back("last"); }},
    };

    // The three are the runtime_error, the thrown 42, which a handler for std::exception alone
    // would miss, and the empty std::function, whose call throws std::bad_function_call.
    EXPECT_EQ(RunGuardedSteps(steps), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "half begun", "third", "last"}));
}

TEST(GuardedSteps, AListThatDoesNotFailReportsNoFailure) {
    int runs = 0;
    const std::vector<GuardedStep> steps = {{"a", [&] { ++runs; }}, {"b", [&] { ++runs; }}};
    EXPECT_EQ(RunGuardedSteps(steps), 0u);
    EXPECT_EQ(runs, 2);
    // An empty list is valid and counts as no failure.
    EXPECT_EQ(RunGuardedSteps({}), 0u);
}

} // namespace
} // namespace qm
