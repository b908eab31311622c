#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "game/util/geometry_extensions.h"

namespace {

using Utility::GeometryExtensions::Clamp0360;
using Utility::GeometryExtensions::IsAngleBetween;
using Utility::GeometryExtensions::LineLineIntersection;

TEST(Clamp0360, BringsAnglesIntoZeroTo360) {
    const struct {
        float in, out;
    } cases[] = {{370, 10}, {-10, 350}, {720, 0}, {360, 0}, {-360, 0}, {359.5f, 359.5f},
                 {0, 0},    {-720.5f, 359.5f}, {1e-3f, 1e-3f}, {-1e-3f, 359.999f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Clamp0360(c.in), c.out) << c.in;
}

TEST(Clamp0360, NeverReturns360) {
    // -1e-6 is 359.999999 degrees, which rounds to 360 in float: that is a full turn, 0.
    for (float tiny : {-1e-6f, -1e-7f, -std::numeric_limits<float>::denorm_min()}) {
        const float r = Clamp0360(tiny);
        EXPECT_GE(r, 0.0f) << tiny;
        EXPECT_LT(r, 360.0f) << tiny;
    }
}

TEST(IsAngleBetween, ChecksTheShorterArc) {
    const struct {
        float check, a1, a2;
        bool between;
    } cases[] = {
        {0, 350, 10, true},     {180, 350, 10, false},  {350, 350, 10, true},  {10, 350, 10, true},
        {11, 350, 10, false},   {0, 10, 350, true},     {45, 0, 90, true},     {135, 0, 90, false},
        {-315, 0, 90, true},    {725, 0, 10, true},     {90, 0, 180, true},    {270, 0, 180, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAngleBetween(c.check, c.a1, c.a2), c.between)
            << c.check << " between " << c.a1 << " and " << c.a2;
    }
}

TEST(LineLineIntersection, FindsTheMeetingPoint) {
    glm::vec3 hit(7.0f);
    ASSERT_TRUE(LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {3, 0, -2}, {0, 0, 1}));
    EXPECT_EQ(hit, glm::vec3(3, 0, 0));

    ASSERT_TRUE(LineLineIntersection(hit, {0, 0, 0}, {1, 2, 3}, {1, 0, 0}, {0, 2, 3}));
    EXPECT_EQ(hit, glm::vec3(1, 2, 3));
}

// Lines in a tilted plane through awkward numbers: their coplanarity only
// holds up to float rounding, and they still meet.
TEST(LineLineIntersection, FindsLinesThatMeetInAnyOrientation) {
    const glm::vec3 meet(12.3f, -4.7f, 8.9f);
    const glm::vec3 v1 = glm::normalize(glm::vec3(0.3f, 0.7f, 0.1f));
    const glm::vec3 v2 = glm::normalize(glm::vec3(-0.6f, 0.2f, 0.9f));
    const glm::vec3 p1 = meet - v1 * 3.7f;
    const glm::vec3 p2 = meet + v2 * 5.3f;
    glm::vec3 hit;
    ASSERT_TRUE(LineLineIntersection(hit, p1, v1, p2, v2));
    EXPECT_LT(glm::length(hit - meet), 1e-4f);
}

TEST(LineLineIntersection, ParallelSkewAndDegenerateLinesGiveFalseAndZero) {
    const struct {
        const char* name;
        glm::vec3 p1, v1, p2, v2;
    } cases[] = {
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}},
        {"coincident", {0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {-1, 0, 0}},
        {"skew", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"slightly skew", {0, 0, 0}, {1, 0, 0}, {0, 0.01f, 0}, {0, 0, 1}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        glm::vec3 hit(7.0f);
        EXPECT_FALSE(LineLineIntersection(hit, c.p1, c.v1, c.p2, c.v2)) << c.name;
        EXPECT_EQ(hit, glm::vec3(0.0f)) << c.name;
    }
}

}  // namespace
