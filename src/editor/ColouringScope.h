// What every colouring pass puts back however it ends.
#pragma once

#include "base/GuardedSteps.h"
#include "editor/RichTextBox.h"

#include <cstdint>

namespace qm {

// Puts the caret and selection back and painting on again however the
// colouring ends, so a failing pass never leaves the box frozen. Both ways of
// colouring paint inside one.
class ColouringScope {
public:
    explicit ColouringScope(RichTextBox& box)
        : box_(box), selStart_(box.SelStart()), selLength_(box.SelLength()) {}
    ColouringScope(const ColouringScope&) = delete;
    ColouringScope& operator=(const ColouringScope&) = delete;
    ~ColouringScope() {
        RunGuarded([&] { box_.SetSelStart(selStart_); });
        RunGuarded([&] { box_.SetSelLength(selLength_); });
        if (paused_) {
            RunGuarded([&] { box_.SetRedraw(true); });
            RunGuarded([&] { box_.Refresh(); });
        }
    }

    void PausePainting() {
        paused_ = true;
        box_.SetRedraw(false);
    }

private:
    RichTextBox& box_;
    const std::int32_t selStart_;
    const std::int32_t selLength_;
    bool paused_ = false;
};

} // namespace qm
