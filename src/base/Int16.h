// Values that 16-bit properties report (scroll positions, the bar's range), cut to that range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qm {

inline std::int16_t ClampToInt16(std::int64_t v) {
    return std::int16_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

} // namespace qm
