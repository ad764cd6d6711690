// The About box's tick colours: the rounding of the red, and green and blue that never move.
#include "mainwindow/AboutColours.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(AboutColours, RoundsHalvesToEven) {
    const struct {
        float value;
        int rounded;
    } cases[] = {{0.0f, 0},     {0.49f, 0},     {0.5f, 0},     {1.5f, 2},     {126.5f, 126},
                 {127.5f, 128}, {127.51f, 128}, {254.5f, 254}, {254.6f, 255}, {2.4999f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(qm::RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(AboutColours, RedScalesInSinglePrecisionGreenAndBlueStay) {
    EXPECT_EQ(qm::AboutTickColour(0.0f), qm::RGB(0, 200, 100));
    EXPECT_EQ(qm::AboutTickColour(0.5f), qm::RGB(128, 200, 100)); // 127.5
    EXPECT_EQ(qm::AboutTickColour(0.99999994f), qm::RGB(255, 200, 100));

    qm::AboutColours colours;
    std::set<int> reds;
    for (int tick = 0; tick < 200; ++tick) {
        const qm::Colour c = colours.Next();
        EXPECT_EQ(qm::GreenOf(c), 200);
        EXPECT_EQ(qm::BlueOf(c), 100);
        reds.insert(qm::RedOf(c));
    }
    // A random walk over the reds, not one stuck value.
    EXPECT_GT(reds.size(), 100u);
    // Unseeded: two boxes show the same colours.
    qm::AboutColours a, b;
    for (int tick = 0; tick < 10; ++tick)
        EXPECT_EQ(a.Next(), b.Next());
}

} // namespace
