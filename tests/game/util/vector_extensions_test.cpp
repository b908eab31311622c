#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/util/color_extensions.h"
#include "game/util/vector3_extensions.h"
#include "game/util/vector_extensions.h"

namespace {

TEST(VectorExtensions, SettersReplaceOneComponent) {
    EXPECT_EQ(VectorExtensions::SetX(glm::vec2(1, 2), 9), glm::vec2(9, 2));
    EXPECT_EQ(VectorExtensions::SetY(glm::vec2(1, 2), 9), glm::vec2(1, 9));
    EXPECT_EQ(VectorExtensions::SetX(glm::vec3(1, 2, 3), 9), glm::vec3(9, 2, 3));
    EXPECT_EQ(VectorExtensions::SetY(glm::vec3(1, 2, 3), 9), glm::vec3(1, 9, 3));
    EXPECT_EQ(VectorExtensions::SetZ(glm::vec3(1, 2, 3), 9), glm::vec3(1, 2, 9));
}

TEST(VectorExtensions, ProjectionsOntoTheGroundPlane) {
    const glm::vec3 v(1, 2, 3);
    EXPECT_EQ(VectorExtensions::Vector3XZ(v), glm::vec3(1, 0, 3));
    EXPECT_EQ(VectorExtensions::Vector3XYtoXZ(v), glm::vec3(1, 0, 2));
    EXPECT_EQ(VectorExtensions::Vector2ToVector3XZ(glm::vec2(4, 5)), glm::vec3(4, 0, 5));
    EXPECT_EQ(Utility::Vector3Extensions::Vector3XZ(v), glm::vec3(1, 0, 3));
    EXPECT_EQ(Utility::Vector3Extensions::Vector3XYtoXZ(v), glm::vec3(1, 0, 2));
    EXPECT_EQ(Utility::Vector3Extensions::Vector2ToVector3XZ(glm::vec2(4, 5)), glm::vec3(4, 0, 5));
}

TEST(VectorExtensions, RotateByTurnsCounterClockwise) {
    struct Case {
        glm::vec2 v;
        float angle;
        bool radians;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{1, 0}, 90, false, {0, 1}},
        {{1, 0}, -90, false, {0, -1}},
        {{0, 2}, 90, false, {-2, 0}},
        {{1, 0}, 180, false, {-1, 0}},
        {{1, 1}, 45, false, {0, 1.41421356f}},
        {{1, 0}, 1.57079633f, true, {0, 1}},
    };
    for (const Case& c : cases) {
        const glm::vec2 r = VectorExtensions::RotateBy(c.v, c.angle, c.radians);
        EXPECT_NEAR(r.x, c.expected.x, 1e-6f) << c.angle;
        EXPECT_NEAR(r.y, c.expected.y, 1e-6f) << c.angle;
    }
}

TEST(ColorExtensions, SetAReplacesOnlyAlpha) {
    EXPECT_EQ(Utility::ColorExtensions::SetA(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), 0.5f),
              glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
}

}  // namespace
