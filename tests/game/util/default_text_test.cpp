#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/util/default_text.h"

namespace {

TEST(ToDefaultText, ShortestTextThatReadsBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {99.0f, "99"},
        {-60.0f, "-60"},
        {1.0f / 3.0f, "0.33333334"},
        {123456789.0f, "123456790"},
        {16777216.0f, "16777216"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {1e9f, "1E+09"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        // A power of two, where the nearest 8-digit decimal does not read back but its neighbour does.
        {std::ldexp(1.0f, 87), "1.5474251E+26"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utility::ToDefaultText(c.value), c.text);
}

TEST(ToDefaultText, LogLineOfASpeedPower) {
    EXPECT_EQ("SPEED POWER " + Utility::ToDefaultText(0.75f), "SPEED POWER 0.75");
}

}  // namespace
