// Round-half-even scaling of the About box's random red.
#include "mainwindow/AboutColours.h"

#include <cmath>

namespace qm {

int RoundHalfEven(float value) {
    const float lower = std::floor(value);
    const float fraction = value - lower;
    int n = static_cast<int>(lower);
    if (fraction > 0.5f || (fraction == 0.5f && n % 2 != 0)) ++n;
    return n;
}

Colour AboutTickColour(float r) {
    const float scaled = r * 255.0f;
    int red = RoundHalfEven(scaled);
    if (red < 0) red = 0;
    if (red > 255) red = 255;
    return RGB(static_cast<std::uint8_t>(red), 200, 100);
}

Colour AboutColours::Next() {
    // 24 bits of the generator give every float in [0, 1) an even chance, and never 1.
    const auto bits = static_cast<std::uint32_t>(generator_() - std::minstd_rand::min()) & 0xFFFFFFu;
    return AboutTickColour(static_cast<float>(bits) / 16777216.0f);
}

} // namespace qm
