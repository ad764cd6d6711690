// Window and control sizes are designed in twips; the screen works in pixels.
#pragma once

#include <cmath>
#include <cstdint>

namespace qm {

inline constexpr int TwipsPerInch = 1440;

// 15 twips to the pixel at 96 dots per inch; other densities scale, rounded to
// the nearest pixel. A density the screen does not report counts as 96.
inline int TwipsToPixels(std::int32_t twips, double dotsPerInch) {
    const double dpi = dotsPerInch > 0 ? dotsPerInch : 96.0;
    return static_cast<int>(std::lround(twips * dpi / TwipsPerInch));
}

inline float PixelsToTwips(double pixels, double dotsPerInch) {
    const double dpi = dotsPerInch > 0 ? dotsPerInch : 96.0;
    return static_cast<float>(pixels * TwipsPerInch / dpi);
}

} // namespace qm
