// The About box's changing background: one colour per timer tick from an unseeded generator.
#pragma once

#include "base/Colour.h"

#include <random>

namespace qm {

// The nearest integer, halves to the even neighbour (126.5 gives 126, 127.5 gives 128).
int RoundHalfEven(float value);

// RGB(round-half-even(r x 255 in single precision), 200, 100) for r in [0, 1).
Colour AboutTickColour(float r);

// Never seeded, so every run walks the same colours, as the generator it stands
// in for did.
class AboutColours {
public:
    static constexpr Colour Start = RGB(0, 0, 255);
    static constexpr int IntervalMs = 100;

    // The colour of the next tick.
    Colour Next();

private:
    std::minstd_rand generator_;
};

} // namespace qm
