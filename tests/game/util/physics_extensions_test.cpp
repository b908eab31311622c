#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_settings.h"
#include "game/util/physics_extensions.h"

namespace {

using Utility::PhysicsExtensions::CalcBallisticVelocityVector;

class Ballistic : public ::testing::Test {
protected:
    void TearDown() override { engine::PhysicsSettings::SetGravity({0.0f, -9.81f, 0.0f}); }
};

TEST_F(Ballistic, SameHeightAt45Degrees) {
    const glm::vec3 v = CalcBallisticVelocityVector({1, 2, 3}, {1, 2, 13}, 45);
    EXPECT_NEAR(glm::length(v), std::sqrt(98.1f), 1e-4f);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y / glm::length(v), 0.70710678f, 1e-5f);
    EXPECT_NEAR(v.z / glm::length(v), 0.70710678f, 1e-5f);
}

// Where a body launched with the velocity is when it has covered the
// horizontal distance to the target.
glm::vec3 Landing(glm::vec3 source, glm::vec3 target, glm::vec3 velocity, float gravity) {
    const glm::vec3 flat(target.x - source.x, 0, target.z - source.z);
    const float t = glm::length(flat) / glm::length(glm::vec3(velocity.x, 0, velocity.z));
    return source + velocity * t + glm::vec3(0, -0.5f * gravity * t * t, 0);
}

TEST_F(Ballistic, TrajectoryEndsOnTheTarget) {
    engine::PhysicsSettings::SetGravity({0.0f, -20.0f, 0.0f});
    const struct {
        glm::vec3 source, target;
        float angle;
    } cases[] = {
        {{0, 0, 0}, {6, 2, 8}, 60},     // raised target
        {{1, 5, 1}, {1, -5, 2}, 30},    // far below: reachable at any upward angle
        {{0, 3, 0}, {4, 0, 0}, 0},      // horizontal launch to a lower target
        {{0, 0, 0}, {-3, 0, -4}, 20},   // flat shot
    };
    for (const auto& c : cases) {
        const glm::vec3 v = CalcBallisticVelocityVector(c.source, c.target, c.angle);
        const glm::vec3 landing = Landing(c.source, c.target, v, 20.0f);
        EXPECT_LT(glm::length(landing - c.target), 1e-3f) << c.angle;
        EXPECT_NEAR(std::atan2(v.y, glm::length(glm::vec3(v.x, 0, v.z))), glm::radians(c.angle), 1e-5f);
    }
}

TEST_F(Ballistic, TargetAboveTheLaunchLineGivesNaN) {
    // tan(30) * 1 is 0.58, well under the target's height of 10.
    const glm::vec3 v = CalcBallisticVelocityVector({0, 0, 0}, {1, 10, 0}, 30);
    EXPECT_TRUE(std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z));
}

}  // namespace
