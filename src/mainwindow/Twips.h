// Window and control sizes are designed in twips; the screen works in pixels.
#pragma once

#include <cmath>

namespace qm {

inline constexpr int TwipsPerInch = 1440;

// 15 twips to the pixel at 96 dots per inch; other densities scale, rounded to
// the nearest pixel.
inline int TwipsToPixels(int twips, double dotsPerInch) {
    return static_cast<int>(std::lround(twips * dotsPerInch / TwipsPerInch));
}

} // namespace qm
