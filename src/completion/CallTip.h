// A function's declaration shown as a tip, one argument of it in bold.
#pragma once

#include "completion/PopupFrame.h"

#include <cstdint>
#include <string_view>

namespace qm {

class CallTip : public PopupFrame {
public:
    // The text, with `boldLength` characters from `boldStart` in bold (none for 0); the
    // tip takes its size at once.
    virtual void SetTip(std::string_view text, std::int32_t boldStart, std::int32_t boldLength) = 0;
};

} // namespace qm
