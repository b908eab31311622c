#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/shape_distance.h"
#include "engine/physics/world_shape.h"

namespace {

using engine::ShapeGeometry;
using engine::ShapePose;
using engine::WorldShape;

WorldShape At(const ShapeGeometry& geometry, const glm::vec3& position,
              const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    ShapePose pose;
    pose.position = position;
    pose.rotation = rotation;
    return engine::ResolveShape(geometry, pose);
}

struct DistanceCase {
    const char* name;
    WorldShape a, b;
    float distance;
    glm::vec3 normalOnB;
    glm::vec3 pointOnB;
};

TEST(ShapeDistance, ClosedFormsGiveSignedDistanceNormalAndPoint) {
    const ShapeGeometry ball = ShapeGeometry::Sphere(0.5f);
    const ShapeGeometry unitBox = ShapeGeometry::Box(glm::vec3(2));  // half extent 1
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const DistanceCase cases[] = {
        {"sphere above a box face", At(ball, {0, 3, 0}), At(unitBox, {0, 0, 0}), 1.5f, {0, 1, 0}, {0, 1, 0}},
        {"sphere past a box edge", At(ball, {2, 2, 0}), At(unitBox, {0, 0, 0}), std::sqrt(2.0f) - 0.5f,
         glm::normalize(glm::vec3(1, 1, 0)), {1, 1, 0}},
        {"sphere centre inside a box", At(ball, {0.8f, 0, 0}), At(unitBox, {0, 0, 0}), -0.7f, {1, 0, 0}, {1, 0, 0}},
        {"box sunk into a sphere", At(unitBox, {0, 0, 0}), At(ball, {0, -1.25f, 0}), -0.25f, {0, 1, 0},
         {0, -0.75f, 0}},
        {"two spheres", At(ball, {0, 0, 0}), At(ball, {0, 0, 2}), 1.0f, {0, 0, -1}, {0, 0, 1.5f}},
        {"sphere beside an upright capsule", At(ball, {2, 0.7f, 0}), At(ShapeGeometry::Capsule(0.5f, 3), {0, 0, 0}),
         1.0f, {1, 0, 0}, {0.5f, 0.7f, 0}},
        {"crossed capsules", At(ShapeGeometry::Capsule(0.25f, 4), {0, 0, 0}, turned),
         At(ShapeGeometry::Capsule(0.25f, 4), {0.5f, 2.5f, 0}), 0.25f, {0, -1, 0}, {0.5f, 0.5f, 0}},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ShapeDistance d;
        ASSERT_TRUE(engine::AnalyticDistance(c.a, c.b, d));
        EXPECT_NEAR(d.distance, c.distance, 1e-5f);
        EXPECT_NEAR(glm::length(d.normalOnB - c.normalOnB), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(d.pointOnB - c.pointOnB), 0.0f, 1e-5f);
    }
}

TEST(ShapeDistance, LeavesBoxPairsAndLongCapsulesWithBoxesToTheGeneralSolver) {
    engine::ShapeDistance d;
    const WorldShape box = At(ShapeGeometry::Box(glm::vec3(1)), {0, 0, 0});
    EXPECT_FALSE(engine::AnalyticDistance(box, box, d));
    EXPECT_FALSE(engine::AnalyticDistance(At(ShapeGeometry::Capsule(0.5f, 2), {0, 3, 0}), box, d));
    // A capsule no longer than its diameter is a sphere.
    EXPECT_TRUE(engine::AnalyticDistance(At(ShapeGeometry::Capsule(0.5f, 1), {0, 3, 0}), box, d));
    EXPECT_NEAR(d.distance, 2.0f, 1e-6f);
}

}  // namespace
